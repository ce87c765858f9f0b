<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en">
    <!-- English texts of the controls of an entry's DATEV data and the filed mark of a tab whose keys are not their English text. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>DATEV settings</source>
            <translation>DATEV settings</translation>
        </message>
        <message>
            <source>JournalHelpText</source>
            <translation>The annual reports cover the year selected in the main window.

Turnover: incomes and expenses of each tab. Overview: every entry of the year. Taxes: the VAT of each tab by rate, with the payments of the pre-returns marked as filed. Taxable Income: incomes and expenses by account.

Preview shows the chosen report, Print prints it, Export writes the year's entries in the format chosen beside it.</translation>
        </message>
    </context>
</TS>
