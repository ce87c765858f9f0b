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
            <source>No, it's always someone else's fault</source>
            <translation>Nein, schuld sind immer die anderen</translation>
        </message>
        <message>
            <source>DisclaimerMessage</source>
            <translation>Vielen Dank, dass du mit Selvano arbeitest!

Selvano wurde von Steuerfachleuten geprüft und getestet, und bei Fragen helfen wir dir gerne weiter. Trotzdem können wir keine Verantwortung für deine Buchhaltung, deine Umsatzsteuer-Voranmeldungen, dein zu versteuerndes Einkommen, deine Steuererklärung oder Ärger mit dem Finanzamt übernehmen.

Bitte sprich mit deinem Steuerberater ab, wie du deine Posten erfassen sollst, welche Konten du verwenden sollst und welche Dateiformate er benötigt.

Bitte verwende Selvano nur, wenn du damit einverstanden bist.

Dein Selvano-Team</translation>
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
            <translation>Möchtest du die von Selvano berechneten Zahlen verwenden oder eigene eingeben?</translation>
        </message>
        <message>
            <source>Use brevalo's Numbers</source>
            <translation>Zahlen von Selvano verwenden</translation>
        </message>
        <message>
            <source>Enter Own Numbers…</source>
            <translation>Eigene Zahlen eingeben …</translation>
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
        <message>
            <source>Customize Toolbar…</source>
            <translation>Symbolleiste anpassen …</translation>
        </message>
        <message>
            <source>Customize Toolbar</source>
            <translation>Symbolleiste anpassen</translation>
        </message>
        <message>
            <source>Available items</source>
            <translation>Verfügbare Symbole</translation>
        </message>
        <message>
            <source>Toolbar</source>
            <translation>Symbolleiste</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>Hinzufügen</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>Entfernen</translation>
        </message>
        <message>
            <source>Move Up</source>
            <translation>Nach oben</translation>
        </message>
        <message>
            <source>Move Down</source>
            <translation>Nach unten</translation>
        </message>
        <message>
            <source>Restore Default</source>
            <translation>Standard wiederherstellen</translation>
        </message>
        <message>
            <source>Space</source>
            <translation>Abstand</translation>
        </message>
        <message>
            <source>Flexible Space</source>
            <translation>Variabler Abstand</translation>
        </message>
        <message>
            <source>Separator</source>
            <translation>Trennlinie</translation>
        </message>
        <message>
            <source>Taxes</source>
            <translation>Steuern</translation>
        </message>
        <message>
            <source>The three VAT rates offered for entries, in percent.</source>
            <translation>Die drei Umsatzsteuersätze für deine Posten, in Prozent.</translation>
        </message>
        <message>
            <source>Title</source>
            <translation>Bezeichnung</translation>
        </message>
        <message>
            <source>Rate</source>
            <translation>Satz</translation>
        </message>
        <message>
            <source>Help</source>
            <translation>Hilfe</translation>
        </message>
        <message>
            <source>Hide Help</source>
            <translation>Hilfe ausblenden</translation>
        </message>
        <message>
            <source>Selvano Help</source>
            <translation>Selvano-Hilfe</translation>
        </message>
        <message>
            <source>Selvano Documentation</source>
            <translation>Selvano-Dokumentation</translation>
        </message>
        <message>
            <source>First Steps</source>
            <translation>Erste Schritte</translation>
        </message>
        <message>
            <source>Setting Up Selvano</source>
            <translation>Selvano einrichten</translation>
        </message>
        <message>
            <source>Accounts and Categories</source>
            <translation>Konten und Kategorien</translation>
        </message>
        <message>
            <source>Entries and VAT</source>
            <translation>Posten und Umsatzsteuer</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Schließen</translation>
        </message>
        <message>
            <source>Welcome</source>
            <translation>Willkommen</translation>
        </message>
        <message>
            <source>Welcome to Selvano</source>
            <translation>Willkommen bei Selvano</translation>
        </message>
        <message>
            <source>Set-up Assistant</source>
            <translation>Einrichtungsassistent</translation>
        </message>
        <message>
            <source>Open Preferences…</source>
            <translation>Einstellungen öffnen …</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Fertigstellen</translation>
        </message>
        <message>
            <source>Print…</source>
            <translation>Drucken …</translation>
        </message>
        <message>
            <source>Export…</source>
            <translation>Exportieren …</translation>
        </message>
        <message>
            <source>Preferences…</source>
            <translation>Einstellungen …</translation>
        </message>
        <message>
            <source>Entries</source>
            <translation>Posten</translation>
        </message>
        <message>
            <source>New Year</source>
            <translation>Neues Jahr</translation>
        </message>
        <message>
            <source>New Tab</source>
            <translation>Neue Abrechnung</translation>
        </message>
        <message>
            <source>New Entry</source>
            <translation>Neuer Posten</translation>
        </message>
        <message>
            <source>Delete Entry</source>
            <translation>Posten löschen</translation>
        </message>
        <message>
            <source>Calculator</source>
            <translation>Rechner</translation>
        </message>
        <message>
            <source>Reports</source>
            <translation>Auswertungen</translation>
        </message>
        <message>
            <source>Reports…</source>
            <translation>Berichte …</translation>
        </message>
        <message>
            <source>Search…</source>
            <translation>Suche …</translation>
        </message>
        <message>
            <source>VAT Pre-Return…</source>
            <translation>Voranmeldung …</translation>
        </message>
        <message>
            <source>Cash Book…</source>
            <translation>Kassenbuch …</translation>
        </message>
        <message>
            <source>Year Overview…</source>
            <translation>Jahresübersicht …</translation>
        </message>
        <message>
            <source>View</source>
            <translation>Darstellung</translation>
        </message>
        <message>
            <source>Full Screen</source>
            <translation>Vollbild</translation>
        </message>
        <message>
            <source>Welcome…</source>
            <translation>Willkommen …</translation>
        </message>
        <message>
            <source>Documentation</source>
            <translation>Dokumentation</translation>
        </message>
        <message>
            <source>First Steps…</source>
            <translation>Erste Schritte …</translation>
        </message>
        <message>
            <source>Setting Up Selvano…</source>
            <translation>Selvano einrichten …</translation>
        </message>
        <message>
            <source>Accounts and Categories…</source>
            <translation>Konten und Kategorien …</translation>
        </message>
        <message>
            <source>Entries and VAT…</source>
            <translation>Posten und Umsatzsteuer …</translation>
        </message>
        <message>
            <source>Selvano Website</source>
            <translation>Selvano-Website</translation>
        </message>
        <message>
            <source>Support</source>
            <translation>Support</translation>
        </message>
        <message>
            <source>Send Feedback</source>
            <translation>Feedback senden</translation>
        </message>
        <message>
            <source>Acknowledgements</source>
            <translation>Danksagungen</translation>
        </message>
        <message>
            <source>Dravik Website</source>
            <translation>Dravik-Website</translation>
        </message>
        <message>
            <source>Portfolio</source>
            <translation>Portfolio</translation>
        </message>
        <message>
            <source>Dravik on Twitter</source>
            <translation>Dravik auf Twitter</translation>
        </message>
        <message>
            <source>Dravik on ADN</source>
            <translation>Dravik auf ADN</translation>
        </message>
        <message>
            <source>WelcomeText</source>
            <translation>Selvano führt die Einnahmenüberschussrechnung deines Unternehmens: Einnahmen und Ausgaben mit ihrer Umsatzsteuer, geordnet nach Jahren und Abrechnungen (Abrechnungszeiträumen), mit Voranmeldungen, Berichten und Exporten.

