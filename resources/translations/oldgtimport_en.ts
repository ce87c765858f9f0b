<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en">
    <!-- English texts of the older GrandTotal import: every key is its own English text; one stands here so that the file pair is complete. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Import From GrandTotal</source>
            <translation>Import From GrandTotal</translation>
        </message>
    </context>
</TS>
