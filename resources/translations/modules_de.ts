<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- Texts of the program's modules loaded at their first use. See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>A part of Selvano could not be loaded. Please install Selvano again.</source>
            <translation>Ein Teil von Selvano konnte nicht geladen werden. Bitte installiere Selvano erneut.</translation>
        </message>
    </context>
</TS>
