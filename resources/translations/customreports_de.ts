<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the custom reports. The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Custom Reports</source>
            <translation>Eigene Berichte</translation>
        </message>
        <message>
            <source>Custom Reports…</source>
            <translation>Eigene Berichte …</translation>
        </message>
        <message>
            <source>From:</source>
            <translation>Von:</translation>
        </message>
        <message>
            <source>To:</source>
            <translation>Bis:</translation>
        </message>
        <message>
            <source>Account begins with:</source>
            <translation>Konto beginnt mit:</translation>
        </message>
        <message>
            <source>Category begins with:</source>
            <translation>Kategorie beginnt mit:</translation>
        </message>
        <message>
            <source>Comment begins with:</source>
            <translation>Kommentar beginnt mit:</translation>
        </message>
        <message>
            <source>Settings…</source>
            <translation>Einstellungen …</translation>
        </message>
        <message>
            <source>Manual</source>
            <translation>Handbuch</translation>
        </message>
        <message>
            <source>Filter</source>
            <translation>Filtern</translation>
        </message>
        <message>
            <source>CustomReportsHelpText</source>
            <translation>Eigene Berichte umfassen alle Buchungen aller Jahre des aktuellen Mandanten.

Wähle den Zeitraum (sein erster und letzter Tag zählen mit) und schalte bei Bedarf Filter ein: Dann zählen nur Buchungen, deren Kontobezeichnung, Kategorie oder Kommentar mit dem angegebenen Text beginnt. Groß- und Kleinschreibung und Akzente spielen keine Rolle („buro“ findet „Bürobedarf“).

Klicke auf Filtern: Die Diagrammseite zeigt die Anzahl der Buchungen und ihre Einnahmen, Ausgaben und ihren Saldo mit und ohne Umsatzsteuer. Nach dem ersten Filterlauf kann der Bericht gedruckt und exportiert werden.

Einstellungen… legt fest, ob offene Posten und die Währung gezeigt werden und ob ein Ausdruck jede Buchung auflistet.</translation>
        </message>
        <message>
            <source>Print every entry of the report</source>
            <translation>Jede Buchung des Berichts drucken</translation>
        </message>
        <message>
            <source>Show the open items</source>
            <translation>Offene Posten zeigen</translation>
        </message>
        <message>
            <source>Show the currency</source>
            <translation>Währung zeigen</translation>
        </message>
        <message>
            <source>The chart page could not be made: its template is missing.</source>
            <translation>Die Diagrammseite konnte nicht erstellt werden: Die Vorlage dafür fehlt.</translation>
        </message>
        <message>
            <source>Gathering the entries of every year…</source>
            <translation>Die Buchungen aller Jahre werden gesammelt …</translation>
        </message>
    </context>
</TS>
