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
    <message>
        <source>The entry is incomplete. Please enter an amount. You have to select expense or income first.</source>
        <translation>Der Posten ist unvollständig. Bitte gib einen Betrag ein. Wähle dazu zuerst Ausgabe oder Einnahme.</translation>
    </message>
    <message>
        <source>The entry is incomplete. Please select a tax rate.</source>
        <translation>Der Posten ist unvollständig. Bitte wähle einen Steuersatz.</translation>
    </message>
    <message>
        <source>Calculating taxes on nothing doesn&apos;t make sense.</source>
        <translation>Steuern auf nichts zu berechnen ergibt keinen Sinn.</translation>
    </message>
    <message>
        <source>The entry is incomplete. Please enter a description.</source>
        <translation>Der Posten ist unvollständig. Bitte gib eine Beschreibung ein.</translation>
    </message>
    <message>
        <source>The amount is not a number. Please enter a positive amount.</source>
        <translation>Der Betrag ist keine Zahl. Bitte gib einen positiven Betrag ein.</translation>
    </message>
    <message>
        <source>Sorry!</source>
        <translation>Entschuldigung!</translation>
    </message>
    <message>
        <source>Balancing items for depreciations cannot be edited because they are internally calculated differently.</source>
        <translation>Ausgleichsposten von Abschreibungen können nicht bearbeitet werden, weil sie intern anders berechnet werden.</translation>
    </message>
    <message>
        <source>Watch Out!</source>
        <translation>Achtung!</translation>
    </message>
    <message>
        <source>This entry is part of a tab that has already been used to create a VAT declaration. Are you really sure you want to edit this entry now?</source>
        <translation>Dieser Posten gehört zu einer Abrechnung, aus der bereits eine Umsatzsteuer-Voranmeldung erstellt wurde. Möchtest du diesen Posten wirklich jetzt bearbeiten?</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Bearbeiten…</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Posten</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Invoice number</source>
        <translation>Rechnungsnummer</translation>
    </message>
    <message>
        <source>Receipt number</source>
        <translation>Belegnummer</translation>
    </message>
    <message>
        <source>Expense</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Income</source>
        <translation>Einnahme</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Calculator</source>
        <translation>Rechner</translation>
    </message>
    <message>
        <source>VAT</source>
        <translation>USt.</translation>
    </message>
    <message>
        <source>Tax-exempt</source>
        <translation>Steuerfrei</translation>
    </message>
    <message>
        <source>Not taxable</source>
        <translation>Nicht steuerbar</translation>
    </message>
    <message>
        <source>Open item (not yet paid)</source>
        <translation>Offener Posten (noch nicht bezahlt)</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>Save and Next</source>
        <translation>Sichern und weiter</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Templates</source>
        <translation>Vorlagen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Calculate</source>
        <translation>Berechnen</translation>
    </message>
    <message>
        <source>ItemHelpText</source>
        <translation>So erfasst du einen Posten:

1. Wähle Ausgabe oder Einnahme.
2. Gib den Bruttobetrag ein, so wie er auf dem Beleg steht.
3. Kreuze USt. an und wähle den Steuersatz, wenn der Betrag Umsatzsteuer enthält.
4. Gib eine Beschreibung ein.

brevalo berechnet beim Sichern Umsatzsteuer, Netto- und Bruttobetrag. Mit „Sichern und weiter“ erfasst du gleich den nächsten Posten.</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Willkommen</translation>
    </message>
    <message>
        <source>WelcomeText</source>
        <translation>Willkommen bei brevalo!

Lege ein Jahr und darin eine Abrechnung an und erfasse dann deine Einnahmen und Ausgaben als Posten. brevalo berechnet die Umsatzsteuer jedes Postens, summiert jede Abrechnung und bereitet deine Umsatzsteuer-Voranmeldung vor.</translation>
    </message>
    <message>
        <source>Do not show this again</source>
        <translation>Nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Los geht’s</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
</TS>
