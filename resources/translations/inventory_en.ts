<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <!-- English texts of the inventory, only for keys that are not already the English text (the window title is listed so the pair is never empty). See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Inventory</source>
            <translation>Inventory</translation>
        </message>
    </context>
</TS>
