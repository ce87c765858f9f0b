<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <!-- Texts of the program's modules loaded at their first use. See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>A part of Selvano could not be loaded. Please install Selvano again.</source>
            <translation>A part of Selvano could not be loaded. Please install Selvano again.</translation>
        </message>
    </context>
</TS>
