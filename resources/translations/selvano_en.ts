<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <!-- English texts, only for keys that are not already the English text
     (German keys and short-name keys). See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Warnung!</source>
            <translation>Warning!</translation>
        </message>
        <message>
            <source>DisclaimerMessage</source>
            <translation>Thank you for working with Selvano!

Selvano has been examined and tested by tax professionals, and we are glad to help whenever you have questions. Still, we cannot take any responsibility for your accounting, your VAT declarations, your taxable income, your tax declaration or any trouble with the tax office.

Please agree with your tax adviser on how to record your entries, which accounts to use and which file formats your adviser needs.

Please use Selvano only if you agree with this.

Your Selvano team</translation>
        </message>
        <!-- VAT pre-return window, booking and the Winston hand-over -->
        <message>
            <source>Fortfahren</source>
            <translation>Continue</translation>
        </message>
        <message>
            <source>Hinweis!</source>
            <translation>Note!</translation>
        </message>
        <message>
            <source>Du hast 'Nicht steuerbare Umsätze' verbucht - möglicherweise bedeutet dies, dass du noch eine 'Zusammenfassende Meldung' abgeben musst.

Momentan geht dies zuverlässig nur über die ELSTER. Mittels der Suchfunktion oder den eigenen Berichten könntest du diese Posten filtern und dir ausgeben lassen. Dazu könntest du das Kommentarfeld benützen.

Bitte denke daran.
Geduld oder gar Humor zählt nicht zu deren Stärken.</source>
            <translation>You have booked 'turnover not taxable' - this may mean that you also have to file a 'recapitulative statement' (Zusammenfassende Meldung).

At the moment this works reliably only through ELSTER. With the search or your own reports you can filter these entries and print them; the comment field can help with that.

Please keep it in mind.
Patience or even humour are not among the tax office's strengths.</translation>
        </message>
        <message>
            <source>Sofern Winston auf deinem Mac installiert ist - generiert Selvano jetzt direkt passend die nötigen Daten und öffnet Winston mit eben diesen fein säuberlich im Ausgangskorb abgelegt und du kannst sie direkt in Winston weiter bearbeiten bzw. gleich versenden.

Wenn du Winston regelmäßig nutzt, unterstütze bitte seinen Hersteller und entrichte die Gebühr für Winston auf dessen Webseite.

Bitte bachte, dass du dazu deine ELSTER Nummer in den Selvano Einstellungen richtig angegeben haben musst und der Ausgangskorb in Winston aktiviert ist.</source>
            <translation>If Winston is installed on your computer, Selvano now creates the data Winston needs, puts it neatly into Winston's outbox and opens Winston, so you can go on working on it there or send it right away.

If you use Winston regularly, please support its maker and pay the fee for Winston on the maker's web site.

Please note that your ELSTER number must be entered correctly in Selvano's preferences and that Winston's outbox must be switched on.</translation>
        </message>
        <message>
            <source>Winston konnte nicht erfolgreich geöffnet werden. Bitte sicherstellen, dass Winston ordentlich auf deinem Mac installiert und eingerichtet ist.</source>
            <translation>Winston could not be opened. Please make sure that Winston is properly installed and set up.</translation>
        </message>
        <message>
            <source>VoranmeldungHelp</source>
            <translation>The figures of the selected tab for its VAT pre-return. Recompute after changing entries.

Booking records the declaration in the tab: the payment (the VAT at the three rates), the repayment (the deductible input VAT), the balance and today's date.

