<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en">
    <!-- English texts of the controls of an entry's DATEV data and the filed mark of a tab whose keys are not their English text. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>DATEV settings</source>
            <translation>DATEV settings</translation>
        </message>
    </context>
</TS>
