<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <!-- English texts of the archive export and import and the version-1 migration, only where the key is not the English text. See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Importieren …</source>
            <translation>Import…</translation>
        </message>
        <message>
            <source>Datenbank Migration</source>
            <translation>Database Migration</translation>
        </message>
        <message>
            <source>Bitte unbedingt erst einmal die Hilfe/Anleitung zur Datenbank Migration lesen!</source>
            <translation>Please read the help on migrating the database first!</translation>
        </message>
        <message>
            <source>Datenbank gefunden!</source>
            <translation>Database Found!</translation>
        </message>
        <message>
            <source>Es wurde eine alte Datenbank gefunden. Selvano kann jetzt versuchen, diese automatisch zu migrieren. Du kannst natürlich auch von Hand eine Datenbank (zum Beispiel aus einem Time Machine Backup) auswählen. Bitte denke daran, dass du manche Benutzer Einstellung anschließend erneut eingeben musst, da diese schlicht nicht in der Datenbank gespeichert werden.</source>
            <translation>An old database was found. Selvano can now try to migrate it automatically. You can also choose a database by hand (from a backup, for example). Please remember that you will have to enter some of your settings again afterwards, as they are simply not stored in the database.</translation>
        </message>
        <message>
            <source>Automatisch migrieren</source>
            <translation>Migrate Automatically</translation>
        </message>
        <message>
            <source>Von Hand auswählen …</source>
            <translation>Choose by Hand…</translation>
        </message>
        <message>
            <source>Es wurde keine alte Datenbank gefunden. Du kannst natürlich auch von Hand eine Datenbank (zum Beispiel aus einem Time Machine Backup) auswählen. Bitte denke daran, dass du manche Benutzer Einstellung anschließend erneut eingeben musst, da diese schlicht nicht in der Datenbank gespeichert werden.</source>
            <translation>No old database was found. You can also choose a database by hand (from a backup, for example). Please remember that you will have to enter some of your settings again afterwards, as they are simply not stored in the database.</translation>
        </message>
        <message>
            <source>Alte Datenbank auswählen …</source>
            <translation>Choose Old Database…</translation>
        </message>
    </context>
</TS>
