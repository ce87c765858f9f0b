<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the main road: the Winston hand-over's file place, quitting, saving switched off.
         The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Handed over to Winston</source>
            <translation>An Winston übergeben</translation>
        </message>
        <message>
            <source>The file for Winston was saved here:</source>
            <translation>Die Datei für Winston wurde hier gespeichert:</translation>
        </message>
        <message>
            <source>SavingOffTitle</source>
            <translation>%1 – Speichern ist aus: %2</translation>
        </message>
        <message>
            <source>the data folder cannot be used</source>
            <translation>der Datenordner ist nicht nutzbar</translation>
        </message>
        <message>
            <source>the database file cannot be read</source>
            <translation>die Datenbankdatei ist nicht lesbar</translation>
        </message>
        <message>
            <source>Not saved!</source>
            <translation>Nicht gespeichert!</translation>
        </message>
        <message>
            <source>Quitting without saving!</source>
            <translation>Beenden ohne zu speichern!</translation>
        </message>
        <message>
            <source>The database file cannot be read. Selvano will not save in this session, so the file stays as it is. Please restore it from a backup:</source>
            <translation>Die Datenbankdatei kann nicht gelesen werden. Selvano speichert in dieser Sitzung nicht, damit die Datei bleibt, wie sie ist. Bitte stelle sie aus einer Sicherung wieder her:</translation>
        </message>
        <message>
            <source>The database could not be saved. Your last saved data is unchanged. Please check the free space and the permissions of the data folder:</source>
            <translation>Die Datenbank konnte nicht gesichert werden. Deine zuletzt gesicherten Daten sind unverändert. Bitte prüf den freien Speicherplatz und die Zugriffsrechte des Datenordners:</translation>
        </message>
        <message>
            <source>The database in this folder is open in another Selvano. Please quit the other Selvano or choose another folder for the database:</source>
            <translation>Die Datenbank in diesem Ordner ist in einem anderen Selvano geöffnet. Bitte beende das andere Selvano oder wähle einen anderen Ordner für die Datenbank:</translation>
        </message>
    </context>
</TS>
