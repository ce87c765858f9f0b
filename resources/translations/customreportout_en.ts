<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <!-- English texts of the custom report's printout, preview and workbook. The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Preview - Custom Report</source>
            <translation>Preview - Custom Report</translation>
        </message>
    </context>
</TS>
