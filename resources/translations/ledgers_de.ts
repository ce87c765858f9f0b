<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the cash book, depreciation and inventory. The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Copy…</source>
            <translation>Kopieren …</translation>
        </message>
        <message>
            <source>Ooops!</source>
            <translation>Hoppla!</translation>
        </message>
        <message>
            <source>Transaction</source>
            <translation>Vorfall</translation>
        </message>
        <message>
            <source>Receipt</source>
            <translation>Beleg</translation>
        </message>
        <message>
            <source>Copy</source>
            <translation>Kopieren</translation>
        </message>
        <message>
            <source>Deposit</source>
            <translation>Einlegen</translation>
        </message>
        <message>
            <source>Create</source>
            <translation>Anlegen</translation>
        </message>
        <message>
            <source>Cash Book</source>
            <translation>Kassenbuch</translation>
        </message>
        <message>
            <source>Cash Books</source>
            <translation>Kassenbücher</translation>
        </message>
        <message>
            <source>No.</source>
            <translation>Nr.</translation>
        </message>
        <message>
            <source>Increase</source>
            <translation>Einnahme</translation>
        </message>
        <message>
            <source>Decrease</source>
            <translation>Ausgabe</translation>
        </message>
        <message>
            <source>Export CSV…</source>
            <translation>CSV exportieren …</translation>
        </message>
        <message>
            <source>Cash Balance:</source>
            <translation>Kassenbestand:</translation>
        </message>
        <message>
            <source>Cash Deposit</source>
            <translation>Bareinlage</translation>
        </message>
        <message>
            <source>New Cash Book</source>
            <translation>Neues Kassenbuch</translation>
        </message>
        <message>
            <source>Copy into the Cash Book</source>
            <translation>Ins Kassenbuch übernehmen</translation>
        </message>
        <message>
            <source>Carry over a cash balance</source>
            <translation>Kassenbestand übertragen</translation>
        </message>
        <message>
            <source>New Cash Book…</source>
            <translation>Neues Kassenbuch …</translation>
        </message>
        <message>
            <source>Delete Cash Book…</source>
            <translation>Kassenbuch löschen …</translation>
        </message>
        <message>
            <source>Cash Deposit…</source>
            <translation>Bareinlage …</translation>
        </message>
        <message>
            <source>Delete Cash Book Entry…</source>
            <translation>Kassenbuchposten löschen …</translation>
        </message>
        <message>
            <source>In order to copy an entry into the ledger, you first have to open a year.</source>
            <translation>Um einen Posten ins Kassenbuch zu übernehmen, musst du zuerst ein Kassenbuch für ein Jahr anlegen.</translation>
        </message>
        <message>
            <source>In order to deposit cash, you first have to create a year.</source>
            <translation>Um eine Bareinlage zu buchen, musst du zuerst ein Kassenbuch für ein Jahr anlegen.</translation>
        </message>
        <message>
            <source>Entry was already copied into the ledger. Do you really want to do that again?</source>
            <translation>Dieser Posten wurde bereits ins Kassenbuch übernommen. Möchtest du das wirklich noch einmal tun?</translation>
        </message>
        <message>
            <source>This transaction is not possible. A ledger cannot have a negative balance.</source>
            <translation>Dieser Vorgang ist nicht möglich. Ein Kassenbuch kann keinen negativen Bestand haben.</translation>
        </message>
        <message>
            <source>Deleting complete years is not recommended. Please keep in mind that you probably will have to manually copy all your entries again. Maybe just creating a single rectification entry is the appropriate action. Do you really want to delete the entire year?</source>
            <translation>Ganze Jahre zu löschen ist nicht empfehlenswert. Bitte bedenke, dass du dann vermutlich alle Posten von Hand erneut übernehmen musst. Vielleicht ist ein einzelner Korrekturposten der richtige Weg. Möchtest du das ganze Jahr wirklich löschen?</translation>
        </message>
        <message>
            <source>Deleting ledger entries is not recommended. Please keep in mind that you may will have to manually copy the corresponding tab entry again. Do you really want to delete the ledger entry?</source>
            <translation>Kassenbuchposten zu löschen ist nicht empfehlenswert. Bitte bedenke, dass du den zugehörigen Posten der Abrechnung dann vielleicht von Hand erneut übernehmen musst. Möchtest du den Kassenbuchposten wirklich löschen?</translation>
        </message>
        <message>
            <source>Please enter the deposit as an amount.</source>
            <translation>Bitte gib die Einlage als Betrag ein.</translation>
        </message>
        <message>
            <source>Please enter the carry-over as an amount of zero or more.</source>
            <translation>Bitte gib den Übertrag als Betrag von null oder mehr ein.</translation>
        </message>
        <message>
            <source>Something went wrong while generating the ledger. If this happens again, please contact the Dravik Support.</source>
            <translation>Beim Erstellen des Kassenbuchs ist etwas schiefgegangen. Wenn das wieder passiert, wende dich bitte an den Dravik Support.</translation>
        </message>
        <message>
            <source>The file "%1" could not be written.</source>
            <translation>Die Datei „%1“ konnte nicht geschrieben werden.</translation>
        </message>
    </context>
</TS>
