<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en">
    <!-- English texts of the manual window, the help commands, the report label texts panel and the About window: every key is its own English text;
     one stands here so that the file pair is complete. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Quick Guide</source>
            <translation>Quick Guide</translation>
        </message>
    </context>
</TS>
