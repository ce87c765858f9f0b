<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the Bill and MoneyMoney imports. See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Import MoneyMoney Transactions</source>
            <translation>MoneyMoney-Umsätze importieren</translation>
        </message>
        <message>
            <source>Import MoneyMoney Transactions…</source>
            <translation>MoneyMoney-Umsätze importieren …</translation>
        </message>
        <message>
            <source>Transaction %1 (“%2”) has no value date, so the value date cannot be the date of the entries. They keep the date they have.</source>
            <translation>Umsatz %1 („%2“) hat kein Wertstellungsdatum, daher kann die Wertstellung nicht als Datum der Buchungen dienen. Die Buchungen behalten ihr Datum.</translation>
        </message>
        <message>
            <source>There is no account “%1” in the chart of accounts. Please choose another account; nothing was imported.</source>
            <translation>Im Kontenrahmen gibt es kein Konto „%1“. Bitte wähle ein anderes Konto; es wurde nichts importiert.</translation>
        </message>
        <message>
            <source>MoneyMoney Hinweis</source>
            <translation>MoneyMoney Hinweis</translation>
        </message>
        <message>
            <source>Der Import aus MoneyMoney funktioniert gänzlich ohne Dateiherumschiebereien und dergleichen. Alles, was du tun musst, ist direkt in MoneyMoney den für Selvano passenden Zeitraum auswählen und über den Menüpunkt "Sende Umsätze an Dravik Selvano Pro" werden diese dann direkt an Selvano übergeben.</source>
            <translation>Der Import aus MoneyMoney funktioniert gänzlich ohne Dateiherumschiebereien und dergleichen. Alles, was du tun musst, ist direkt in MoneyMoney den für Selvano passenden Zeitraum auswählen und über den Menüpunkt "Sende Umsätze an Dravik Selvano Pro" werden diese dann direkt an Selvano übergeben.</translation>
        </message>
        <message>
            <source>Money going out becomes an expense, money coming in an income. Choose the date, the account and the category for all transactions, then import them into the selected tab.</source>
            <translation>Abgänge werden zu Ausgaben, Eingänge zu Einnahmen. Wähle Datum, Konto und Kategorie für alle Umsätze und importiere sie dann in die ausgewählte Abrechnung.</translation>
        </message>
        <message>
            <source>Booking date</source>
            <translation>Buchungsdatum</translation>
        </message>
        <message>
            <source>Value date</source>
            <translation>Wertstellung</translation>
        </message>
        <message>
            <source>How to Send Transactions…</source>
            <translation>Umsätze senden – wie?</translation>
        </message>
        <message>
            <source>The file “%1” cannot be read as a property list. Nothing was changed.</source>
            <translation>Die Datei „%1“ kann nicht als Property-List gelesen werden. Es wurde nichts geändert.</translation>
        </message>
        <message>
            <source>The file “%1” holds no list of MoneyMoney transactions. Nothing was changed.</source>
            <translation>Die Datei „%1“ enthält keine Liste von MoneyMoney-Umsätzen. Es wurde nichts geändert.</translation>
        </message>
        <message>
            <source>Transaction %2 of the file “%1” is not a transaction. Nothing was changed.</source>
            <translation>Umsatz %2 der Datei „%1“ ist kein Umsatz. Es wurde nichts geändert.</translation>
        </message>
        <message>
            <source>Transaction %2 of the file “%1” has no usable amount. Nothing was changed.</source>
            <translation>Umsatz %2 der Datei „%1“ hat keinen verwendbaren Betrag. Es wurde nichts geändert.</translation>
        </message>
        <message>
            <source>Transaction %2 of the file “%1” has no booking date. Nothing was changed.</source>
            <translation>Umsatz %2 der Datei „%1“ hat kein Buchungsdatum. Es wurde nichts geändert.</translation>
        </message>
        <message>
            <source>The value “%3” of transaction %2 of the file “%1” is not of the expected kind. Nothing was changed.</source>
            <translation>Der Wert „%3“ von Umsatz %2 der Datei „%1“ hat nicht die erwartete Art. Es wurde nichts geändert.</translation>
        </message>
        <message>
            <source>The file “%1” holds no list of Bill invoices. Nothing was changed.</source>
            <translation>Die Datei „%1“ enthält keine Liste von Bill-Rechnungen. Es wurde nichts geändert.</translation>
        </message>
        <message>
            <source>Invoice %2 of the file “%1” is not an invoice. Nothing was changed.</source>
            <translation>Rechnung %2 der Datei „%1“ ist keine Rechnung. Es wurde nichts geändert.</translation>
        </message>
        <message>
            <source>The value “%3” of invoice %2 of the file “%1” is not of the expected kind. Nothing was changed.</source>
            <translation>Der Wert „%3“ der Rechnung %2 der Datei „%1“ hat nicht die erwartete Art. Es wurde nichts geändert.</translation>
        </message>
        <message>
            <source>Line %3 of invoice %2 of the file “%1” is not an invoice line. Nothing was changed.</source>
            <translation>Position %3 der Rechnung %2 der Datei „%1“ ist keine Rechnungsposition. Es wurde nichts geändert.</translation>
        </message>
        <message>
            <source>Line %3 of invoice %2 of the file “%1” has no usable amount. Nothing was changed.</source>
            <translation>Position %3 der Rechnung %2 der Datei „%1“ hat keinen verwendbaren Betrag. Es wurde nichts geändert.</translation>
        </message>
        <message>
            <source>The value “%4” of line %3 of invoice %2 of the file “%1” is not of the expected kind. Nothing was changed.</source>
            <translation>Der Wert „%4“ der Position %3 der Rechnung %2 der Datei „%1“ hat nicht die erwartete Art. Es wurde nichts geändert.</translation>
        </message>
        <message>
            <source>Line %3 of invoice %2 of the file “%1” applies the VAT rate %4 %, which is not one of the rates set in the preferences, or two different rates. Nothing was imported.</source>
            <translation>Position %3 der Rechnung %2 der Datei „%1“ verwendet den Steuersatz %4 %, der keiner der in den Einstellungen festgelegten Sätze ist, oder zwei verschiedene Sätze. Es wurde nichts importiert.</translation>
        </message>
        <message>
            <source>Import From Bill</source>
            <translation>Aus Bill importieren</translation>
        </message>
        <message>
            <source>Every line of the invoices becomes an income entry of the selected tab. Choose the entry date, the account and the category for all of them.</source>
            <translation>Jede Rechnungsposition wird zu einer Einnahme in der ausgewählten Abrechnung. Wähle Datum, Konto und Kategorie für alle Posten.</translation>
        </message>
        <message>
            <source>How to Send Invoices…</source>
            <translation>Rechnungen senden – wie?</translation>
        </message>
        <message>
            <source>Another import is waiting for your confirmation. Import or cancel it first, then send the Bill invoices again. Nothing was changed.</source>
            <translation>Ein anderer Import wartet auf deine Bestätigung. Importiere oder verwirf ihn zuerst und sende dann die Bill-Rechnungen erneut. Es wurde nichts geändert.</translation>
        </message>
        <message>
            <source>You've selected 'Paid' to be used as the entry date for imported Bill items but some of them were not marked as paid yet. Therefore, you can't use 'Paid' as the entry date.</source>
            <translation>Du hast „Bezahlt“ als Datum für die importierten Bill-Posten gewählt, aber einige Rechnungen sind noch nicht als bezahlt markiert. Daher kann „Bezahlt“ nicht als Datum verwendet werden.</translation>
        </message>
        <message>
            <source>%1 is not marked as paid.</source>
            <translation>%1 ist nicht als bezahlt markiert.</translation>
        </message>
        <message>
            <source>%1 has no due date. Therefore, you can't use 'Due' as the entry date for the imported Bill items.</source>
            <translation>%1 hat kein Fälligkeitsdatum. Daher kann „Fällig“ nicht als Datum der importierten Bill-Posten verwendet werden.</translation>
        </message>
        <message>
            <source>%1 has no paid date. Therefore, you can't use 'Paid' as the entry date for the imported Bill items.</source>
            <translation>%1 hat kein Zahlungsdatum. Daher kann „Bezahlt“ nicht als Datum der importierten Bill-Posten verwendet werden.</translation>
        </message>
        <message>
            <source>%1 has no sent date. Therefore, you can't use 'Sent' as the entry date for the imported Bill items.</source>
            <translation>%1 hat kein Versanddatum. Daher kann „Versendet“ nicht als Datum der importierten Bill-Posten verwendet werden.</translation>
        </message>
        <message>
            <source>Bill Import</source>
            <translation>Bill-Import</translation>
        </message>
        <message>
            <source>The import from Bill works without having to move files all over the place. All you have to do is use the menu command 'Send Invoices To brevalo 2014' in Bill and select the appropriate time period.</source>
            <translation>Der Import aus Bill funktioniert ohne Dateien hin und her zu schieben. Du musst nur in Bill den Menüpunkt „Send Invoices To brevalo 2014“ verwenden und den passenden Zeitraum auswählen.</translation>
        </message>
        <message>
            <source>Another import is waiting for your confirmation. Import or cancel it first, then import the MoneyMoney transactions again. Nothing was changed.</source>
            <translation>Ein anderer Import wartet auf deine Bestätigung. Importiere oder verwirf ihn zuerst und importiere dann die MoneyMoney-Umsätze erneut. Es wurde nichts geändert.</translation>
        </message>
    </context>
</TS>
