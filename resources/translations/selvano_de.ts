<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<!-- German texts. The source of each message is its lookup key (see src/platform/localization.h). -->
<context>
    <name>Selvano</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Error!</source>
        <translation>Fehler!</translation>
    </message>
    <message>
        <source>ERROR!</source>
        <translation>FEHLER!</translation>
    </message>
    <message>
        <source>CRITICAL ERROR!</source>
        <translation>KRITISCHER FEHLER!</translation>
    </message>
    <message>
        <source>Warnung!</source>
        <translation>Warnung!</translation>
    </message>
    <message>
        <source>You need to create a tab first.</source>
        <translation>Du musst zuerst eine Abrechnung anlegen.</translation>
    </message>
    <message>
        <source>Sorry, But The Following Must Be Said</source>
        <translation>Entschuldigung, aber Folgendes muss gesagt werden</translation>
    </message>
    <message>
        <source>Yes, I make my own mistakes</source>
        <translation>Ja, ich mache meine eigenen Fehler</translation>
    </message>
    <message>
        <source>No, it&apos;s always someone else&apos;s fault</source>
        <translation>Nein, schuld sind immer die anderen</translation>
    </message>
    <message>
        <source>DisclaimerMessage</source>
        <translation>Vielen Dank, dass du mit brevalo arbeitest!

brevalo wurde von Steuerfachleuten geprüft und getestet, und bei Fragen helfen wir dir gerne weiter. Trotzdem können wir keine Verantwortung für deine Buchhaltung, deine Umsatzsteuer-Voranmeldungen, dein zu versteuerndes Einkommen, deine Steuererklärung oder Ärger mit dem Finanzamt übernehmen.

Bitte sprich mit deinem Steuerberater ab, wie du deine Posten erfassen sollst, welche Konten du verwenden sollst und welche Dateiformate er benötigt.

Bitte verwende brevalo nur, wenn du damit einverstanden bist.

Dein brevalo-Team</translation>
    </message>
    <message>
        <source>THE BACKUP PATH IS NOT ACCESSIBLE/WRITABLE! PLEASE EXPORT THE DATABASE BY HAND TO BE SAFE AND CHECK YOUR SETTINGS!</source>
        <translation>DER SICHERUNGSORDNER IST NICHT ERREICHBAR ODER NICHT BESCHREIBBAR! BITTE EXPORTIERE DIE DATENBANK ZUR SICHERHEIT VON HAND UND PRÜFE DEINE EINSTELLUNGEN!</translation>
    </message>
    <message>
        <source>THE DATABASE PATH IS NOT ACCESSIBLE/WRITABLE! PLEASE EXPORT THE DATABASE BY HAND TO BE SAFE AND CHECK YOUR SETTINGS!</source>
        <translation>DER DATENBANKORDNER IST NICHT ERREICHBAR ODER NICHT BESCHREIBBAR! BITTE EXPORTIERE DIE DATENBANK ZUR SICHERHEIT VON HAND UND PRÜFE DEINE EINSTELLUNGEN!</translation>
    </message>
    <message>
        <source>Delete Client</source>
        <translation>Mandant löschen</translation>
    </message>
    <message>
        <source>Deleting clients is permanent and cannot be undone. This will delete all related years, tabs, entries and accounts. Do you really want to delete the selected client?</source>
        <translation>Das Löschen eines Mandanten ist endgültig und kann nicht rückgängig gemacht werden. Dabei werden alle zugehörigen Jahre, Abrechnungen, Posten und Konten gelöscht. Möchtest du den ausgewählten Mandanten wirklich löschen?</translation>
    </message>
    <!-- VAT pre-return window, booking and the Winston hand-over -->
    <message>
        <source>You need to create at least one entry first.</source>
        <translation>Du musst zuerst mindestens einen Posten anlegen.</translation>
    </message>
    <message>
        <source>You need to create a tab and at least one entry first.</source>
        <translation>Du musst zuerst eine Abrechnung und mindestens einen Posten anlegen.</translation>
    </message>
    <message>
        <source>No entries available in this tab</source>
        <translation>Keine Posten in dieser Abrechnung vorhanden</translation>
    </message>
    <message>
        <source>Fortfahren</source>
        <translation>Fortfahren</translation>
    </message>
    <message>
        <source>IMPORTANT!</source>
        <translation>WICHTIG!</translation>
    </message>
    <message>
        <source>IF YOU MAKE USE OF DATEV YOU NEED TO KNOW WHAT YOU ARE DOING!</source>
        <translation>WENN DU DATEV NUTZT, MUSST DU WISSEN, WAS DU TUST!</translation>
    </message>
    <message>
        <source>OK, I know what I'm doing</source>
        <translation>OK, ich weiß, was ich tue</translation>
    </message>
    <message>
        <source>OK, please don't show again</source>
        <translation>OK, bitte nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>Mark VAT Declaration As Created</source>
        <translation>Umsatzsteuer-Voranmeldung als erstellt markieren</translation>
    </message>
    <message>
        <source>Do you want to use the numbers brevalo has computed or do you want to enter your own?</source>
        <translation>Möchtest du die von brevalo berechneten Zahlen verwenden oder eigene eingeben?</translation>
    </message>
    <message>
        <source>Use brevalo's Numbers</source>
        <translation>Zahlen von brevalo verwenden</translation>
    </message>
    <message>
        <source>Enter Own Numbers…</source>
        <translation>Eigene Zahlen eingeben…</translation>
    </message>
    <message>
        <source>Hint!</source>
        <translation>Hinweis!</translation>
    </message>
    <message>
        <source>Du hast 'Nicht steuerbare Umsätze' verbucht - möglicherweise bedeutet dies, dass du noch eine 'Zusammenfassende Meldung' abgeben musst.