The hand-over to Winston puts the figures on the clipboard, writes them into Winston's outbox and starts Winston. The command that starts Winston is the setting "winstonCommand".</translation>
        </message>
        <message>
            <source>Neue Abrechnung</source>
            <translation>New Tab</translation>
        </message>
        <message>
            <source>Neues Jahr</source>
            <translation>New Year</translation>
        </message>
        <message>
            <source>Neuer Posten</source>
            <translation>New Entry</translation>
        </message>
        <message>
            <source>Posten löschen</source>
            <translation>Delete Entry</translation>
        </message>
        <message>
            <source>Rechner</source>
            <translation>Calculator</translation>
        </message>
        <message>
            <source>Drucken</source>
            <translation>Print</translation>
        </message>
        <message>
            <source>Exportieren</source>
            <translation>Export</translation>
        </message>
        <message>
            <source>Berichte</source>
            <translation>Reports</translation>
        </message>
        <message>
            <source>Suche</source>
            <translation>Search</translation>
        </message>
        <message>
            <source>Voranmeldung</source>
            <translation>VAT Return</translation>
        </message>
        <message>
            <source>Kassenbuch</source>
            <translation>Cash Book</translation>
        </message>
        <message>
            <source>Übersicht</source>
            <translation>Overview</translation>
        </message>
        <message>
            <source>Hier klicken um einen neuen Abrechnungszeitraum anzulegen</source>
            <translation>Click here to create a new accounting period</translation>
        </message>
        <message>
            <source>Hier klicken um einen neues Jahr anzulegen</source>
            <translation>Click here to create a new year</translation>
        </message>
        <message>
            <source>Hier klicken um einen neuen Posten anzulegen</source>
            <translation>Click here to create a new entry</translation>
        </message>
        <message>
            <source>Hier klicken um ausgewählten Posten zu löschen</source>
            <translation>Click here to delete the selected entry</translation>
        </message>
        <message>
            <source>Hier klicken um den Taschnrechner zu öffnen</source>
            <translation>Click here to open the calculator</translation>
        </message>
        <message>
            <source>Hier klicken um Übersicht Abrechnungszeitraum zu drucken</source>
            <translation>Click here to print the overview of the accounting period</translation>
        </message>
        <message>
            <source>Hier klicken um Übersicht Abrechnungszeitraum zu exportieren</source>
            <translation>Click here to export the overview of the accounting period</translation>
        </message>
        <message>
            <source>Hier klicken um Berichte zu erstellen, drucken und exportieren</source>
            <translation>Click here to create, print and export reports</translation>
        </message>
        <message>
            <source>Hier klicken um nach Posten zu suchen</source>
            <translation>Click here to search for entries</translation>
        </message>
        <message>
            <source>Hier klicken um Voranmeldung vorzubereiten und zu verwalten</source>
            <translation>Click here to prepare and manage the VAT pre-return</translation>
        </message>
        <message>
            <source>Hier klicken um das Kassenbuch einzusehen und auszudrucken</source>
            <translation>Click here to view and print the cash book</translation>
        </message>
        <message>
            <source>Hier klicken um die Jahresübersicht einzusehen</source>
            <translation>Click here to view the year overview</translation>
        </message>
        <message>
            <source>WelcomeText</source>
            <translation>Selvano keeps the cash-basis accounts of your business: income and expenses with their VAT, sorted into years and tabs (accounting periods), with VAT pre-returns, reports and exports.

New to Selvano? The set-up assistant shows you what to check before your first entry.</translation>
        </message>
        <message>
            <source>AssistantText</source>
            <translation>Three things to check before you start:

1. Your company: its name, tax number and currency, in Preferences under Clients.
2. Your VAT rates: the three rates and their titles, in Preferences under Taxes.
3. Your first entries: create a year, then a tab for the period, then add your entries.

Click Finish when you are done. From then on Selvano also accepts the invoices that GrandTotal and Bill hand over.</translation>
        </message>
        <message>
            <source>FirstPanelText</source>
            <translation>Selvano keeps your bookkeeping in three levels:

• Years: one for each business year.
• Tabs: the accounting periods of a year, such as a month or a quarter.
• Entries: each income or expense with its amount, VAT rate, account and category.