Neu bei Selvano? Der Einrichtungsassistent zeigt dir, was du vor deinem ersten Posten prüfen solltest.</translation>
        </message>
        <message>
            <source>AssistantText</source>
            <translation>Drei Dinge solltest du vor dem Start prüfen:

1. Dein Unternehmen: Name, Steuernummer und Währung, in den Einstellungen unter Mandanten.
2. Deine Umsatzsteuersätze: die drei Sätze und ihre Bezeichnungen, in den Einstellungen unter Steuern.
3. Deine ersten Posten: lege ein Jahr an, dann eine Abrechnung für den Zeitraum, dann deine Posten.

Klicke auf Fertigstellen, wenn du so weit bist. Ab dann nimmt Selvano auch die Rechnungen an, die GrandTotal und Bill übergeben.</translation>
        </message>
        <message>
            <source>FirstPanelText</source>
            <translation>Selvano ordnet deine Buchhaltung in drei Ebenen:

• Jahre: eines für jedes Geschäftsjahr.
• Abrechnungen: die Abrechnungszeiträume eines Jahres, etwa ein Monat oder ein Quartal.
• Posten: jede Einnahme und Ausgabe mit Betrag, Umsatzsteuersatz, Konto und Kategorie.

Beginne in der Symbolleiste mit Neues Jahr, dann Neue Abrechnung, dann Neuer Posten. Die Anleitung oben im Hauptfenster zeigt dir den nächsten Schritt.</translation>
        </message>
        <message>
            <source>AssiPanelText</source>
            <translation>Der Einrichtungsassistent im Willkommensfenster (Hilfe &gt; Willkommen) führt dich durch die Einstellungen, die du vor deinem ersten Posten prüfen solltest. Von GrandTotal und Bill übergebene Rechnungen werden angenommen, sobald der Assistent abgeschlossen ist.</translation>
        </message>
        <message>
            <source>AccountPanelText</source>
            <translation>Jeder Posten wird auf ein Konto aus dem Kontenrahmen des Mandanten gebucht und kann eine Kategorie tragen. Konten und Kategorien pflegst du in den Einstellungen; ein neuer Mandant beginnt mit einem Standardkontenrahmen.</translation>
        </message>
        <message>
            <source>EntryPanelText</source>
            <translation>Ein Posten ist eine Einnahme oder Ausgabe der ausgewählten Abrechnung. Gib den Bruttobetrag ein und wähle einen der drei Umsatzsteuersätze: Selvano rechnet die enthaltene Umsatzsteuer und den Nettobetrag aus.</translation>
        </message>
        <message>
            <source>TaxesHelpText</source>
            <translation>Selvano bietet dir drei Umsatzsteuersätze für deine Posten. Gib jeden Satz in Prozent an und eine Bezeichnung, die sie unterscheidet, zum Beispiel „Regelsteuersatz“ 19 und „Ermäßigter Steuersatz“ 7.