Momentan geht dies zuverlässig nur über die ELSTER. Mittels der Suchfunktion oder den eigenen Berichten könntest du diese Posten filtern und dir ausgeben lassen. Dazu könntest du das Kommentarfeld benützen.

Bitte denke daran.
Geduld oder gar Humor zählt nicht zu deren Stärken.</source>
        <translation>Du hast 'Nicht steuerbare Umsätze' verbucht - möglicherweise bedeutet dies, dass du noch eine 'Zusammenfassende Meldung' abgeben musst.

Momentan geht dies zuverlässig nur über die ELSTER. Mittels der Suchfunktion oder den eigenen Berichten könntest du diese Posten filtern und dir ausgeben lassen. Dazu könntest du das Kommentarfeld benützen.

Bitte denke daran.
Geduld oder gar Humor zählt nicht zu deren Stärken.</translation>
    </message>
    <message>
        <source>Hinweis!</source>
        <translation>Hinweis!</translation>
    </message>
    <message>
        <source>Sofern Winston auf deinem Mac installiert ist - generiert Selvano jetzt direkt passend die nötigen Daten und öffnet Winston mit eben diesen fein säuberlich im Ausgangskorb abgelegt und du kannst sie direkt in Winston weiter bearbeiten bzw. gleich versenden.

Wenn du Winston regelmäßig nutzt, unterstütze bitte seinen Hersteller und entrichte die Gebühr für Winston auf dessen Webseite.

Bitte bachte, dass du dazu deine ELSTER Nummer in den Selvano Einstellungen richtig angegeben haben musst und der Ausgangskorb in Winston aktiviert ist.</source>
        <translation>Sofern Winston auf deinem Mac installiert ist - generiert Selvano jetzt direkt passend die nötigen Daten und öffnet Winston mit eben diesen fein säuberlich im Ausgangskorb abgelegt und du kannst sie direkt in Winston weiter bearbeiten bzw. gleich versenden.

Wenn du Winston regelmäßig nutzt, unterstütze bitte seinen Hersteller und entrichte die Gebühr für Winston auf dessen Webseite.

