<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the controls of an entry's DATEV data, the filed mark of a tab, the default contra account, the help settings and the removal of attached files. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>DATEV settings</source>
            <translation>DATEV-Einstellungen</translation>
        </message>
        <message>
            <source>Export this entry with its own contra account and tax key</source>
            <translation>Diesen Posten mit eigenem Gegenkonto und BU-Schlüssel exportieren</translation>
        </message>
        <message>
            <source>Contra account</source>
            <translation>Gegenkonto</translation>
        </message>
        <message>
            <source>Tax key</source>
            <translation>BU-Schlüssel</translation>
        </message>
        <message>
            <source>Without its own data the entry is exported with the default contra account of the preferences and the tax key of its VAT rate.</source>
            <translation>Ohne eigene Angaben wird der Posten mit dem Standard-Gegenkonto aus den Einstellungen und dem BU-Schlüssel seines Steuersatzes exportiert.</translation>
        </message>
        <message>
            <source>Quick help</source>
            <translation>Kurzhilfe</translation>
        </message>
        <message>
            <source>Remove File</source>
            <translation>Datei entfernen</translation>
        </message>
        <message>
            <source>Do you really want to remove the selected file from the list? The copy in the attachments folder stays.</source>
            <translation>Möchtest du die ausgewählte Datei wirklich aus der Liste entfernen? Die Kopie im Anhänge-Ordner bleibt erhalten.</translation>
        </message>
        <message>
            <source>The VAT pre-return of this tab has been filed</source>
            <translation>Die Voranmeldung dieser Abrechnung ist abgegeben</translation>
        </message>
        <message>
            <source>While this is on, the tab report shows the declaration, and changing or deleting an entry of the tab asks first.</source>
            <translation>Solange dies an ist, zeigt der Abrechnungsbericht die Voranmeldung, und vor dem Ändern oder Löschen eines Postens der Abrechnung wird nachgefragt.</translation>
        </message>
        <message>
            <source>Entries of the tab overview printout:</source>
            <translation>Posten im Ausdruck der Abrechnung:</translation>
        </message>
        <message>
            <source>by date, newest first</source>
            <translation>nach Datum, neueste zuerst</translation>
        </message>
        <message>
            <source>by receipt number</source>
            <translation>nach Belegnummer</translation>
        </message>
        <message>
            <source>Default contra account</source>
            <translation>Standard-Gegenkonto</translation>
        </message>
        <message>
            <source>The bank or cash account the DATEV export books entries against, unless an entry has its own DATEV data.</source>
            <translation>Das Bank- oder Kassenkonto, gegen das der DATEV-Export die Posten bucht, wenn ein Posten keine eigenen DATEV-Angaben hat.</translation>
        </message>
        <message>
            <source>JournalHelpText</source>
            <translation>Die Jahresberichte gelten für das im Hauptfenster ausgewählte Jahr.

Umsätze: Einnahmen und Ausgaben jeder Abrechnung. Übersicht: alle Posten des Jahres. Steuern: die Umsatzsteuer jeder Abrechnung nach Steuersatz, mit den Zahlungen der als abgegeben markierten Voranmeldungen. Gewinnermittlung: Einnahmen und Ausgaben nach Konten.

Vorschau zeigt den gewählten Bericht, Drucken druckt ihn, Exportieren schreibt die Posten des Jahres im daneben gewählten Format.</translation>
        </message>
    </context>
</TS>
