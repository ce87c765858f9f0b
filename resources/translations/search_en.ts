<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en">
    <!-- English texts of the search over all entries and the year overview. The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Du hast keinerlei Abrechnungen angelegt.</source>
            <translation>You have not created any tabs yet.</translation>
        </message>
        <message>
            <source>Gross amount</source>
            <translation>Gross amount</translation>
        </message>
        <message>
            <source>VAT rate</source>
            <translation>VAT rate</translation>
        </message>
        <message>
            <source>Account number</source>
            <translation>Account number</translation>
        </message>
        <message>
            <source>Attached file</source>
            <translation>Attached file</translation>
        </message>
        <message>
            <source>Search all entries</source>
            <translation>Search all entries</translation>
        </message>
        <message>
            <source>Search in all years</source>
            <translation>Search in all years</translation>
        </message>
        <message>
            <source>Details…</source>
            <translation>Details…</translation>
        </message>
        <message>
            <source>Show File in Folder</source>
            <translation>Show File in Folder</translation>
        </message>
        <message>
            <source>Open File</source>
            <translation>Open File</translation>
        </message>
        <message>
            <source>%1 entries</source>
            <translation>%1 entries</translation>
        </message>
        <message>
            <source>Year Overview</source>
            <translation>Year Overview</translation>
        </message>
        <message>
            <source>Expenses</source>
            <translation>Expenses</translation>
        </message>
        <message>
            <source>Result</source>
            <translation>Result</translation>
        </message>
        <message>
            <source>Incomes</source>
            <translation>Income</translation>
        </message>
    </context>
</TS>
