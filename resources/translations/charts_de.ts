<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the charts of accounts (shipped charts, chart CSV, chart editor). See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>The chart of accounts “%1” cannot be loaded. The accounts were not changed.</source>
            <translation>Der Kontenrahmen „%1“ kann nicht geladen werden. Die Konten wurden nicht geändert.</translation>
        </message>
        <message>
            <source>The chart editor could not be started.</source>
            <translation>Der Kontenrahmen-Editor konnte nicht gestartet werden.</translation>
        </message>
        <message>
            <source>Enter the command that starts it as “planmacherCommand” in the settings.</source>
            <translation>Trage den Befehl, der ihn startet, in den Einstellungen als „planmacherCommand“ ein.</translation>
        </message>
        <message>
            <source>Import Accounts From CSV File</source>
            <translation>Konten aus CSV-Datei importieren</translation>
        </message>
        <message>
            <source>There are no standards for CSV files whatsoever. Every program, every online bank, even different versions of Excel, export differently.  Multiply that by the different possible columns, formattings and the other never-ending possibilities, and infinite doesn’t even begin to describe it.

Because of this, you have to be very careful when importing these CSV files and you almost always have to edit them first.  And no, there is no way to get around it.  As much as I would love to offer this option to you, it’s simply not possible.

Accounts are separated by their number and their title.

This is how an example charts of accounts may look like:


01 Goods, Raw Materials
02 Services, Gains, Income
03 Tax Allowable Expenses


And this is how this chart HAS to like like in the CSV file:


"01";"Goods, Raw Materials"
"02";"Services, Gains, Income"
"03";Tax Allowable Expenses"


Otherwise it will not work!
In case of problems, please check this!</source>
            <translation>Für CSV-Dateien gibt es keinerlei Standard. Jedes Programm, jede Online-Bank, sogar verschiedene Excel-Versionen exportieren anders.  Dazu kommen die verschiedenen möglichen Spalten, Formatierungen und all die anderen endlosen Möglichkeiten, und „unendlich“ beschreibt es nicht einmal annähernd.

Deshalb musst du beim Import dieser CSV-Dateien sehr sorgfältig sein und sie fast immer vorher bearbeiten.  Und nein, daran führt kein Weg vorbei.  So gern ich dir diese Möglichkeit bieten würde, es ist einfach nicht machbar.

Konten werden durch ihre Nummer und ihre Bezeichnung getrennt.

So kann ein Beispiel-Kontenrahmen aussehen:


01 Goods, Raw Materials
02 Services, Gains, Income
03 Tax Allowable Expenses


Und so MUSS dieser Kontenrahmen in der CSV-Datei aussehen:


"01";"Goods, Raw Materials"
"02";"Services, Gains, Income"
"03";Tax Allowable Expenses"


Sonst funktioniert es nicht!
Bitte prüfe dies, falls Probleme auftreten!</translation>
        </message>
        <message>
            <source>The selected CSV file is either empty, not formatted correctly, or corrupted.</source>
            <translation>Die gewählte CSV-Datei ist leer, nicht richtig formatiert oder beschädigt.</translation>
        </message>
        <message>
            <source>Some Rows Were Left Out</source>
            <translation>Einige Zeilen wurden ausgelassen</translation>
        </message>
        <message>
            <source>%1 of %2 rows of the file hold no account number and title and were left out; the accounts of the other rows were added.</source>
            <translation>%1 von %2 Zeilen der Datei enthalten keine Kontonummer mit Bezeichnung und wurden ausgelassen; die Konten der übrigen Zeilen wurden hinzugefügt.</translation>
        </message>
    </context>
</TS>
