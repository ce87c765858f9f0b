<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <!-- English texts of the main road, only for keys that are not already the English text. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>SavingOffTitle</source>
            <translation>%1 – saving is off: %2</translation>
        </message>
    </context>
</TS>
