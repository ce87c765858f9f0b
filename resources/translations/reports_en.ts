<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <!-- English texts of the annual reports. Their keys are the English texts; the labels of the
     report window are listed here too, so that this area's English file names its texts. See
     src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Annual Reports</source>
            <translation>Annual Reports</translation>
        </message>
        <message>
            <source>Choose a report of the selected year:</source>
            <translation>Choose a report of the selected year:</translation>
        </message>
        <message>
            <source>Turnover</source>
            <translation>Turnover</translation>
        </message>
        <message>
            <source>Overview</source>
            <translation>Overview</translation>
        </message>
        <message>
            <source>Taxable Income</source>
            <translation>Taxable Income</translation>
        </message>
        <message>
            <source>Preview</source>
            <translation>Preview</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>Export</translation>
        </message>
        <message>
            <source>Export as:</source>
            <translation>Export as:</translation>
        </message>
        <message>
            <source>Excel Workbook</source>
            <translation>Excel Workbook</translation>
        </message>
        <message>
            <source>Archive</source>
            <translation>Archive</translation>
        </message>
    </context>
</TS>
