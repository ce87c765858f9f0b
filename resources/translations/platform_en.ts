<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <!-- English texts, only for keys that are not already the English text
     (German keys and short-name keys). See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Show Calendar</source>
            <translation>Show Calendar</translation>
        </message>
    </context>
</TS>
