<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the annual reports. The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Patience!</source>
            <translation>Geduld!</translation>
        </message>
        <message>
            <source>Creating reports is a lot of work for your Mac. Especially when there is lots of data to compute. Even though it may look like nothing is happening or worse - everything is fine. By the way: You can disable this hint in the Preferences.</source>
            <translation>Berichte zu erstellen ist viel Arbeit für deinen Mac, besonders wenn viele Daten zu berechnen sind. Auch wenn es so aussieht, als passiere nichts oder Schlimmeres – alles ist in Ordnung. Übrigens: Du kannst diesen Hinweis in den Einstellungen abschalten.</translation>
        </message>
        <message>
            <source>Something went wrong while generating the reports. If this happens again, please contact the Dravik Support.</source>
            <translation>Beim Erstellen der Berichte ist etwas schiefgegangen. Wenn das noch einmal passiert, wende dich bitte an den Dravik Support.</translation>
        </message>
        <message>
            <source>Annual Reports</source>
            <translation>Jahresberichte</translation>
        </message>
        <message>
            <source>Choose a report of the selected year:</source>
            <translation>Wähle einen Bericht des ausgewählten Jahres:</translation>
        </message>
        <message>
            <source>Turnover</source>
            <translation>Umsätze</translation>
        </message>
        <message>
            <source>Overview</source>
            <translation>Übersicht</translation>
        </message>
        <message>
            <source>Taxable Income</source>
            <translation>Gewinnermittlung</translation>
        </message>
        <message>
            <source>Preview</source>
            <translation>Vorschau</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>Exportieren</translation>
        </message>
        <message>
            <source>Export as:</source>
            <translation>Exportieren als:</translation>
        </message>
        <message>
            <source>Excel Workbook</source>
            <translation>Excel-Arbeitsmappe</translation>
        </message>
        <message>
            <source>Archive</source>
            <translation>Archiv</translation>
        </message>
    </context>
</TS>
