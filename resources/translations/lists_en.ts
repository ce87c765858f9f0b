<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <!-- English texts of the lists area. Every key of this area is its English text; the
     short hint title stands here so that the file pair is complete. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Hint</source>
            <translation>Hint</translation>
        </message>
    </context>
</TS>
