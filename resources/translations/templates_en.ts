<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en">
    <!-- English texts of templates, quick-add rows, duplicating entries and the account lookup: every key is its own English text;
     one stands here so that the file pair is complete. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Search</source>
            <translation>Search</translation>
        </message>
    </context>
</TS>
