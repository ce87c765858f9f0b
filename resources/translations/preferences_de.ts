<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the preferences window. The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Data</source>
            <translation>Daten</translation>
        </message>
        <message>
            <source>Categories</source>
            <translation>Kategorien</translation>
        </message>
        <message>
            <source>Accounts</source>
            <translation>Konten</translation>
        </message>
        <message>
            <source>Clients</source>
            <translation>Mandanten</translation>
        </message>
        <message>
            <source>Account Title</source>
            <translation>Kontobezeichnung</translation>
        </message>
        <message>
            <source>Company</source>
            <translation>Firma</translation>
        </message>
        <message>
            <source>New Client</source>
            <translation>Neuer Mandant</translation>
        </message>
        <message>
            <source>Tax Number</source>
            <translation>Steuernummer</translation>
        </message>
        <message>
            <source>ELSTER Number</source>
            <translation>ELSTER-Nummer</translation>
        </message>
        <message>
            <source>Currency</source>
            <translation>Währung</translation>
        </message>
        <message>
            <source>DATEV Consultant Number</source>
            <translation>DATEV-Beraternummer</translation>
        </message>
        <message>
            <source>DATEV Client Number</source>
            <translation>DATEV-Mandantennummer</translation>
        </message>
        <message>
            <source>Choose…</source>
            <translation>Auswählen …</translation>
        </message>
        <message>
            <source>No folder chosen</source>
            <translation>Kein Ordner gewählt</translation>
        </message>
        <message>
            <source>Database</source>
            <translation>Datenbank</translation>
        </message>
        <message>
            <source>Backups</source>
            <translation>Sicherungen</translation>
        </message>
        <message>
            <source>Attachments</source>
            <translation>Anhänge</translation>
        </message>
        <message>
            <source>Keep the database in a folder of my choice</source>
            <translation>Datenbank in einem eigenen Ordner ablegen</translation>
        </message>
        <message>
            <source>Make a backup at every start</source>
            <translation>Bei jedem Start eine Sicherung anlegen</translation>
        </message>
        <message>
            <source>Set up for several users</source>
            <translation>Für mehrere Benutzer einrichten</translation>
        </message>
        <message>
            <source>Entry window</source>
            <translation>Postenfenster</translation>
        </message>
        <message>
            <source>Reports and printouts</source>
            <translation>Berichte und Ausdrucke</translation>
        </message>
        <message>
            <source>Always show the side panel of the entry window in full</source>
            <translation>Seitenleiste des Postenfensters immer ganz zeigen</translation>
        </message>
        <message>
            <source>Print tables with borders</source>
            <translation>Tabellen mit Rahmen drucken</translation>
        </message>
        <message>
            <source>Print the currency after amounts</source>
            <translation>Währung hinter Beträgen drucken</translation>
        </message>
        <message>
            <source>Print long texts in full</source>
            <translation>Lange Texte ungekürzt drucken</translation>
        </message>
        <message>
            <source>Include open items in reports</source>
            <translation>Offene Posten in Berichte aufnehmen</translation>
        </message>
        <message>
            <source>Don't show the hint before creating annual reports</source>
            <translation>Hinweis vor dem Erstellen der Jahresberichte nicht zeigen</translation>
        </message>
        <message>
            <source>Open PDF previews in the system's PDF viewer</source>
            <translation>PDF-Vorschauen im PDF-Programm des Systems öffnen</translation>
        </message>
        <message>
            <source>Charts of Accounts</source>
            <translation>Kontenrahmen</translation>
        </message>
        <message>
            <source>Load the complete DATEV chart (SK04)…</source>
            <translation>Kompletten DATEV-Kontenrahmen (SK04) laden …</translation>
        </message>
        <message>
            <source>Load the standard DATEV chart (after SK04)…</source>
            <translation>Standard-DATEV-Kontenrahmen (nach SK04) laden …</translation>
        </message>
        <message>
            <source>Load the minimal chart…</source>
            <translation>Minimal-Kontenrahmen laden …</translation>
        </message>
        <message>
            <source>Add accounts from a CSV file…</source>
            <translation>Konten aus einer CSV-Datei hinzufügen …</translation>
        </message>
        <message>
            <source>Save the chart as a CSV file…</source>
            <translation>Kontenrahmen als CSV-Datei sichern …</translation>
        </message>
        <message>
            <source>Open the chart editor</source>
            <translation>Kontenrahmen-Editor öffnen</translation>
        </message>
        <message>
            <source>CategoriesPaneIntro</source>
            <translation>Die Kategorien des ausgewählten Mandanten.</translation>
        </message>
        <message>
            <source>AccountsPaneIntro</source>
            <translation>Der Kontenrahmen des ausgewählten Mandanten.</translation>
        </message>
        <message>
            <source>TemplatesPaneIntro</source>
            <translation>Die Postenvorlagen des ausgewählten Mandanten.</translation>
        </message>
        <message>
            <source>ClientsPaneIntro</source>
            <translation>Wähle einen Mandanten, um seine Firmendaten zu bearbeiten.</translation>
        </message>
        <message>
            <source>GeneralHelpText</source>
            <translation>Wie Berichte und Ausdrucke aussehen und was Selvano dir zeigt. Jede Einstellung gilt ab dem nächsten Bericht.</translation>
        </message>
        <message>
            <source>DataHelpText</source>
            <translation>Wo Selvano die Datenbank, ihre Sicherungen und die an Posten angehängten Dateien ablegt. Wähle jeden Ordner mit seiner Taste; Datenbank-, Sicherungs- und Anhangsordner müssen verschieden sein. Sind Sicherungen eingeschaltet, sichert jeder Start den Datenbankordner.</translation>
        </message>
        <message>
            <source>CategoriesHelpText</source>
            <translation>Kategorien ordnen deine Posten, etwa Bürobedarf oder Reisekosten. Ein Doppelklick auf einen Titel ändert ihn. Posten behalten ihre Kategorie, wenn sie hier entfernt wird.</translation>
        </message>
        <message>
            <source>AccountsHelpText</source>
            <translation>Der Kontenrahmen des ausgewählten Mandanten. Ein Doppelklick auf eine Nummer oder Bezeichnung ändert sie. Das Kontenrahmen-Menü lädt einen mitgelieferten Kontenrahmen oder fügt Konten aus einer CSV-Datei hinzu.</translation>
        </message>
        <message>
            <source>TemplatesHelpText</source>
            <translation>Vorlagen enthalten, was ein Posten in einem Schritt übernimmt: Beschreibung, Kategorie, Konto, Betrag und Umsatzsteuer. Erstelle eine aus einem Posten im Postenfenster oder lege hier eine leere an.</translation>
        </message>
        <message>
            <source>ClientsHelpText</source>
            <translation>Jeder Mandant hat eigene Jahre, Konten, Kategorien und Vorlagen. Firma, Steuernummer und Währung des ausgewählten Mandanten stehen auf Berichten, Exporten und der Umsatzsteuer-Voranmeldung.</translation>
        </message>
    </context>
</TS>
