<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the older GrandTotal import and its sheet. See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>The selected file is either empty, not formatted correctly, or corrupted.</source>
            <translation>Die ausgewählte Datei ist entweder leer, nicht korrekt formatiert oder beschädigt.</translation>
        </message>
        <message>
            <source>GrandTotal Import</source>
            <translation>GrandTotal-Import</translation>
        </message>
        <message>
            <source>The import from GrandTotal works without having to move files all over the place. All you have to do is use the menu command 'Send to brevalo' in GrandTotal and select the appropriate time period.</source>
            <translation>Der Import aus GrandTotal funktioniert, ohne dass Dateien hin und her geschoben werden müssen. Wähle in GrandTotal einfach den Menübefehl „Send to brevalo“ und den passenden Zeitraum.</translation>
        </message>
        <message>
            <source>Import From GrandTotal</source>
            <translation>Aus GrandTotal importieren</translation>
        </message>
        <message>
            <source>Every invoice of the file becomes an entry of the selected tab, with its PDF attached. Choose once for all invoices:</source>
            <translation>Jede Rechnung der Datei wird ein Posten der ausgewählten Abrechnung, mit ihrem PDF als Anhang. Wähle einmal für alle Rechnungen:</translation>
        </message>
        <message>
            <source>Import as:</source>
            <translation>Importieren als:</translation>
        </message>
        <message>
            <source>Due date</source>
            <translation>Fälligkeitsdatum</translation>
        </message>
        <message>
            <source>Sent date</source>
            <translation>Versanddatum</translation>
        </message>
        <message>
            <source>Paid date</source>
            <translation>Zahlungsdatum</translation>
        </message>
        <message>
            <source>Entry date:</source>
            <translation>Datum des Postens:</translation>
        </message>
        <message>
            <source>The invoices contain VAT</source>
            <translation>Die Rechnungen enthalten Umsatzsteuer</translation>
        </message>
        <message>
            <source>VAT rate:</source>
            <translation>Steuersatz:</translation>
        </message>
        <message>
            <source>Account:</source>
            <translation>Konto:</translation>
        </message>
        <message>
            <source>Category:</source>
            <translation>Kategorie:</translation>
        </message>
        <message>
            <source>no. %1</source>
            <translation>Nr. %1</translation>
        </message>
        <message>
            <source>Please choose whether the invoices are imported as expenses or as income.</source>
            <translation>Bitte wähle, ob die Rechnungen als Ausgaben oder als Einnahmen importiert werden.</translation>
        </message>
        <message>
            <source>The chart of accounts has no account titled “%1”. Nothing was imported.</source>
            <translation>Der Kontenrahmen hat kein Konto mit dem Titel „%1“. Es wurde nichts importiert.</translation>
        </message>
        <message>
            <source>The invoice %1 has no gross amount. Nothing was imported.</source>
            <translation>Die Rechnung %1 hat keinen Bruttobetrag. Es wurde nichts importiert.</translation>
        </message>
        <message>
            <source>The gross amount of the invoice %1 is not a usable amount. Nothing was imported.</source>
            <translation>Der Bruttobetrag der Rechnung %1 ist kein verwendbarer Betrag. Es wurde nichts importiert.</translation>
        </message>
        <message>
            <source>The invoice %1 has no due date. Nothing was imported.</source>
            <translation>Die Rechnung %1 hat kein Fälligkeitsdatum. Es wurde nichts importiert.</translation>
        </message>
        <message>
            <source>The invoice %1 has no sent date. Nothing was imported.</source>
            <translation>Die Rechnung %1 hat kein Versanddatum. Es wurde nichts importiert.</translation>
        </message>
        <message>
            <source>The invoice %1 has no paid date. Nothing was imported.</source>
            <translation>Die Rechnung %1 hat kein Zahlungsdatum. Es wurde nichts importiert.</translation>
        </message>
        <message>
            <source>The invoice %1 holds a value of the wrong kind under “%2”. Nothing was imported.</source>
            <translation>Die Rechnung %1 enthält unter „%2“ einen Wert der falschen Art. Es wurde nichts importiert.</translation>
        </message>
    </context>
</TS>
