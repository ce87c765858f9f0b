<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the attachments: the receipt of an entry, its info panel and scanning. See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>The path to the attchments provided in the Preferences is not accessible/writable.</source>
            <translation>Der in den Einstellungen angegebene Pfad für Anhänge ist nicht erreichbar oder nicht beschreibbar.</translation>
        </message>
        <message>
            <source>File is missing</source>
            <translation>Datei fehlt</translation>
        </message>
        <message>
            <source>The file could not be attached.</source>
            <translation>Die Datei konnte nicht angehängt werden.</translation>
        </message>
        <message>
            <source>“%1” could not be copied into the attachments folder: %2</source>
            <translation>„%1“ konnte nicht in den Ordner für Anhänge kopiert werden: %2</translation>
        </message>
        <message>
            <source>The folder “%1” holds the attachments folder. A folder cannot be copied into itself.</source>
            <translation>Der Ordner „%1“ enthält den Ordner für Anhänge. Ein Ordner kann nicht in sich selbst kopiert werden.</translation>
        </message>
        <message>
            <source>Kind:</source>
            <translation>Art:</translation>
        </message>
        <message>
            <source>Size:</source>
            <translation>Größe:</translation>
        </message>
        <message>
            <source>Created:</source>
            <translation>Erstellt:</translation>
        </message>
        <message>
            <source>Modified:</source>
            <translation>Geändert:</translation>
        </message>
        <message>
            <source>Drop the receipt here</source>
            <translation>Beleg hierher ziehen</translation>
        </message>
        <message>
            <source>Scan…</source>
            <translation>Scannen …</translation>
        </message>
        <message>
            <source>Info</source>
            <translation>Info</translation>
        </message>
        <message>
            <source>Show in Folder</source>
            <translation>Im Ordner zeigen</translation>
        </message>
        <message>
            <source>Open</source>
            <translation>Öffnen</translation>
        </message>
        <message>
            <source>No scanner was found.</source>
            <translation>Es wurde kein Scanner gefunden.</translation>
        </message>
        <message>
            <source>Scan</source>
            <translation>Scannen</translation>
        </message>
        <message>
            <source>Scanner</source>
            <translation>Scanner</translation>
        </message>
        <message>
            <source>Attachment</source>
            <translation>Beleg</translation>
        </message>
        <message>
            <source>The file does not exist.</source>
            <translation>Die Datei gibt es nicht.</translation>
        </message>
        <message>
            <source>The folder cannot be written.</source>
            <translation>In den Ordner kann nicht geschrieben werden.</translation>
        </message>
        <message>
            <source>The copied folder cannot be renamed.</source>
            <translation>Der kopierte Ordner kann nicht umbenannt werden.</translation>
        </message>
        <message>
            <source>No free name was found.</source>
            <translation>Es wurde kein freier Name gefunden.</translation>
        </message>
        <message>
            <source>The copy failed.</source>
            <translation>Das Kopieren ist fehlgeschlagen.</translation>
        </message>
        <message>
            <source>A folder of the copy cannot be made.</source>
            <translation>Ein Ordner der Kopie kann nicht angelegt werden.</translation>
        </message>
        <message>
            <source>bytes</source>
            <translation>Bytes</translation>
        </message>
        <message>
            <source>Choose a Receipt</source>
            <translation>Beleg auswählen</translation>
        </message>
        <message>
            <source>Choose a File</source>
            <translation>Datei auswählen</translation>
        </message>
    </context>
</TS>
