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
        <translation>Thank you for working with brevalo!

brevalo has been examined and tested by tax professionals, and we are glad to help whenever you have questions. Still, we cannot take any responsibility for your accounting, your VAT declarations, your taxable income, your tax declaration or any trouble with the tax office.

Please agree with your tax adviser on how to record your entries, which accounts to use and which file formats your adviser needs.

Please use brevalo only if you agree with this.

Your brevalo team</translation>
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
</context>
</TS>
