<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the data folders and zip backups. The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Warning!</source>
            <translation>Warnung!</translation>
        </message>
        <message>
            <source>Using a custom database path is not recommended. You may do so but at your own risk and you should know what you are doing. Please also make proper backups and keep in mind that many cloud solutions, like the Dropbox, don't allow multiple access to a file at the same time. Your custom path also needs to be accessible (mounted, attached etc.) at any time.</source>
            <translation>Ein eigener Speicherort für die Datenbank wird nicht empfohlen. Du kannst ihn auf eigenes Risiko verwenden, solltest aber wissen, was du tust. Bitte lege außerdem regelmäßig Sicherungen an und bedenke, dass viele Cloud-Lösungen wie die Dropbox keinen gleichzeitigen Zugriff mehrerer Programme auf eine Datei erlauben. Dein eigener Speicherort muss außerdem jederzeit erreichbar (eingebunden, angeschlossen usw.) sein.</translation>
        </message>
        <message>
            <source>The path to your database can't be identical to the backup path.</source>
            <translation>Der Ordner deiner Datenbank darf nicht der Ordner der Sicherungen sein.</translation>
        </message>
        <message>
            <source>The path to your database can't be identical to the path to your attachments.</source>
            <translation>Der Ordner deiner Datenbank darf nicht der Ordner deiner Anhänge sein.</translation>
        </message>
        <message>
            <source>The backup path can't be identical to the path to your attachments.</source>
            <translation>Der Ordner der Sicherungen darf nicht der Ordner deiner Anhänge sein.</translation>
        </message>
        <message>
            <source>Please don't forget to make periodic backups and to enable the Time Machine.</source>
            <translation>Bitte denk an regelmäßige Sicherungen: Schalte in den Einstellungen unter „Daten“ die Zip-Sicherungen von Selvano ein und kopiere deren Sicherungsordner von Zeit zu Zeit auf ein anderes Laufwerk.</translation>
        </message>
        <message>
            <source>The backup could not be made:</source>
            <translation>Die Sicherung konnte nicht angelegt werden:</translation>
        </message>
        <message>
            <source>This folder already holds a Selvano database.</source>
            <translation>Dieser Ordner enthält bereits eine Selvano-Datenbank.</translation>
        </message>
        <message>
            <source>When Selvano saves next, that database will be replaced by the one you are working with now. Use this folder anyway?</source>
            <translation>Beim nächsten Speichern wird diese Datenbank durch die ersetzt, mit der du gerade arbeitest. Den Ordner trotzdem verwenden?</translation>
        </message>
        <message>
            <source>Use Folder</source>
            <translation>Ordner verwenden</translation>
        </message>
        <message>
            <source>Choose the folder for your database</source>
            <translation>Ordner für deine Datenbank wählen</translation>
        </message>
        <message>
            <source>Choose the folder for your backups</source>
            <translation>Ordner für deine Sicherungen wählen</translation>
        </message>
        <message>
            <source>Choose the folder for your attachments</source>
            <translation>Ordner für deine Anhänge wählen</translation>
        </message>
        <message>
            <source>Just A Friendly Reminder</source>
            <translation>Nur eine freundliche Erinnerung</translation>
        </message>
    </context>
</TS>
