<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <!-- English texts of the charts of accounts, only where the key is not the English text. See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Kompletten DATEV Kontenrahmen (SK04) laden</source>
            <translation>Load the Complete DATEV Chart of Accounts (SK04)</translation>
        </message>
        <message>
            <source>Du bist dabei etwaige vorhandene Konten mit dem kompletten DATEV Kontenrahmen (SK04 | 2013) zu ersetzen. Diese Aktion kann nicht rückgängig gemacht werden. Bestehende Zuordnung in vorhandenen Abrechnungen bleiben davon unberührt. Bitte denke daran, dass diese Aktion auswirkung auf die Berichte (Gewinnermittlung) hat und deswegen NUR erfolgen sollte, wenn alle benötigten Berichte mit dem alten Kontenrahmen bereits erstellt wurden. Möchtest du wirklich das komplette Set laden?</source>
            <translation>You are about to replace any existing accounts with the complete DATEV chart of accounts (SK04 | 2013). This cannot be undone. Assignments in existing tabs stay as they are. Please keep in mind that this affects the reports (profit determination) and should therefore ONLY be done once every report you need with the old chart of accounts has been made. Do you really want to load the complete set?</translation>
        </message>
        <message>
            <source>Komplettes Set</source>
            <translation>Complete Set</translation>
        </message>
        <message>
            <source>Standard DATEV Kontenrahmen (nach SK04) laden</source>
            <translation>Load the Standard DATEV Chart of Accounts (after SK04)</translation>
        </message>
        <message>
            <source>Du bist dabei etwaige vorhandene Konten mit dem Standard DATEV Kontenrahmen (nach SK04 | 2013) zu ersetzen. Diese Aktion kann nicht rückgängig gemacht werden. Bestehende Zuordnung in vorhandenen Abrechnungen bleiben davon unberührt. Bitte denke daran, dass diese Aktion auswirkung auf die Berichte (Gewinnermittlung) hat und deswegen nur erfolgen sollte, wenn alle benötigten Berichte mit dem alten Kontenrahmen bereits erstellt wurden. Möchtest du wirklich das Standard Set laden?</source>
            <translation>You are about to replace any existing accounts with the standard DATEV chart of accounts (after SK04 | 2013). This cannot be undone. Assignments in existing tabs stay as they are. Please keep in mind that this affects the reports (profit determination) and should therefore only be done once every report you need with the old chart of accounts has been made. Do you really want to load the standard set?</translation>
        </message>
        <message>
            <source>Standard Set</source>
            <translation>Standard Set</translation>
        </message>
        <message>
            <source>Minimal Kontenrahmen laden</source>
            <translation>Load the Minimal Chart of Accounts</translation>
        </message>
        <message>
            <source>Du bist dabei etwaige vorhandene Konten mit dem Minimal Kontenrahmen zu ersetzen. Diese Aktion kann nicht rückgängig gemacht werden. Bestehende Zuordnung in vorhandenen Abrechnungen bleiben davon unberührt. Bitte denke daran, dass diese Aktion auswirkung auf die Berichte (Gewinnermittlung) hat und deswegen nur erfolgen sollte, wenn alle benötigten Berichte mit dem alten Kontenrahmen bereits erstellt wurden. Möchtest du wirklich das Minimal Set laden?</source>
            <translation>You are about to replace any existing accounts with the minimal chart of accounts. This cannot be undone. Assignments in existing tabs stay as they are. Please keep in mind that this affects the reports (profit determination) and should therefore only be done once every report you need with the old chart of accounts has been made. Do you really want to load the minimal set?</translation>
        </message>
        <message>
            <source>Minimal Set</source>
            <translation>Minimal Set</translation>
        </message>
    </context>
</TS>
