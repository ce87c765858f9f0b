<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the GrandTotal import and its preview sheet. See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>How do you want brevalo to handle the GrandTotal data?</source>
            <translation>Wie soll Selvano die Daten von GrandTotal übernehmen?</translation>
        </message>
        <message>
            <source>Should brevalo create just one single entry for each invoice or do you want brevalo to create individual entries for every single item on your invoices?</source>
            <translation>Soll Selvano für jede Rechnung genau einen Posten anlegen, oder soll Selvano für jede einzelne Position deiner Rechnungen einen eigenen Posten anlegen?</translation>
        </message>
        <message>
            <source>Create one invoice…</source>
            <translation>Ein Posten je Rechnung …</translation>
        </message>
        <message>
            <source>Create individual entries…</source>
            <translation>Ein Posten je Position …</translation>
        </message>
        <message>
            <source>Another import is waiting for your confirmation. Import or cancel it first, then hand the GrandTotal invoices over again. Nothing was changed.</source>
            <translation>Ein anderer Import wartet noch auf deine Bestätigung. Importiere oder breche ihn zuerst ab und übergib dann die Rechnungen von GrandTotal noch einmal. Es wurde nichts geändert.</translation>
        </message>
        <message>
            <source>You've selected 'Paid' to be used as the entry date for imported GrandTotal items but some of them were not marked as paid yet. Therefore, you can't use 'Paid' as the entry date.</source>
            <translation>Du hast „Bezahlt“ als Datum der importierten GrandTotal-Posten gewählt, aber einige Rechnungen sind noch nicht als bezahlt markiert. Deshalb kannst du „Bezahlt“ nicht als Datum verwenden.</translation>
        </message>
        <message>
            <source>%1 has no due date. Therefore, you can't use 'Due' as the entry date for the imported GrandTotal items.</source>
            <translation>%1 hat kein Fälligkeitsdatum. Deshalb kannst du „Fällig“ nicht als Datum der importierten GrandTotal-Posten verwenden.</translation>
        </message>
        <message>
            <source>%1 has no sent date. Therefore, you can't use 'Sent' as the entry date for the imported GrandTotal items.</source>
            <translation>%1 hat kein Versanddatum. Deshalb kannst du „Versendet“ nicht als Datum der importierten GrandTotal-Posten verwenden.</translation>
        </message>
        <message>
            <source>%1 from %2 items were not imported since they already existed in the tab. You may want to check this to be on the safe side.</source>
            <translation>%1 von %2 Posten wurden nicht importiert, da sie in der Abrechnung bereits vorhanden waren. Zur Sicherheit solltest du das prüfen.</translation>
        </message>
        <message>
            <source>Invoice %1 of the file</source>
            <translation>Rechnung %1 der Datei</translation>
        </message>
        <message>
            <source>Invoice “%1”</source>
            <translation>Rechnung „%1“</translation>
        </message>
        <message>
            <source>Line %1 of invoice %2 of the file</source>
            <translation>Position %1 der Rechnung %2 der Datei</translation>
        </message>
        <message>
            <source>Line %1 of invoice “%2”</source>
            <translation>Position %1 der Rechnung „%2“</translation>
        </message>
        <message>
            <source>The GrandTotal file “%1” cannot be read. It may be missing, damaged or incomplete. Nothing was imported.</source>
            <translation>Die GrandTotal-Datei „%1“ kann nicht gelesen werden. Sie fehlt, ist beschädigt oder unvollständig. Es wurde nichts importiert.</translation>
        </message>
        <message>
            <source>The file “%1” holds no list of GrandTotal invoices. Nothing was imported.</source>
            <translation>Die Datei „%1“ enthält keine Liste von GrandTotal-Rechnungen. Es wurde nichts importiert.</translation>
        </message>
        <message>
            <source>The GrandTotal file “%1” holds no invoices. Nothing was imported.</source>
            <translation>Die GrandTotal-Datei „%1“ enthält keine Rechnungen. Es wurde nichts importiert.</translation>
        </message>
        <message>
            <source>This is not an invoice.</source>
            <translation>Das ist keine Rechnung.</translation>
        </message>
        <message>
            <source>This is not an invoice line.</source>
            <translation>Das ist keine Rechnungsposition.</translation>
        </message>
        <message>
            <source>“%1” is not a text.</source>
            <translation>„%1“ ist kein Text.</translation>
        </message>
        <message>
            <source>“%1” is not a number.</source>
            <translation>„%1“ ist keine Zahl.</translation>
        </message>
        <message>
            <source>“%1” is not a date.</source>
            <translation>„%1“ ist kein Datum.</translation>
        </message>
        <message>
            <source>“items” is not a list of invoice lines.</source>
            <translation>„items“ ist keine Liste von Rechnungspositionen.</translation>
        </message>
        <message>
            <source>“%1” is not a usable amount.</source>
            <translation>„%1“ ist kein brauchbarer Betrag.</translation>
        </message>
        <message>
            <source>The VAT rate %1 % is none of the configured VAT rates (%2).</source>
            <translation>Der Steuersatz %1 % ist keiner der eingestellten Steuersätze (%2).</translation>
        </message>
        <message>
            <source>Its lines carry different VAT rates, or VAT and no VAT, so one entry cannot hold it. Import one entry per line instead.</source>
            <translation>Die Positionen dieser Rechnung haben verschiedene Steuersätze oder teils Umsatzsteuer und teils keine, daher passt die Rechnung nicht in einen Posten. Importiere stattdessen einen Posten je Position.</translation>
        </message>
        <message>
            <source>The GrandTotal file “%1” cannot be imported. %2: %3 Nothing was imported.</source>
            <translation>Die GrandTotal-Datei „%1“ kann nicht importiert werden. %2: %3 Es wurde nichts importiert.</translation>
        </message>
        <message>
            <source>The account “%1” is not in the chart of accounts of this client. Choose another account, or none, and import again. Nothing was imported.</source>
            <translation>Das Konto „%1“ ist nicht im Kontenrahmen dieses Mandanten. Wähle ein anderes Konto oder keines und importiere noch einmal. Es wurde nichts importiert.</translation>
        </message>
        <message>
            <source>These rows become income entries of the selected tab. Choose the entry date, the account and the category for all of them. Invoices already in the tab are not imported again.</source>
            <translation>Diese Zeilen werden Einnahmen der gewählten Abrechnung. Wähle Datum, Konto und Kategorie für alle zusammen. Rechnungen, die schon in der Abrechnung sind, werden nicht noch einmal importiert.</translation>
        </message>
        <message>
            <source>Today (no invoice date)</source>
            <translation>Heute (kein Rechnungsdatum)</translation>
        </message>
        <message>
            <source>Due</source>
            <translation>Fällig</translation>
        </message>
        <message>
            <source>Paid</source>
            <translation>Bezahlt</translation>
        </message>
        <message>
            <source>Sent</source>
            <translation>Versendet</translation>
        </message>
        <message>
            <source>No account</source>
            <translation>Kein Konto</translation>
        </message>
        <message>
            <source>No category</source>
            <translation>Keine Kategorie</translation>
        </message>
    </context>
</TS>
