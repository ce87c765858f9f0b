<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the search over all entries and the year overview. The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Du hast keinerlei Abrechnungen angelegt.</source>
            <translation>Du hast keinerlei Abrechnungen angelegt.</translation>
        </message>
        <message>
            <source>Gross amount</source>
            <translation>Bruttobetrag</translation>
        </message>
        <message>
            <source>VAT rate</source>
            <translation>USt.-Satz</translation>
        </message>
        <message>
            <source>Account number</source>
            <translation>Kontonummer</translation>
        </message>
        <message>
            <source>Attached file</source>
            <translation>Angehängte Datei</translation>
        </message>
        <message>
            <source>Search all entries</source>
            <translation>Suche in allen Posten</translation>
        </message>
        <message>
            <source>Search in all years</source>
            <translation>In allen Jahren suchen</translation>
        </message>
        <message>
            <source>Details…</source>
            <translation>Details …</translation>
        </message>
        <message>
            <source>Show File in Folder</source>
            <translation>Datei im Ordner zeigen</translation>
        </message>
        <message>
            <source>Open File</source>
            <translation>Datei öffnen</translation>
        </message>
        <message>
            <source>%1 entries</source>
            <translation>%1 Posten</translation>
        </message>
        <message>
            <source>Year Overview</source>
            <translation>Jahresübersicht</translation>
        </message>
        <message>
            <source>Expenses</source>
            <translation>Ausgaben</translation>
        </message>
        <message>
            <source>Result</source>
            <translation>Ergebnis</translation>
        </message>
        <message>
            <source>Incomes</source>
            <translation>Einnahmen</translation>
        </message>
    </context>
</TS>