Neue Sätze gelten für die Posten, die du ab jetzt berechnest; bereits berechnete Posten behalten ihre Beträge.</translation>
        </message>
        <message>
            <source>HelpWindowText</source>
            <translation>&lt;h2&gt;Arbeiten mit Selvano&lt;/h2&gt;&lt;p&gt;Das Hauptfenster zeigt oben links die Jahre des aktuellen Mandanten, darunter die Abrechnungen (Abrechnungszeiträume) des ausgewählten Jahres und rechts die Posten der ausgewählten Abrechnung. Das Feld Summe zeigt den Saldo der Abrechnung: grün ab null, rot darunter.&lt;/p&gt;&lt;h3&gt;Die Symbolleiste&lt;/h3&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;Neues Jahr&lt;/b&gt; und &lt;b&gt;Neue Abrechnung&lt;/b&gt;: ein Jahr für den aktuellen Mandanten, eine Abrechnung für das ausgewählte Jahr.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Neuer Posten&lt;/b&gt; und &lt;b&gt;Posten löschen&lt;/b&gt;: eine Einnahme oder Ausgabe der ausgewählten Abrechnung.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Suche&lt;/b&gt;: findet Posten in allen Jahren.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Voranmeldung&lt;/b&gt;: die Zahlen der ausgewählten Abrechnung für die Umsatzsteuer-Voranmeldung.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Übersicht&lt;/b&gt;, &lt;b&gt;Kassenbuch&lt;/b&gt; und &lt;b&gt;Berichte&lt;/b&gt;: die Monate des Jahres auf einen Blick, das Kassenbuch und die Jahresberichte.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Rechner&lt;/b&gt;: der Taschenrechner des Desktops.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Drucken und exportieren kannst du die ausgewählte Abrechnung im Menü Datei. Um die Symbolleiste einzurichten, klicke sie mit der rechten Maustaste an oder wähle Darstellung &amp;gt; Symbolleiste anpassen.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>DocumentationText</source>
            <translation>&lt;h2&gt;Selvano-Dokumentation&lt;/h2&gt;&lt;h3&gt;Jahre, Abrechnungen und Posten&lt;/h3&gt;&lt;p&gt;Jeder Mandant hat seine Jahre; jedes Jahr hat seine Abrechnungen, die Abrechnungszeiträume wie Monate oder Quartale; jede Abrechnung enthält die Posten ihres Zeitraums. Ein Posten ist eine Einnahme oder Ausgabe mit Datum, Betrag, Umsatzsteuersatz, Konto und Kategorie.&lt;/p&gt;&lt;h3&gt;Umsatzsteuer&lt;/h3&gt;&lt;p&gt;Jeder Posten trägt einen von drei Umsatzsteuersätzen, die du in den Einstellungen unter Steuern festlegst. Selvano rechnet die im eingegebenen Bruttobetrag enthaltene Umsatzsteuer aus. Die Voranmeldung fasst die Zahlen einer Abrechnung zusammen.&lt;/p&gt;&lt;h3&gt;Deine Daten&lt;/h3&gt;&lt;p&gt;Selvano sichert deine Daten alle 30 Sekunden und beim Beenden. Jahre, Abrechnungen, Mandanten und Kontenrahmen kannst du außerdem in Archivdateien exportieren und wieder importieren.&lt;/p&gt;&lt;h3&gt;Rechnungen aus anderen Programmen&lt;/h3&gt;&lt;p&gt;Sobald der Einrichtungsassistent abgeschlossen ist, nimmt Selvano die Rechnungen an, die GrandTotal und Bill übergeben, und importiert sie in die ausgewählte Abrechnung.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>File</source>
            <translation>Datei</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Speichern</translation>
        </message>
        <message>
            <source>Quit</source>
            <translation>Beenden</translation>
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
            <source>Done</source>
            <translation>Fertig</translation>
        </message>
        <message>
            <source>Choose the calendar year this year stands for. Its tabs hold the entries of its periods. Attached files of the year are kept in the Files pane.</source>
            <translation>Wähle das Kalenderjahr, für das dieses Jahr steht. Seine Abrechnungen enthalten die Posten seiner Zeiträume. Angehängte Dateien des Jahres findest du unter „Dateien“.</translation>
        </message>
        <message>
            <source>Choose the period this tab stands for: the whole year, a quarter or a month. The VAT pre-return of the tab is made for this period. Attached files of the tab are kept in the Files pane.</source>
            <translation>Wähle den Zeitraum, für den diese Abrechnung steht: das ganze Jahr, ein Quartal oder einen Monat. Die Umsatzsteuer-Voranmeldung der Abrechnung gilt für diesen Zeitraum. Angehängte Dateien der Abrechnung findest du unter „Dateien“.</translation>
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
            <source>Calculating taxes on nothing doesn't make sense.</source>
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
            <translation>Bearbeiten …</translation>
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
            <source>Edit</source>
            <translation>Bearbeiten</translation>
        </message>
        <message>
            <source>ItemHelpText</source>
            <translation>So erfasst du einen Posten:

