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
        <source>You need to open a year first.</source>
        <translation>Du musst zuerst ein Jahr öffnen.</translation>
    </message>
    <message>
        <source>Please select a year.</source>
        <translation>Bitte wähle ein Jahr aus.</translation>
    </message>
    <message>
        <source>Please select a time period.</source>
        <translation>Bitte wähle einen Zeitraum aus.</translation>
    </message>
    <message>
        <source>Delete Year</source>
        <translation>Jahr löschen</translation>
    </message>
    <message>
        <source>Deleting years is permanent and cannot be undone. Do you really want to delete the selected year?</source>
        <translation>Das Löschen von Jahren ist endgültig und kann nicht rückgängig gemacht werden. Möchtest du das ausgewählte Jahr wirklich löschen?</translation>
    </message>
    <message>
        <source>Delete Tab</source>
        <translation>Abrechnung löschen</translation>
    </message>
    <message>
        <source>Deleting tabs is permanent and cannot be undone. Do you really want to delete the selected tab?</source>
        <translation>Das Löschen von Abrechnungen ist endgültig und kann nicht rückgängig gemacht werden. Möchtest du die ausgewählte Abrechnung wirklich löschen?</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Year:</source>
        <translation>Jahr:</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Abrechnung</translation>
    </message>
    <message>
        <source>Period:</source>
        <translation>Zeitraum:</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Choose the calendar year this year stands for. Its tabs hold the entries of its periods. Attached files of the year are kept in the Files pane.</source>
        <translation>Wähle das Kalenderjahr, für das dieses Jahr steht. Seine Abrechnungen enthalten die Posten seiner Zeiträume. Angehängte Dateien des Jahres findest du unter „Dateien“.</translation>
    </message>
    <message>
        <source>Choose the period this tab stands for: the whole year, a quarter or a month. The VAT pre-return of the tab is made for this period. Attached files of the tab are kept in the Files pane.</source>
        <translation>Wähle den Zeitraum, für den diese Abrechnung steht: das ganze Jahr, ein Quartal oder einen Monat. Die Umsatzsteuer-Voranmeldung der Abrechnung gilt für diesen Zeitraum. Angehängte Dateien der Abrechnung findest du unter „Dateien“.</translation>
    </message>
</context>
</TS>