Bitte bachte, dass du dazu deine ELSTER Nummer in den Selvano Einstellungen richtig angegeben haben musst und der Ausgangskorb in Winston aktiviert ist.</translation>
    </message>
    <message>
        <source>Winston konnte nicht erfolgreich geöffnet werden. Bitte sicherstellen, dass Winston ordentlich auf deinem Mac installiert und eingerichtet ist.</source>
        <translation>Winston konnte nicht erfolgreich geöffnet werden. Bitte sicherstellen, dass Winston ordentlich auf deinem Mac installiert und eingerichtet ist.</translation>
    </message>
    <message>
        <source>The file for Winston could not be saved: Winston's outbox folder "%1" does not exist. Please make sure that Winston is installed and its outbox is switched on.</source>
        <translation>Die Datei für Winston konnte nicht gespeichert werden: Winstons Ausgangsordner „%1“ existiert nicht. Bitte stelle sicher, dass Winston installiert und sein Ausgangskorb aktiviert ist.</translation>
    </message>
    <message>
        <source>The file for Winston could not be saved.</source>
        <translation>Die Datei für Winston konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>VAT Pre-Return</source>
        <translation>Umsatzsteuer-Voranmeldung</translation>
    </message>
    <message>
        <source>Tax-exempt turnover</source>
        <translation>Steuerfreie Umsätze</translation>
    </message>
    <message>
        <source>Net turnover, rate 1</source>
        <translation>Umsatz netto, Steuersatz 1</translation>
    </message>
    <message>
        <source>Net turnover, rate 2</source>
        <translation>Umsatz netto, Steuersatz 2</translation>
    </message>
    <message>
        <source>Net turnover, rate 3</source>
        <translation>Umsatz netto, Steuersatz 3</translation>
    </message>
    <message>
        <source>VAT, rate 1</source>
        <translation>Umsatzsteuer, Steuersatz 1</translation>
    </message>
    <message>
        <source>VAT, rate 2</source>
        <translation>Umsatzsteuer, Steuersatz 2</translation>
    </message>
    <message>
        <source>VAT, rate 3</source>
        <translation>Umsatzsteuer, Steuersatz 3</translation>
    </message>
    <message>
        <source>Turnover not taxable</source>
        <translation>Nicht steuerbare Umsätze</translation>
    </message>
    <message>
        <source>Deductible amounts</source>
        <translation>Abziehbare Beträge</translation>
    </message>
    <message>
        <source>Deductible input VAT</source>
        <translation>Abziehbare Vorsteuer</translation>
    </message>
    <message>
        <source>VAT balance</source>
        <translation>Umsatzsteuer-Saldo</translation>
    </message>
    <message>
        <source>Recompute</source>
        <translation>Neu berechnen</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Open items</source>
        <translation>Offene Posten</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>Zahlung</translation>
    </message>
    <message>
        <source>Additional payment</source>
        <translation>Nachzahlung</translation>
    </message>
    <message>
        <source>Repayment</source>
        <translation>Erstattung</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Saldo</translation>
    </message>
    <message>
        <source>Calculate</source>
        <translation>Berechnen</translation>
    </message>
    <message>
        <source>Booked payment</source>
        <translation>Gebuchte Zahlung</translation>
    </message>
    <message>
        <source>Booked repayment</source>
        <translation>Gebuchte Erstattung</translation>
    </message>
    <message>
        <source>Booked balance</source>
        <translation>Gebuchter Saldo</translation>
    </message>
    <message>
        <source>Book Declaration</source>
        <translation>Voranmeldung buchen</translation>
    </message>
    <message>
        <source>Booking</source>
        <translation>Buchung</translation>
    </message>
    <message>
        <source>Hand Over to Winston</source>
        <translation>An Winston übergeben</translation>
    </message>
    <message>
        <source>Winston's Web Page</source>
        <translation>Webseite von Winston</translation>
    </message>
    <message>
        <source>What is the tax number?</source>
        <translation>Was ist die Steuernummer?</translation>
    </message>
    <message>
        <source>VoranmeldungHelp</source>
        <translation>Die Zahlen der ausgewählten Abrechnung für ihre Umsatzsteuer-Voranmeldung. Nach Änderungen an Posten neu berechnen.

Das Buchen hält die Voranmeldung in der Abrechnung fest: die Zahlung (die Umsatzsteuer der drei Steuersätze), die Erstattung (die abziehbare Vorsteuer), den Saldo und das heutige Datum.

Die Übergabe an Winston legt die Zahlen in die Zwischenablage, schreibt sie in Winstons Ausgangskorb und startet Winston. Der Befehl, der Winston startet, ist die Einstellung "winstonCommand".</translation>
    </message>
</context>
</TS>
