<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the entry imports (CSV entries, the File menu import commands). See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>There are no standards for CSV files whatsoever. Every program, every online bank, even different versions of Excel, export differently.  Multiply that by the different possible columns, formattings and the other never-ending possibilities, and infinite doesn’t even begin to describe it.

Because of this, you have to be very careful when importing these CSV files and you almost always have to edit them first.  And no, there is no way to get around it.  As much as I would love to offer this option to you, it’s simply not possible.

I recommend that you first test this with an empty dummy tab.</source>
            <translation>Für CSV-Dateien gibt es keinerlei Standards. Jedes Programm, jede Online-Bank, selbst verschiedene Excel-Versionen exportieren anders. Multipliziert mit den verschiedenen möglichen Spalten, Formatierungen und den anderen endlosen Möglichkeiten ist „unendlich“ noch untertrieben.

Deshalb musst du beim Importieren dieser CSV-Dateien sehr sorgfältig sein und sie fast immer vorher bearbeiten. Und nein, daran führt kein Weg vorbei. So gern ich dir diese Möglichkeit anbieten würde, es ist einfach nicht möglich.

Ich empfehle dir, das zuerst mit einer leeren Test-Abrechnung auszuprobieren.</translation>
        </message>
        <message>
            <source>This import is not available in this version of the program. Nothing was changed.</source>
            <translation>Dieser Import ist in dieser Version des Programms nicht verfügbar. Es wurde nichts geändert.</translation>
        </message>
        <message>
            <source>The file “%1” cannot be imported with this command. It takes the files of GrandTotal ending in “.sel”, “.selpro” or “.plist”. Nothing was changed.</source>
            <translation>Die Datei „%1“ kann mit diesem Befehl nicht importiert werden. Er nimmt Dateien von GrandTotal mit der Endung „.sel“, „.selpro“ oder „.plist“. Es wurde nichts geändert.</translation>
        </message>
        <message>
            <source>Row %1 has %2 cells; every row needs %3. Nothing was imported.</source>
            <translation>Zeile %1 hat %2 Zellen; jede Zeile braucht %3. Es wurde nichts importiert.</translation>
        </message>
        <message>
            <source>Row %1: “%2” in column %3 is not a date like %4. Nothing was imported.</source>
            <translation>Zeile %1: „%2“ in Spalte %3 ist kein Datum wie %4. Es wurde nichts importiert.</translation>
        </message>
        <message>
            <source>Row %1: the amount in column %2 is empty. Nothing was imported.</source>
            <translation>Zeile %1: Der Betrag in Spalte %2 ist leer. Es wurde nichts importiert.</translation>
        </message>
        <message>
            <source>Row %1: the amount “%2” in column %3 is not a number. Nothing was imported.</source>
            <translation>Zeile %1: Der Betrag „%2“ in Spalte %3 ist keine Zahl. Es wurde nichts importiert.</translation>
        </message>
        <message>
            <source>Row %1: the amount “%2” in column %3 is out of range. Nothing was imported.</source>
            <translation>Zeile %1: Der Betrag „%2“ in Spalte %3 liegt außerhalb des zulässigen Bereichs. Es wurde nichts importiert.</translation>
        </message>
        <message>
            <source>Row %1: the VAT rate “%2” in column %3 is not a number. Nothing was imported.</source>
            <translation>Zeile %1: Der Steuersatz „%2“ in Spalte %3 ist keine Zahl. Es wurde nichts importiert.</translation>
        </message>
        <message>
            <source>Row %1: the VAT rate “%2” in column %3 is out of range. Nothing was imported.</source>
            <translation>Zeile %1: Der Steuersatz „%2“ in Spalte %3 liegt außerhalb des zulässigen Bereichs. Es wurde nichts importiert.</translation>
        </message>
        <message>
            <source>Row %1: the VAT rate %2 % in column %3 is none of the configured VAT rates (%4). Nothing was imported.</source>
            <translation>Zeile %1: Der Steuersatz %2 % in Spalte %3 ist keiner der eingestellten Steuersätze (%4). Es wurde nichts importiert.</translation>
        </message>
        <message>
            <source>Import Entries From CSV File</source>
            <translation>Posten aus CSV-Datei importieren</translation>
        </message>
        <message>
            <source>Every row of the file becomes an entry of the selected tab; the file has no header row. Amounts below zero are expenses, the others incomes. A VAT rate above zero must be one of the three rates set in the preferences. If a row cannot be imported, nothing is imported.</source>
            <translation>Jede Zeile der Datei wird ein Posten der ausgewählten Abrechnung; die Datei hat keine Kopfzeile. Beträge unter null sind Ausgaben, die übrigen Einnahmen. Ein Steuersatz über null muss einer der drei in den Einstellungen festgelegten Sätze sein. Kann eine Zeile nicht importiert werden, wird nichts importiert.</translation>
        </message>
        <message>
            <source>Nine columns</source>
            <translation>Neun Spalten</translation>
        </message>
        <message>
            <source>Older eight columns</source>
            <translation>Ältere acht Spalten</translation>
        </message>
        <message>
            <source>Date (31.12.14), receipt number, description, invoice number, category, account number, account title, VAT rate, amount</source>
            <translation>Datum (31.12.14), Belegnummer, Bezeichnung, Rechnungsnummer, Kategorie, Kontonummer, Kontobezeichnung, Steuersatz, Betrag</translation>
        </message>
        <message>
            <source>Date (31/12/14), description, receipt number, category, account number, account title, VAT rate, amount</source>
            <translation>Datum (31/12/14), Bezeichnung, Belegnummer, Kategorie, Kontonummer, Kontobezeichnung, Steuersatz, Betrag</translation>
        </message>
        <message>
            <source>Choose File…</source>
            <translation>Datei auswählen …</translation>
        </message>
        <message>
            <source>Entries From CSV File…</source>
            <translation>Posten aus CSV-Datei …</translation>
        </message>
        <message>
            <source>Aus externem Programm importieren…</source>
            <translation>Aus externem Programm importieren …</translation>
        </message>
    </context>
</TS>
