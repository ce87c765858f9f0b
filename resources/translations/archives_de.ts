<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the archive export and import and the version-1 migration. The source of each message is its lookup key. See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Client</source>
            <translation>Mandant</translation>
        </message>
        <message>
            <source>Chart of Accounts</source>
            <translation>Kontenrahmen</translation>
        </message>
        <message>
            <source>Version-1 Database</source>
            <translation>Datenbank der Version 1</translation>
        </message>
        <message>
            <source>Import</source>
            <translation>Importieren</translation>
        </message>
        <message>
            <source>Client…</source>
            <translation>Mandant …</translation>
        </message>
        <message>
            <source>Database…</source>
            <translation>Datenbank …</translation>
        </message>
        <message>
            <source>Year…</source>
            <translation>Jahr …</translation>
        </message>
        <message>
            <source>Tab…</source>
            <translation>Abrechnung …</translation>
        </message>
        <message>
            <source>Chart of Accounts…</source>
            <translation>Kontenrahmen …</translation>
        </message>
        <message>
            <source>Migrate Version 1 Database…</source>
            <translation>Datenbank der Version 1 migrieren …</translation>
        </message>
        <message>
            <source>Migrate Version 1 Database from DraviksSelvano…</source>
            <translation>Datenbank der Version 1 aus DraviksSelvano migrieren …</translation>
        </message>
        <message>
            <source>Database Migration Help</source>
            <translation>Hilfe zur Datenbank-Migration</translation>
        </message>
        <message>
            <source>Export brevalo Client</source>
            <translation>Selvano-Mandanten exportieren</translation>
        </message>
        <message>
            <source>Import brevalo Client</source>
            <translation>Selvano-Mandanten importieren</translation>
        </message>
        <message>
            <source>Export brevalo Database</source>
            <translation>brevalo Datenbank exportieren</translation>
        </message>
        <message>
            <source>Import brevalo Database</source>
            <translation>brevalo Datenbank importieren</translation>
        </message>
        <message>
            <source>Migrate brevalo Database</source>
            <translation>brevalo Datenbank migrieren</translation>
        </message>
        <message>
            <source>You are about to replace your brevalo database. Any existing data will be overwritten. Do you really want to import the database?</source>
            <translation>Du bist dabei, deine brevalo Datenbank zu ersetzen. Alle vorhandenen Daten werden überschrieben. Möchtest du die Datenbank wirklich importieren?</translation>
        </message>
        <message>
            <source>Import…</source>
            <translation>Importieren …</translation>
        </message>
        <message>
            <source>You are about to replace your brevalo chart of accounts. Any existing accounts will be overwritten. This may also have an effect on your reports. Do you really want to import the chart of accounts?</source>
            <translation>Du bist dabei, deinen Selvano-Kontenrahmen zu ersetzen. Alle vorhandenen Konten werden überschrieben. Das kann sich auch auf deine Berichte auswirken. Möchtest du den Kontenrahmen wirklich importieren?</translation>
        </message>
        <message>
            <source>Importieren …</source>
            <translation>Importieren …</translation>
        </message>
        <message>
            <source>The file “%1” could not be written. A file of that name that was there before is unchanged.</source>
            <translation>Die Datei „%1“ konnte nicht geschrieben werden. Eine zuvor vorhandene Datei dieses Namens ist unverändert.</translation>
        </message>
        <message>
            <source>The file “%1” cannot be imported. Nothing was changed.</source>
            <translation>Die Datei „%1“ kann nicht importiert werden. Es wurde nichts verändert.</translation>
        </message>
        <message>
            <source>The file “%1” cannot be migrated. Nothing was changed.</source>
            <translation>Die Datei „%1“ kann nicht migriert werden. Es wurde nichts verändert.</translation>
        </message>
        <message>
            <source>The file is empty.</source>
            <translation>Die Datei ist leer.</translation>
        </message>
        <message>
            <source>The file cannot be read.</source>
            <translation>Die Datei kann nicht gelesen werden.</translation>
        </message>
        <message>
            <source>The file is damaged or is not a Selvano archive.</source>
            <translation>Die Datei ist beschädigt oder kein Selvano-Archiv.</translation>
        </message>
        <message>
            <source>The file is an archive of the kind “%1”, not of the kind “%2”.</source>
            <translation>Die Datei ist ein Archiv der Art „%1“, nicht der Art „%2“.</translation>
        </message>
        <message>
            <source>The file is not an archive of the kind “%1”.</source>
            <translation>Die Datei ist kein Archiv der Art „%1“.</translation>
        </message>
        <message>
            <source>The file is not a version-1 database.</source>
            <translation>Die Datei ist keine Datenbank der Version 1.</translation>
        </message>
        <message>
            <source>The list “%1” holds a record of the class “%2” where only “%3” belongs.</source>
            <translation>Die Liste „%1“ enthält einen Eintrag der Klasse „%2“, in die nur „%3“ gehört.</translation>
        </message>
        <message>
            <source>Database Imported</source>
            <translation>Datenbank importiert</translation>
        </message>
        <message>
            <source>The imported clients are saved from now on. The database file that could not be read is kept as:</source>
            <translation>Die importierten Mandanten werden ab jetzt gespeichert. Die Datenbankdatei, die nicht gelesen werden konnte, bleibt erhalten als:</translation>
        </message>
        <message>
            <source>The database file that could not be read cannot be moved aside:</source>
            <translation>Die Datenbankdatei, die nicht gelesen werden konnte, lässt sich nicht beiseitelegen:</translation>
        </message>
        <message>
            <source>Datenbank Migration</source>
            <translation>Datenbank Migration</translation>
        </message>
        <message>
            <source>Bitte unbedingt erst einmal die Hilfe/Anleitung zur Datenbank Migration lesen!</source>
            <translation>Bitte unbedingt erst einmal die Hilfe/Anleitung zur Datenbank Migration lesen!</translation>
        </message>
        <message>
            <source>Datenbank gefunden!</source>
            <translation>Datenbank gefunden!</translation>
        </message>
        <message>
            <source>Es wurde eine alte Datenbank gefunden. Selvano kann jetzt versuchen, diese automatisch zu migrieren. Du kannst natürlich auch von Hand eine Datenbank (zum Beispiel aus einem Time Machine Backup) auswählen. Bitte denke daran, dass du manche Benutzer Einstellung anschließend erneut eingeben musst, da diese schlicht nicht in der Datenbank gespeichert werden.</source>
            <translation>Es wurde eine alte Datenbank gefunden. Selvano kann jetzt versuchen, diese automatisch zu migrieren. Du kannst natürlich auch von Hand eine Datenbank (zum Beispiel aus einer Datensicherung) auswählen. Bitte denke daran, dass du manche Benutzer Einstellung anschließend erneut eingeben musst, da diese schlicht nicht in der Datenbank gespeichert werden.</translation>
        </message>
        <message>
            <source>Automatisch migrieren</source>
            <translation>Automatisch migrieren</translation>
        </message>
        <message>
            <source>Von Hand auswählen …</source>
            <translation>Von Hand auswählen …</translation>
        </message>
        <message>
            <source>Es wurde keine alte Datenbank gefunden. Du kannst natürlich auch von Hand eine Datenbank (zum Beispiel aus einem Time Machine Backup) auswählen. Bitte denke daran, dass du manche Benutzer Einstellung anschließend erneut eingeben musst, da diese schlicht nicht in der Datenbank gespeichert werden.</source>
            <translation>Es wurde keine alte Datenbank gefunden. Du kannst natürlich auch von Hand eine Datenbank (zum Beispiel aus einer Datensicherung) auswählen. Bitte denke daran, dass du manche Benutzer Einstellung anschließend erneut eingeben musst, da diese schlicht nicht in der Datenbank gespeichert werden.</translation>
        </message>
        <message>
            <source>Alte Datenbank auswählen …</source>
            <translation>Alte Datenbank auswählen …</translation>
        </message>
    </context>
</TS>
