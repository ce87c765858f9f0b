<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the export writers. The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Please provide valid DATEV numbers in the Preferences.</source>
            <translation>Bitte gib in den Einstellungen gültige DATEV-Nummern an.</translation>
        </message>
    </context>
</TS>
