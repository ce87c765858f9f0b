// The period figures of a tab, its report, the VAT pre-return window with the
// booking of a declaration, and the hand-over to Winston.
#include "vat/vatcontroller.h"

#include "editing/amounttext.h"
#include "model/recordviews.h"
#include "platform/localization.h"

#include "platform/alerts.h"
#include "platform/fileio.h"
#include "platform/log.h"
#include "platform/mainloop.h"
#include "platform/paths.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/workspace.h"
#include "vat/periodfigures.h"
#include "vat/printpipeline.h"
#include "vat/tabreport.h"
#include "vat/voranmeldung.h"
#include "vat/winston.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

namespace selvano {

namespace {

// The alert texts.
const QString kErrorTitle = QStringLiteral("Error!");
// The alert texts double as lookup keys for loc(). Changing a wording here also changes its key,
// and without a localizer the text is shown exactly as written.
const QString kNoFirstEntry = QStringLiteral("You need to create at least one entry first.");
const QString kNoTab = QStringLiteral("You need to create a tab and at least one entry first.");
const QString kNoEntries = QStringLiteral("No entries available in this tab");
const QString kContinue = QStringLiteral("Fortfahren");
const QString kDatevTitle = QStringLiteral("IMPORTANT!");
const QString kDatevMessage = QStringLiteral("IF YOU MAKE USE OF DATEV YOU NEED TO KNOW WHAT YOU ARE DOING!");
const QString kDatevGoOn = QStringLiteral("OK, I know what I'm doing");
const QString kDatevDontShow = QStringLiteral("OK, please don't show again");
const QString kBookTitle = QStringLiteral("Mark VAT Declaration As Created");
const QString kBookMessage =
    QStringLiteral("Do you want to use the numbers brevalo has computed or do you want to enter your own?");
const QString kBookComputed = QStringLiteral("Use brevalo's Numbers");
const QString kBookOwn = QStringLiteral("Enter Own Numbers\u2026");
const QString kHintTitle = QStringLiteral("Hint!");
const QString kNonTaxableMessage = QStringLiteral(
    "Du hast 'Nicht steuerbare Ums\u00e4tze' verbucht - m\u00f6glicherweise bedeutet dies, dass du noch eine "
    "'Zusammenfassende Meldung' abgeben musst.\n\nMomentan geht dies zuverl\u00e4ssig nur \u00fcber die ELSTER. "
    "Mittels der Suchfunktion oder den eigenen Berichten k\u00f6nntest du diese Posten filtern und dir ausgeben "
    "lassen. Dazu k\u00f6nntest du das Kommentarfeld ben\u00fctzen.\n\nBitte denke daran.\nGeduld oder gar Humor "
    "z\u00e4hlt nicht zu deren St\u00e4rken.");
const QString kWinstonHintTitle = QStringLiteral("Hinweis!");
const QString kWinstonHintMessage = QStringLiteral(
    "Sofern Winston auf deinem Mac installiert ist - generiert Selvano jetzt direkt passend die n\u00f6tigen Daten "
    "und \u00f6ffnet Winston mit eben diesen fein s\u00e4uberlich im Ausgangskorb abgelegt und du kannst sie direkt "
    "in Winston weiter bearbeiten bzw. gleich versenden.\n\n"
    "Wenn du Winston regelm\u00e4\u00dfig nutzt, unterst\u00fctze bitte seinen Hersteller und entrichte die "
    "Geb\u00fchr f\u00fcr Winston auf dessen Webseite.\n\n"
    "Bitte bachte, dass du dazu deine ELSTER Nummer in den Selvano Einstellungen richtig angegeben haben musst und "
    "der Ausgangskorb in Winston aktiviert ist.");
const QString kWinstonLaunchFailed = QStringLiteral(
    "Winston konnte nicht erfolgreich ge\u00f6ffnet werden. Bitte sicherstellen, dass Winston ordentlich auf deinem "
    "Mac installiert und eingerichtet ist.");
// The folder is inserted after the lookup, so a translation has to keep the "%1".
const QString kWinstonNoOutbox = QStringLiteral(
    "The file for Winston could not be saved: Winston's outbox folder \"%1\" does not exist. Please make sure that "
    "Winston is installed and its outbox is switched on.");
const QString kWinstonWriteFailed = QStringLiteral("The file for Winston could not be saved.");
const QString kWinstonFileSaved = QStringLiteral("The file for Winston was saved here:");
const QString kWinstonHandedOver = QStringLiteral("Handed over to Winston");
// The message of an amount field whose text is no amount.
const char kInvalidAmountMessage[] = "The amount is not a number. Please enter a positive amount.";

// The payment fields show the selected tab's values, like a binding.
void loadTabPaymentFields(VoranmeldungState& st, const RecordPtr& tab)
{
    // Without a tab the amounts become 0 and both flags false. The balance field is left alone and
    // no change is announced: the caller has to call notifyChanged() or have a BusyDisplay do it.
    st.tabPayment = tab ? ThelistView(*tab).payment() : 0.0f;
    st.tabAdditionalPay = tab ? ThelistView(*tab).additionalPayment() : 0.0f;
    st.tabRepayment = tab ? ThelistView(*tab).rePayment() : 0.0f;
    st.tabFiled = tab && ThelistView(*tab).isFiled();
    st.tabSelected = tab != nullptr;
}

// Hides the window's content while figures are recomputed.
class BusyDisplay {
public:
    // The flag is set for the life of the object and announced at both ends. It is a plain flag
    // without a count, so a nested BusyDisplay would show the content again as soon as the inner
    // one ends.
    explicit BusyDisplay(VoranmeldungState& st) : m_st(st)
    {
        m_st.contentBusy = true;
        m_st.notifyChanged();
    }
    // As a destructor this also runs on an early return, so the content cannot stay hidden.
    ~BusyDisplay()
    {
        m_st.contentBusy = false;
        m_st.notifyChanged();
    }
    // A copy would clear the flag when it is destroyed, while the first object still counts as
    // busy.
    BusyDisplay(const BusyDisplay&) = delete;
    BusyDisplay& operator=(const BusyDisplay&) = delete;

private:
    VoranmeldungState& m_st;
};

// The seven figures of the hand-over file as the settings hold them.
PeriodFigures figuresFromSettings(const SettingsStore& settings)
{
    // These names must match the ones storePeriodFigures() writes. The values are whatever was
    // stored last, so updatePeriodFigures() has to run first for them to belong to the selected
    // tab.
    auto read = [&settings](const char* field) {
        return settings.get(settingkeys::periodFigure(QString::fromLatin1(field)));
    };
    PeriodFigures f;
    f.tax1Sum = read("tax1SumField");
    f.tax2Sum = read("tax2SumField");
    f.tax3Sum = read("tax3SumField");
    f.nichtSteuerbar = read("nichtSteuerbarField");
    f.steuerfreieUmsaetze = read("steuerfreieUmsaetzeField");
    f.abziehbareBetraegeSteuerAmount = read("abziehbareBetraegeSteuerAmountField");
    f.saldo = read("saldoField");
    return f;
}

} // namespace

// ---- Construction and helpers ---------------------------------------------------------

VatController::VatController(const Services& services, const SharedControllers& controllers, QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers)
{
}

VatController::~VatController() = default;

QString VatController::loc(const QString& k) const
{
    // Without a localizer the key itself is returned, which is readable because the keys are full
    // texts.
    return m_s.localizer ? m_s.localizer->text(k) : k;
}

// cancelButton is the index in the button list that Escape answers with. Callers compare the
// result with kAlertDefault for the first button and kAlertAlternate for the second.
int VatController::showAlert(const QString& title, const QString& message, const QStringList& buttons, int cancelButton)
{
    return runWarning(m_s.alerts, title, message, buttons, cancelButton);
}

void VatController::showError(const QString& message, const QString& button)
{
    showAlert(loc(kErrorTitle), message, {button});
}

// Null stands for a missing list controller as well as for an empty selection. A non-null result
// proves that the controller exists, which is why several methods below use it without another
// check.
RecordPtr VatController::selectedTab() const
{
    return m_ctl.listController ? m_ctl.listController->selectedObject() : nullptr;
}

// ---- State and environment ------------------------------------------------------------

VoranmeldungState& VatController::voranmeldung() const
{
    // The state is created on first use and its connections are made in the same step, so they
    // exist once however often this method is called.
    if (!m_voranmeldung) {
        m_voranmeldung = std::make_shared<VoranmeldungState>();
        if (ArrayController* tabs = m_ctl.listController) {
            VoranmeldungState* st = m_voranmeldung.get();
            loadTabPaymentFields(*st, tabs->selectedObject());
            // The state is the context object of the connection. Qt drops the connection when the
            // state is destroyed, so the captured pointer is not used after that.
            QObject::connect(tabs, &ArrayController::selectionChanged, st, [st, tabs] {
                loadTabPaymentFields(*st, tabs->selectedObject());
                st->notifyChanged();
            });
            // The filed mark follows the tab, whoever changes it.
            QObject::connect(tabs, &ArrayController::objectChanged, st, [st, tabs](qsizetype index) {
                // The index is a position in the arranged list. A change to a tab other than the
                // selected one is ignored, because the state mirrors the selection.
                const RecordPtr tab = tabs->selectedObject();
                if (!tab || tabs->arrangedObjectAt(index) != tab)
                    return;
                const bool filed = ThelistView(*tab).isFiled();
                // Notifies on a real difference only. setTabFiled() updates the state before it
                // reports the change, so its own report finds nothing new here.
                if (filed != st->tabFiled) {
                    st->tabFiled = filed;
                    st->notifyChanged();
                }
            });
        }
    }
    return *m_voranmeldung;
}

PrintEnvironment VatController::printEnvironment() const
{
    return printEnvironmentFor(m_s);
}

// ---- Period figures and the tab report -----------------------------------------------

void VatController::updatePeriodFigures()
{
    VoranmeldungState& st = voranmeldung();
    const RecordPtr tab = selectedTab();
    // The tab's own entries, all of them, whatever the entry list shows.
    st.figures = computePeriodFigures(tab ? ThelistView(*tab).entries() : RecordList());
    // The figures are also written to the settings, where figuresFromSettings() picks them up for
    // the hand-over file. Without a tab they come from an empty list and replace those of the tab
    // before.
    if (SettingsStore* settings = m_s.settings)
        storePeriodFigures(st.figures, [settings](const QString& key, const Value& v) { settings->setValue(key, v); });
    st.notifyChanged();
}

// Refreshes the figures and then produces the report files for the selected tab. It shows nothing
// to the user, and callers use it as one step of a larger recalculation.
void VatController::infoWindowVoid()
{
    // Comes before the tab check, so that the figures are renewed even when there is nothing to
    // report on.
    updatePeriodFigures();
    const RecordPtr tab = selectedTab();
    if (!tab)
        return;
    const RecordPtr year = m_ctl.yearController ? m_ctl.yearController->selectedObject() : nullptr;
    SettingsStore* settings = m_s.settings;
    TabReportInput input;
    input.tab = tab;
    input.yearText = year ? YearView(*year).yearText() : QString();
    // This list feeds the printed entry list and follows the user's filter. The figures passed
    // next come from all entries of the tab, so with a filter active the printed rows need not add
    // up to the turnover shown.
    input.presentedEntries = m_ctl.itemsController ? m_ctl.itemsController->arrangedObjects() : ThelistView(*tab).entries();
    input.figures = voranmeldung().figures;
    input.letterhead = m_tabLetterhead;
    input.setting = [settings](const QString& key) { return settings ? settings->value(key) : Value(); };
    input.locale = QLocale();
    const Status produced = produceTabReport(buildTabReport(input), printEnvironment());
    // A failure goes to the log alone, and the calling method carries on as if the report had been
    // made.
    if (!produced && m_s.log)
        m_s.log->line(QStringLiteral("Tab report: ") + produced.error);
}

void VatController::printJournal()
{
    // The fallback panel lives in this scope, so the reference below stays valid for the whole
    // print call. A panel set in m_printPanel takes precedence.
    DialogPrintPanel dialog;
    PrintPanel& panel = m_printPanel ? *m_printPanel : static_cast<PrintPanel&>(dialog);
    ModalGuard modal(m_s.scheduler);
    // The namespace has to be spelled out: inside the class the plain name finds this member
    // function, which takes no arguments.
    selvano::printJournal(printEnvironment(), panel);
}

// ---- The VAT pre-return window -----------------------------------------------------------

void VatController::openVoranmeldungsWindow()
{
    SettingsStore* settings = m_s.settings;
    // Missing settings are treated like first steps not yet done. The checks run from general to
    // specific: setup, then a tab, then its entries.
    if (!settings || !settings->get(settingkeys::firstStepsDone)) {
        showError(loc(kNoFirstEntry), loc(QStringLiteral("OK")));
        return;
    }
    const RecordPtr tab = selectedTab();
    if (!tab) {
        showError(loc(kNoTab), loc(QStringLiteral("OK")));
        return;
    }
    if (ThelistView(*tab).entries().isEmpty()) {
        const int answer = showAlert(loc(kErrorTitle), loc(kNoEntries),
                                     {loc(QStringLiteral("Cancel")), loc(kContinue)}, 0);
        // An empty tab is a question rather than an error. Cancel has index 0 and is what Escape
        // gives, so going on takes a deliberate click.
        if (answer != kAlertAlternate)
            return;
    }

    VoranmeldungState& st = voranmeldung();
    const bool open = hasOpenItems(ThelistView(*tab).entries());
    st.openImage = QString::fromLatin1(open ? kOpenItemsImage : kNoOpenItemsImage);
    st.openColor = openItemsColor(open);
    settings->set(settingkeys::selectedVoranmeldungPane, 0);
    // Has to precede calculateTabVoid(), which computes the balance from these fields and writes
    // it into the tab. With fields left over from another tab it would store a wrong balance.
    loadTabPaymentFields(st, tab);
    {
        // The inner block ends the busy phase before the help drawer opens. The window is shown
        // while its content is still hidden, so old figures do not flash up.
        BusyDisplay busy(st);
        st.show();
        // The balance is stored in the tab first, because the report made by infoWindowVoid()
        // reads it from there.
        calculateTabVoid();
        infoWindowVoid();
    }
    if (settings->get(settingkeys::alwaysShowVoranmeldungHelpDrawer)) {
        st.helpDrawerOpen = true;
        st.notifyChanged();
    }
}

void VatController::changeAlLCalculates()
{
    SettingsStore* settings = m_s.settings;
    if (settings && settings->get(settingkeys::selectedTabExport) == kDatevExportKind &&
        !settings->get(settingkeys::dontShowDatevTaxesHint)) {
        const int answer = showAlert(loc(kDatevTitle), loc(kDatevMessage),
                                     {loc(kDatevGoOn), loc(kDatevDontShow)}, 0); // Escape keeps the hint
        // The second button both goes on and silences the hint for good. The calculation below
        // runs whichever button was chosen.
        if (answer == kAlertAlternate)
            settings->set(settingkeys::dontShowDatevTaxesHint, true);
    }
    // Starts after the alert, so the content stays visible while the user is reading it.
    BusyDisplay busy(voranmeldung());
    calculateTabVoid();
    infoWindowVoid();
}

void VatController::calculateTab()
{
    calculateTabVoid();
}

// Takes the three amounts from the window state, not from the tab, and writes the resulting
// balance to both. The fields must therefore match the selected tab before this is called. Without
// a tab just the window's balance changes.
void VatController::calculateTabVoid()
{
    VoranmeldungState& st = voranmeldung();
    const float balance = tabBalance(st.tabPayment, st.tabAdditionalPay, st.tabRepayment);
    st.tabBalance = balance;
    if (const RecordPtr tab = selectedTab()) {
        ThelistEdit(*tab).setBalance(balance);
        m_ctl.listController->objectDidChange(tab);
    }
    st.notifyChanged();
}

// Writes one amount to the window state and to the tab, so that the two do not drift apart. The
// balance is not recomputed here; it keeps its old value until calculateTab() or another
// recalculation runs.
void VatController::setTabPaymentField(TabPaymentField field, float value)
{
    VoranmeldungState& st = voranmeldung();
    switch (field) {
    case TabPaymentField::Payment: st.tabPayment = value; break;
    case TabPaymentField::AdditionalPayment: st.tabAdditionalPay = value; break;
    case TabPaymentField::RePayment: st.tabRepayment = value; break;
    }
    if (const RecordPtr tab = selectedTab()) {
        ThelistEdit edit(*tab);
        switch (field) {
        case TabPaymentField::Payment: edit.setPayment(value); break;
        case TabPaymentField::AdditionalPayment: edit.setAdditionalPayment(value); break;
        case TabPaymentField::RePayment: edit.setRePayment(value); break;
        }
        m_ctl.listController->objectDidChange(tab);
    }
    st.notifyChanged();
}

void VatController::setTabFiled(bool filed)
{
    const RecordPtr tab = selectedTab();
    if (!tab) {
        if (m_s.alerts)
            m_s.alerts->beep();
        // Nothing has changed in the state, but the control the user clicked may already show the
        // new mark. The notification makes it draw the stored value again.
        voranmeldung().notifyChanged();
        return;
    }
    VoranmeldungState& st = voranmeldung();
    st.tabFiled = filed;
    // An unchanged mark is not written, so the tab is not reported as changed without need.
    if (ThelistView(*tab).isFiled() != filed) {
        ThelistEdit(*tab).setFiled(filed);
        m_ctl.listController->objectDidChange(tab);
    }
    st.notifyChanged();
}

// Checks typed text before it reaches setTabPaymentField(). Blank text counts as 0, so clearing a
// field stores 0 in the tab. Text that is no amount leaves tab and state untouched and returns
// false.
bool VatController::setTabPaymentFieldText(TabPaymentField field, const QString& text)
{
    float value = 0.0f;
    if (!text.trimmed().isEmpty()) {
        const std::optional<float> amount = parseAmountText(text, amountLocale());
        if (!amount) {
            showError(loc(QString::fromLatin1(kInvalidAmountMessage)), loc(QStringLiteral("OK")));
            voranmeldung().notifyChanged(); // the field shows the tab's value again
            return false;
        }
        value = *amount;
    }
    setTabPaymentField(field, value);
    return true;
}

// Renews balance and report and then hands the printing to the scheduler. Without a scheduler the
// report is still produced but no print dialog follows.
void VatController::printAbrechnung()
{
    if (!m_ctl.listController || !m_ctl.listController->selectedObject()) {
        showError(loc(kNoTab), loc(QStringLiteral("OK")));
        return;
    }
    // The setting is not put back afterwards, so later reports contain the entry list too.
    if (m_s.settings)
        m_s.settings->set(settingkeys::exportPrintWithList, true);
    VoranmeldungState& st = voranmeldung();
    st.printBusy = true;
    st.notifyChanged();
    calculateTabVoid();
    infoWindowVoid();
    if (m_s.scheduler) {
        // The guarded pointer becomes null if the controller is destroyed before the scheduled
        // call runs, which then does nothing.
        QPointer<VatController> self(this);
        m_s.scheduler->performAfterDelay(0.0, [self] {
            if (self)
                self->printJournal();
        });
    }
    st.printBusy = false;
    st.notifyChanged();
}

// Dates the tab and, on request, books the computed figures into it. The busy display spans the
// whole method, so the window's content stays hidden behind the question.
void VatController::meldungBuchen()
{
    const RecordPtr tab = selectedTab();
    if (!tab) {
        showError(loc(kNoTab), loc(QStringLiteral("OK")));
        return;
    }
    VoranmeldungState& st = voranmeldung();
    BusyDisplay busy(st);
    // Brings st.figures up to date before the question, so the booking below uses the figures of
    // this tab.
    infoWindowVoid();
    const int answer =
        // Both answers date the tab: neither leaves it as it was, so Escape does not answer.
        showAlert(loc(kBookTitle), loc(kBookMessage), {loc(kBookComputed), loc(kBookOwn)}, kNoCancelButton);
    ThelistEdit(*tab).setDate(Value::now());
    if (answer == kAlertDefault) {
        // Each booked amount goes to the window's booking fields and to the tab. The additional
        // payment is not part of a booking and keeps its value.
        const DeclarationBooking booking = bookingFromFigures(st.figures);
        st.erstattungBuchung = booking.rePayment;
        ThelistEdit(*tab).setRePayment(booking.rePayment);
        st.zahlungBuchung = booking.payment;
        ThelistEdit(*tab).setPayment(booking.payment);
        st.saldoBuchung = booking.balance;
        ThelistEdit(*tab).setBalance(booking.balance);
        // The payment fields follow the tab; the tab balance field keeps its figure.
        loadTabPaymentFields(st, tab);
    } else {
        // Zeroes the booking fields in the window alone. The payments already stored in the tab
        // remain, apart from the new date.
        st.erstattungBuchung = 0.0f;
        st.zahlungBuchung = 0.0f;
        st.saldoBuchung = 0.0f;
    }
    if (m_ctl.listController)
        m_ctl.listController->objectDidChange(tab);
    if (needsNonTaxableHint(st.figures) && m_s.scheduler) {
        QPointer<VatController> self(this);
        // The delay lets this method return and its busy display end, so the content is visible
        // again when the hint appears.
        m_s.scheduler->performAfterDelay(0.6, [self] {
            if (self)
                self->nichtSteuerbarAlert();
        });
    }
}

void VatController::nichtSteuerbarAlert()
{
    showAlert(loc(kHintTitle), loc(kNonTaxableMessage), {QStringLiteral("OK")});
}

// ---- Winston ---------------------------------------------------------------------------

void VatController::doTheWinston()
{
    const RecordPtr tab = selectedTab();
    SettingsStore* settings = m_s.settings;
    // Missing settings are reported with the same text as a missing tab, because neither case can
    // supply the figures.
    if (!tab || !settings) {
        showError(loc(kNoTab), loc(QStringLiteral("OK")));
        return;
    }
    // The figures of this tab, never those of a tab computed earlier.
    updatePeriodFigures();
    const VoranmeldungState& st = voranmeldung();

    const QString company = settings->get(settingkeys::company);
    const QString taxNumber = settings->get(settingkeys::taxNumber);
    const QString elsterNumber = settings->get(settingkeys::elsterNumber);
    const RecordPtr year = m_ctl.yearController ? m_ctl.yearController->selectedObject() : nullptr;
    const QString yearText = year ? YearView(*year).yearText() : QString();
    const QString title = ThelistView(*tab).title();

    // The clipboard: the figures as the window shows them (form lines 81, 86, 35, 45, 66, 83).
    const WinstonClipboardFigures shown = {st.figureText(1), st.figureText(2), st.figureText(3),
                                           st.figureText(7), st.figureText(9), st.figureText(10)};
    // The clipboard is filled before the file is attempted, so the figures can be pasted even when
    // the outbox is missing.
    if (m_s.clipboard)
        m_s.clipboard->setText(winstonClipboardText(company, taxNumber, yearText, title, shown));

    // The file in Winston's outbox; the folder is Winston's to make.
    const QString code = winstonPeriodCode(title);
    // The parts of this path are joined without adding a separator, and so is the file name below.
    // The folder text and the outbox name therefore have to bring their own.
    const QString outbox = m_s.paths ? m_s.paths->applicationSupportFolder(QString::fromLatin1(kWinstonSupportName)) +
                                           QString::fromLatin1(kWinstonOutboxName)
                                     : QString();
    const QString path = outbox + winstonFileName(code, yearText);
    // The file takes its figures from the settings, while the clipboard takes them from the window
    // state. Both are current because updatePeriodFigures() ran above.
    const QString xml = winstonXml(elsterNumber, yearText, code, figuresFromSettings(*settings));
    // Remembers whether a file exists. The messages further down depend on it, since a failed
    // write does not end the method.
    bool written = false;
    // The empty text, which arises without a path provider, is tested before the folder lookup. A
    // missing folder is reported and not created.
    if (outbox.isEmpty() || !QFileInfo(outbox).isDir()) {
        showError(loc(kWinstonNoOutbox).arg(outbox), QStringLiteral("OK"));
    } else if (const Status st = writeFileAtomically(path, winstonFileBytes(xml)); !st) {
        showError(loc(kWinstonWriteFailed) + QStringLiteral("\n\n") + st.error, QStringLiteral("OK"));
    } else {
        written = true;
    }

    // Shown once, after the file was attempted and before Winston starts. The setting is stored
    // after the alert closes, so an interrupted first run shows the hint again.
    if (!settings->get(settingkeys::winstonHintShown)) {
        showAlert(loc(kWinstonHintTitle), loc(kWinstonHintMessage), {QStringLiteral("OK")});
        settings->set(settingkeys::winstonHintShown, true);
    }

    // A written file is where the user can pick it up by hand, whether Winston starts or not.
    const QString whereText = written ? loc(kWinstonFileSaved) + QStringLiteral("\n") + QDir::toNativeSeparators(path)
                                      : QString();
    // The launch is tried even when no file was written. A missing workspace counts as a failed
    // launch, and the message then adds the file's location if there is one.
    if (!m_s.workspace || !m_s.workspace->launchApplication(QString::fromLatin1(kWinstonApplicationId))) {
        showError(loc(kWinstonLaunchFailed) + (written ? QStringLiteral("\n\n") + whereText : QString()),
                  QStringLiteral("OK"));
    } else if (written) {
        // Built by hand because showAlert() gives a warning, whereas this is good news. If Winston
        // starts but no file was written, nothing more is shown, as the error has already
        // appeared.
        Alert a;
        a.style = Alert::Style::Informational;
        a.title = loc(kWinstonHandedOver);
        a.message = whereText;
        a.buttons = {QStringLiteral("OK")};
        if (m_s.alerts)
            m_s.alerts->runModal(a);
    }
}

void VatController::winstonWebseite()
{
    if (m_s.workspace)
        m_s.workspace->openUrl(QUrl(QString::fromLatin1(kWinstonWebPage)));
}

void VatController::elsterNummer()
{
    if (m_s.workspace)
        m_s.workspace->openUrl(QUrl(QString::fromLatin1(kTaxNumberArticle)));
}

} // namespace selvano
