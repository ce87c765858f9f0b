<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <!-- English texts of the entry imports, only where the key is not the English text. See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Aus externem Programm importieren…</source>
            <translation>From Another Program (GrandTotal)…</translation>
        </message>
    </context>
</TS>
