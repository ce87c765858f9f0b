<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <!-- English texts of the custom reports, only for short-name keys. See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>CustomReportsHelpText</source>
            <translation>Custom reports cover every entry of every year of the current client.

Choose the period (its first and last day are included) and, if you like, switch on filters: then only entries whose account title, category or comment begins with the text you give are counted. Upper and lower case and accents make no difference ("buro" finds "Bürobedarf").

Click Filter: the chart page shows how many entries there are and their income, expenses and balance with and without VAT. After the first filter run the report can be printed and exported.

Settings… chooses whether the open items and the currency are shown and whether a printout lists every entry.</translation>
        </message>
    </context>
</TS>