1. Wähle Ausgabe oder Einnahme.
2. Gib den Bruttobetrag ein, so wie er auf dem Beleg steht.
3. Kreuze USt. an und wähle den Steuersatz, wenn der Betrag Umsatzsteuer enthält.
4. Gib eine Beschreibung ein.

Selvano berechnet beim Sichern Umsatzsteuer, Netto- und Bruttobetrag. Mit „Sichern und weiter“ erfasst du gleich den nächsten Posten.</translation>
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
            <source>Edit Year…</source>
            <translation>Jahr bearbeiten …</translation>
        </message>
        <message>
            <source>Delete Year…</source>
            <translation>Jahr löschen …</translation>
        </message>
        <message>
            <source>Edit Tab…</source>
            <translation>Abrechnung bearbeiten …</translation>
        </message>
        <message>
            <source>Delete Tab…</source>
            <translation>Abrechnung löschen …</translation>
        </message>
        <message>
            <source>Sum</source>
            <translation>Summe</translation>
        </message>
        <message>
            <source>Number</source>
            <translation>Nummer</translation>
        </message>
        <message>
            <source>Search entries</source>
            <translation>Posten suchen</translation>
        </message>
        <message>
            <source>&amp;File</source>
            <translation>&amp;Datei</translation>
        </message>
        <message>
            <source>&amp;Save</source>
            <translation>&amp;Speichern</translation>
        </message>
        <message>
            <source>&amp;Quit</source>
            <translation>&amp;Beenden</translation>
        </message>
        <message>
            <source>Next step: Finish the set-up</source>
            <translation>Nächster Schritt: Einrichtung abschließen</translation>
        </message>
        <message>
            <source>Next step: Create a year</source>
            <translation>Nächster Schritt: Ein Jahr anlegen</translation>
        </message>
        <message>
            <source>Next step: Add a tab</source>
            <translation>Nächster Schritt: Eine Abrechnung anlegen</translation>
        </message>
        <message>
            <source>Next step: Add an entry</source>
            <translation>Nächster Schritt: Einen Posten erfassen</translation>
        </message>
    </context>
</TS>
