<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the shared popover, its views and the amount calculator. The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Settings</source>
            <translation>Einstellungen</translation>
        </message>
        <message>
            <source>Amount Calculator</source>
            <translation>Betragsrechner</translation>
        </message>
        <message>
            <source>Part of the amount</source>
            <translation>Anteil vom Betrag</translation>
        </message>
        <message>
            <source>Net to gross</source>
            <translation>Netto zu Brutto</translation>
        </message>
        <message>
            <source>Own value</source>
            <translation>Eigener Wert</translation>
        </message>
        <message>
            <source>Net amount</source>
            <translation>Nettobetrag</translation>
        </message>
        <message>
            <source>The net amount plus the VAT at the entry's rate becomes the entry's amount.</source>
            <translation>Der Nettobetrag und die Umsatzsteuer zum Steuersatz des Postens ergeben den Betrag des Postens.</translation>
        </message>
        <message>
            <source>The entry's amount becomes this part of itself.</source>
            <translation>Der Betrag des Postens wird auf diesen Anteil gesetzt.</translation>
        </message>
        <message>
            <source>New entries</source>
            <translation>Neue Posten</translation>
        </message>
        <message>
            <source>Take the settings of the last entry</source>
            <translation>Einstellungen des letzten Postens übernehmen</translation>
        </message>
        <message>
            <source>Take the date of the last entry</source>
            <translation>Datum des letzten Postens übernehmen</translation>
        </message>
        <message>
            <source>Carry VAT</source>
            <translation>Mit Umsatzsteuer</translation>
        </message>
        <message>
            <source>Take the first VAT rate</source>
            <translation>Ersten Steuersatz wählen</translation>
        </message>
        <message>
            <source>Open the calendar with the window</source>
            <translation>Kalender mit dem Fenster öffnen</translation>
        </message>
        <message>
            <source>Open the help with the window</source>
            <translation>Hilfe mit dem Fenster öffnen</translation>
        </message>
        <message>
            <source>Comment on the year</source>
            <translation>Kommentar zum Jahr</translation>
        </message>
        <message>
            <source>Comment on the tab</source>
            <translation>Kommentar zur Abrechnung</translation>
        </message>
        <message>
            <source>Comment on the pre-return</source>
            <translation>Kommentar zur Voranmeldung</translation>
        </message>
        <message>
            <source>The tab has no open items.</source>
            <translation>Die Abrechnung hat keine offenen Posten.</translation>
        </message>
        <message>
            <source>The tab report includes its entry list</source>
            <translation>Der Abrechnungsbericht enthält die Postenliste</translation>
        </message>
        <message>
            <source>Do not show the DATEV hint again</source>
            <translation>DATEV-Hinweis nicht mehr zeigen</translation>
        </message>
        <message>
            <source>Search the tab's entries</source>
            <translation>Posten der Abrechnung durchsuchen</translation>
        </message>
        <message>
            <source>Posten ist unvollständig ausgefüllt. Bitte Steuersatz angeben.</source>
            <translation>Posten ist unvollständig ausgefüllt. Bitte Steuersatz angeben.</translation>
        </message>
        <message>
            <source>Bei dem ausgewählten Steuersatz ist die Aktion überflüssig.</source>
            <translation>Bei dem ausgewählten Steuersatz ist die Aktion überflüssig.</translation>
        </message>
    </context>
</TS>
