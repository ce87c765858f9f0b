<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <!-- English texts of the hand-over files opened with the program. See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Selvano is already running but does not answer. Please try again in a moment.</source>
            <translation>Selvano is already running but does not answer. Please try again in a moment.</translation>
        </message>
    </context>
</TS>
