<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the hand-over files opened with the program. The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>You need to setup brevalo properly first in order to make use of the GrandTotal import.</source>
            <translation>Bitte richte Selvano zuerst vollständig ein, damit du den GrandTotal-Import nutzen kannst.</translation>
        </message>
        <message>
            <source>You need to setup brevalo properly first in order to make use of the Bill import.</source>
            <translation>Bitte richte Selvano zuerst vollständig ein, damit du den Bill-Import nutzen kannst.</translation>
        </message>
        <message>
            <source>In order to keep the integrity of the database, please make use of the "File" menu commands to import brevalo data.</source>
            <translation>Damit die Datenbank unversehrt bleibt, importiere Selvano-Daten bitte mit den Befehlen im Menü „Datei“.</translation>
        </message>
        <message>
            <source>Selvano is already running but does not answer. Please try again in a moment.</source>
            <translation>Selvano läuft bereits, antwortet aber nicht. Bitte versuche es gleich noch einmal.</translation>
        </message>
    </context>
</TS>