Start with New Year, then New Tab, then New Entry in the toolbar. The guide at the top of the main window shows the next step.</translation>
        </message>
        <message>
            <source>AssiPanelText</source>
            <translation>The set-up assistant in the welcome window (Help &gt; Welcome) walks you through the settings to check before your first entry. Invoices handed over by GrandTotal and Bill are accepted once the assistant is finished.</translation>
        </message>
        <message>
            <source>AccountPanelText</source>
            <translation>Every entry is booked to an account of the client's chart of accounts and can carry a category. Accounts and categories are kept in Preferences; a new client starts with a standard chart of accounts.</translation>
        </message>
        <message>
            <source>EntryPanelText</source>
            <translation>An entry is an income or an expense of the selected tab. Enter its gross amount and choose one of the three VAT rates: Selvano works out the VAT contained in it and the net amount.</translation>
        </message>
        <message>
            <source>TaxesHelpText</source>
            <translation>Selvano offers three VAT rates for your entries. Give each rate in percent and a title that tells them apart, for example "Standard VAT" 19 and "Reduced VAT" 7.

New rates apply to the entries you calculate from now on; entries already calculated keep their amounts.</translation>
        </message>
        <message>
            <source>HelpWindowText</source>
            <translation>&lt;h2&gt;Working with Selvano&lt;/h2&gt;&lt;p&gt;The main window shows the years of the current client at the top left, the tabs (accounting periods) of the selected year below them and the entries of the selected tab on the right. The field Sum shows the balance of the tab: green from zero up, red below zero.&lt;/p&gt;&lt;h3&gt;The toolbar&lt;/h3&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;New Year&lt;/b&gt; and &lt;b&gt;New Tab&lt;/b&gt;: a year for the current client, a tab for the selected year.&lt;/li&gt;&lt;li&gt;&lt;b&gt;New Entry&lt;/b&gt; and &lt;b&gt;Delete Entry&lt;/b&gt;: an income or expense of the selected tab.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Search&lt;/b&gt;: finds entries in every year.&lt;/li&gt;&lt;li&gt;&lt;b&gt;VAT Return&lt;/b&gt;: the figures of the selected tab for the VAT pre-return.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Overview&lt;/b&gt;, &lt;b&gt;Cash Book&lt;/b&gt; and &lt;b&gt;Reports&lt;/b&gt;: the months of the year at a glance, the cash book and the annual reports.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Calculator&lt;/b&gt;: the desktop's calculator.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Print and export the selected tab from the File menu. To arrange the toolbar, right-click it or choose View &amp;gt; Customize Toolbar.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>DocumentationText</source>
            <translation>&lt;h2&gt;Selvano Documentation&lt;/h2&gt;&lt;h3&gt;Years, tabs and entries&lt;/h3&gt;&lt;p&gt;Each client has its years; each year has its tabs, the accounting periods such as months or quarters; each tab holds the entries of its period. An entry is an income or an expense with its date, amount, VAT rate, account and category.&lt;/p&gt;&lt;h3&gt;VAT&lt;/h3&gt;&lt;p&gt;Every entry carries one of three VAT rates, set in Preferences under Taxes. Selvano works out the VAT contained in the gross amount you enter. The VAT pre-return adds up the figures of a tab.&lt;/p&gt;&lt;h3&gt;Your data&lt;/h3&gt;&lt;p&gt;Selvano saves your data every 30 seconds and when you quit. Years, tabs, clients and charts of accounts can also be exported to archive files and imported again.&lt;/p&gt;&lt;h3&gt;Invoices from other programs&lt;/h3&gt;&lt;p&gt;Once the set-up assistant is finished, Selvano accepts the invoices that GrandTotal and Bill hand over and imports them into the selected tab.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>ItemHelpText</source>
            <translation>How to record an entry:

1. Choose expense or income.
2. Type the gross amount as it stands on the receipt.
3. Tick VAT and choose the rate when the amount contains VAT.
4. Type a description.

When you save, Selvano computes the VAT, the net and the gross amount. “Save and Next” starts the next entry right away.</translation>
        </message>
    </context>
</TS>
