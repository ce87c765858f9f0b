<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <!-- English texts of the tab overview and its printout sheet. Their keys are the English texts; see src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Tab Overview</source>
            <translation>Tab Overview</translation>
        </message>
    </context>
</TS>
