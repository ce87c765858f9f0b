<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of templates, quick-add rows, duplicating entries and the account lookup. The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>No entry selected.</source>
            <translation>Kein Posten ausgewählt.</translation>
        </message>
        <message>
            <source>Account does not exist. Please check the number and, if needed, create the account in Preferences.</source>
            <translation>Das Konto existiert nicht. Bitte prüfe die Nummer und lege das Konto bei Bedarf in den Einstellungen an.</translation>
        </message>
        <message>
            <source>Choose the date</source>
            <translation>Datum wählen</translation>
        </message>
        <message>
            <source>Choose a category</source>
            <translation>Kategorie wählen</translation>
        </message>
        <message>
            <source>Choose an account</source>
            <translation>Konto wählen</translation>
        </message>
        <message>
            <source>Search</source>
            <translation>Suchen</translation>
        </message>
        <message>
            <source>Date of the entry</source>
            <translation>Datum des Postens</translation>
        </message>
        <message>
            <source>Today</source>
            <translation>Heute</translation>
        </message>
        <message>
            <source>Duplicate Entry</source>
            <translation>Posten duplizieren</translation>
        </message>
        <message>
            <source>Make Template from Entry</source>
            <translation>Vorlage aus Posten erstellen</translation>
        </message>
    </context>
</TS>
