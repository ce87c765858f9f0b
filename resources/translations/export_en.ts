<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <!-- English texts of the export writers. See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Please provide valid DATEV numbers in the Preferences.</source>
            <translation>Please provide valid DATEV numbers in the Preferences.</translation>
        </message>
    </context>
</TS>
