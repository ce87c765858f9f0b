<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the manual window, the help commands, the report label texts panel and the About window. The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Label</source>
            <translation>Bezeichnung</translation>
        </message>
        <message>
            <source>Text in Reports</source>
            <translation>Text in Berichten</translation>
        </message>
        <message>
            <source>Report Label Texts</source>
            <translation>Beschriftungen der Berichte</translation>
        </message>
        <message>
            <source>Report Label Texts…</source>
            <translation>Beschriftungen der Berichte …</translation>
        </message>
        <message>
            <source>The reports and printouts print these texts as their labels. Double-click a text to change it.</source>
            <translation>Diese Texte drucken die Berichte und Ausdrucke als Beschriftungen. Doppelklicke auf einen Text, um ihn zu ändern.</translation>
        </message>
        <message>
            <source>Selvano Manual</source>
            <translation>Selvano-Handbuch</translation>
        </message>
        <message>
            <source>Download PDF</source>
            <translation>PDF laden</translation>
        </message>
        <message>
            <source>Download EPUB</source>
            <translation>EPUB laden</translation>
        </message>
        <message>
            <source>Book Store</source>
            <translation>Buchladen</translation>
        </message>
        <message>
            <source>About Selvano</source>
            <translation>Über Selvano</translation>
        </message>
        <message>
            <source>Version %1</source>
            <translation>Version %1</translation>
        </message>
        <message>
            <source>Cash-basis accounts, VAT pre-returns and reports for freelancers and small businesses.</source>
            <translation>Einnahmen-Überschuss-Rechnung, Umsatzsteuer-Voranmeldung und Berichte für Freiberufler und kleine Unternehmen.</translation>
        </message>
        <message>
            <source>Manuals</source>
            <translation>Handbücher</translation>
        </message>
        <message>
            <source>Manual as E-Book</source>
            <translation>Handbuch als E-Book</translation>
        </message>
        <message>
            <source>Quick Guide</source>
            <translation>Kurzanleitung</translation>
        </message>
        <message>
            <source>Online Help</source>
            <translation>Online-Hilfe</translation>
        </message>
        <message>
            <source>Zazid Website</source>
            <translation>Zazid-Website</translation>
        </message>
    </context>
</TS>
