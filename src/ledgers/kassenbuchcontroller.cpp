/*
 * Copies entries, books deposits and starts new cash books through three sheets, with m_sheet
 * saying which one is open. An opening command checks what it needs, puts the starting values into
 * the settings and then sets the state. The confirming command reads those settings back, works
 * out the balance after the new line and hands line and balance to CashBookLines. Confirming and
 * cancelling act on the state only while their own sheet is open, so a late call cannot close
 * another sheet. Missing selections beep, while refusals of substance show an alert.
 */
#include "ledgers/kassenbuchcontroller.h"

#include "editing/amounttext.h"
#include "ledgers/cashbook.h"
#include "ledgers/ledgeroutput.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <cmath>

namespace selvano {

namespace {

QString key(const char* k) { return QString::fromLatin1(k); }

// These texts are also the lookup keys that ledgerText() hands to the localizer, so rewording one
// here changes the key its translation is found under.
const char* const kErrorTitle = "Error!";
const char* const kWatchOut = "Watch Out!";
const char* const kNoCashBookForCopy = "In order to copy an entry into the ledger, you first have to open a year.";
const char* const kNoCashBookForDeposit = "In order to deposit cash, you first have to create a year.";
const char* const kAlreadyCopied = "Entry was already copied into the ledger. Do you really want to do that again?";
const char* const kNegativeBalance = "This transaction is not possible. A ledger cannot have a negative balance.";
const char* const kDepositRefused = "Please enter the deposit as an amount.";
const char* const kCarryOverRefused = "Please enter the carry-over as an amount of zero or more.";

const QString kReceiptImage = QStringLiteral("miniItemGreen");
const QString kPaymentImage = QStringLiteral("miniItemRed");

} // namespace

KassenbuchController::KassenbuchController(const Services& services, const SharedControllers& controllers,
                                           QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers), m_locale(QLocale())
{
    m_lines = new CashBookLines(services, controllers.cashBookController, controllers.cashBookItemsController, this);
    m_output = new CashBookOutput(services, controllers.cashBookController, this);
}

KassenbuchController::~KassenbuchController() = default;

void KassenbuchController::setLocale(const QLocale& locale)
{
    // Typed amounts, the written balance and the CSV file should follow one locale, so it is
    // handed on to both features at once.
    m_locale = locale;
    m_lines->setLocale(locale);
    m_output->setLocale(locale);
}

void KassenbuchController::showError(const char* message)
{
    // The one button of the refusals is shown as it stands.
    ledgerAlert(m_s, key(kErrorTitle), QString::fromUtf8(message), {QStringLiteral("OK")});
}

RecordPtr KassenbuchController::selectedEntry() const
{
    // Null without an entry list as well as without a selection; callers test the result before
    // they use it.
    return m_ctl.itemsController ? m_ctl.itemsController->selectedObject() : nullptr;
}

void KassenbuchController::setSheet(Sheet sheet)
{
    // The state changes before the signal goes out, so a slot that asks openSheet() gets the new
    // sheet.
    m_sheet = sheet;
    emit sheetChanged();
}

Value KassenbuchController::sheetValue(const ValueSetting& k) const
{
    // Without a settings service reads give an empty Value and writes are dropped; the callers
    // need no check of their own.
    return m_s.settings ? m_s.settings->get(k) : Value();
}

void KassenbuchController::setSheetValue(const ValueSetting& k, const Value& value)
{
    if (m_s.settings)
        m_s.settings->set(k, value);
}

std::optional<float> KassenbuchController::typedAmount(const ValueSetting& k) const
{
    // A setting may hold the text of a field or a plain number. Text is read in the current
    // locale, a number is taken only when finite, so NaN cannot get into a balance, and anything
    // else is no amount.
    const Value v = sheetValue(k);
    if (v.isString())
        return parseAmountText(v.toString(), m_locale);
    if (v.isNumber() && std::isfinite(v.toDouble()))
        return v.toFloat();
    return std::nullopt;
}

std::optional<float> KassenbuchController::depositAmount() const
{
    // A value that was never set counts as 0, and one stored as a number skips the sign handling
    // below.
    const Value v = sheetValue(settingkeys::depositAmount);
    if (!v.isString())
        return v.isNull() ? std::optional<float>(0.0f) : typedAmount(settingkeys::depositAmount);
    QString text = v.toString().trimmed();
    if (text.isEmpty())
        return 0.0f;
    // A minus sign in front (also the typographic one) takes the amount out.
    const bool out = text.front() == QLatin1Char('-') || text.front() == QChar(0x2212);
    // The sign is taken off here and the rest parsed without it: "-12" becomes "12", is read as 12
    // and returned as -12. A second sign, as in "--5" or "-+5", is refused, as is a minus with
    // nothing behind it.
    if (out) {
        text = text.mid(1).trimmed();
        if (text.isEmpty() || text.front() == QLatin1Char('-') || text.front() == QLatin1Char('+'))
            return std::nullopt;
    }
    const std::optional<float> amount = parseAmountText(text, m_locale);
    if (!amount)
        return std::nullopt;
    // The test for zero keeps "-0" from turning into a negative zero.
    return out && *amount != 0.0f ? -*amount : *amount;
}

// ---- The window ------------------------------------------------------------------------

void KassenbuchController::openKassenbuch()
{
    emit kassenbuchWindowRaised();
}

QStringList KassenbuchController::yearTitles() const
{
    QStringList titles;
    if (m_ctl.yearController)
        for (const RecordPtr& year : m_ctl.yearController->arrangedObjects())
            titles << YearView(*year).yearText();
    return titles;
}

void KassenbuchController::chooseYear(const QString& title)
{
    // The title is stored unchecked; closeAddCashBook() compares it with the years before a book
    // is made.
    m_chosenYear = title;
    emit sheetChanged();
}

// ---- Copying an entry ------------------------------------------------------------------

void KassenbuchController::openAddCashBookItem()
{
    if (m_sheet != Sheet::None)
        return;
    // Having no cash book at all gets an explanation; books without a selected one fall through to
    // the beep below.
    if (!m_ctl.cashBookController || m_ctl.cashBookController->arrangedCount() == 0) {
        showError(kNoCashBookForCopy);
        return;
    }
    const RecordPtr entry = selectedEntry();
    if (!entry || !m_lines->selectedCashBook()) {
        if (m_s.alerts)
            m_s.alerts->beep();
        return;
    }
    // The question comes up only for an entry already copied. Cancel is its default answer, and
    // without an alert service it counts as cancelled, so no second copy is made unasked.
    if (cashbook::isCopied(*entry) &&
        !ledgerConfirmCancelDefault(m_s, key(kWatchOut), QString::fromUtf8(kAlreadyCopied), QStringLiteral("Copy\u2026")))
        return;
    checkPossibillity();
}

bool KassenbuchController::checkPossibillity()
{
    // Both selections are read afresh because this method is public and may be called without
    // openAddCashBookItem().
    const RecordPtr entry = selectedEntry();
    const RecordPtr book = m_lines->selectedCashBook();
    if (!entry || !book) {
        if (m_s.alerts)
            m_s.alerts->beep();
        return false;
    }
    // Kind 1 is booked as a payment and is the only kind checked against the balance: a book
    // holding 50 refuses an expense of 60. Other kinds are booked as receipts.
    if (ItemView(*entry).kind() == 1 &&
        !cashbook::expenseAllowed(CashbookView(*book).balance(), ItemView(*entry).enteredAmount())) {
        showError(kNegativeBalance);
        return false;
    }
    // The sheet stays tied to this entry and book even if the selection moves on while it is open.
    // The references are weak, so an open sheet does not keep a removed record alive.
    m_copyEntry = entry;
    m_copyCashBook = book;
    const ItemView view(*entry);
    // Each entry window callback is tested separately, so one that is not set falls back to the
    // record's own value.
    setSheetValue(settingkeys::cashBookCopyTitle,
                  Value::string(m_entryFields.title ? m_entryFields.title() : view.title()));
    setSheetValue(settingkeys::cashBookCopyVoucher,
                  Value::string(m_entryFields.voucher ? m_entryFields.voucher() : view.receipt()));
    // Comes last because it emits sheetChanged(), and a view that fills its fields then must find
    // the two settings in place.
    setSheet(Sheet::CopyItem);
    return true;
}

bool KassenbuchController::addCashBookItem()
{
    if (m_sheet != Sheet::CopyItem)
        return false;
    // The locked pointers keep both records alive to the end of this method, so the members can be
    // cleared and the sheet closed before the checks. Every refusal below therefore leaves the
    // sheet closed.
    const RecordPtr entry = m_copyEntry.lock();
    const RecordPtr book = m_copyCashBook.lock();
    m_copyEntry.reset();
    m_copyCashBook.reset();
    setSheet(Sheet::None);
    // A book taken out of the list may still be held elsewhere, so a successful lock is not enough
    // and the lines feature is asked whether it is present.
    if (!entry || !m_lines->isPresent(book)) {
        if (m_s.alerts)
            m_s.alerts->beep();
        return false;
    }
    // A deposit or a deleted line may have changed the balance since the sheet opened.
    const ItemView view(*entry);
    const bool expense = view.kind() == 1;
    const float amount = view.enteredAmount();
    const float balance = CashbookView(*book).balance();
    if (expense && !cashbook::expenseAllowed(balance, amount)) {
        showError(kNegativeBalance);
        return false;
    }

    // The entry is marked only after the last refusal, so a copy that is turned down leaves it
    // unchanged. The list is told afterwards, when the new value can be read.
    entry->setValue(ItemKeys::cashBookMark(), Value::string(key(cashbook::kCopiedMark)));
    if (m_ctl.itemsController)
        m_ctl.itemsController->objectDidChange(entry);

    const RecordPtr line = Record::create(RecordType::CashBookItem);
    CashBookItemEdit edit(*line);
    // Title and voucher come from the sheet, where the user may have edited them. The account is
    // read from the entry window at this moment, and the rest comes from the entry.
    edit.setTransaction(sheetValue(settingkeys::cashBookCopyTitle).displayText());
    edit.setVoucher(sheetValue(settingkeys::cashBookCopyVoucher).displayText());
    // The rate and the VAT go over as the entry holds them.
    edit.setTaxRate(entry->value(ItemKeys::taxRate()));
    edit.setAccount(m_entryFields.account ? m_entryFields.account() : view.accountNumber());
    edit.setTaxAmount(entry->value(ItemKeys::vatAmount()));
    edit.setDate(view.date());
    // The number is worked out from the lines already in the book, before this one joins them.
    edit.setNumber(cashbook::nextNumber(CashbookView(*book).lines()));
    if (expense)
        edit.setPayment(amount);
    else
        edit.setReceipt(amount);
    edit.setImage(expense ? kPaymentImage : kReceiptImage);
    // The line stores the amount without a direction sign, but the balance needs one: an expense
    // of 30 goes in as -30 and takes 100 to 70. The same result goes to the line and to addLine(),
    // so the two agree.
    const float after = cashbook::balanceAfter(balance, expense ? -double(amount) : double(amount));
    edit.setBalance(after);
    m_lines->addLine(book, line, after);
    return true;
}

void KassenbuchController::cancelItemSheet()
{
    // The references are dropped in any case, but the state is reset only when the copy sheet is
    // the open one.
    m_copyEntry.reset();
    m_copyCashBook.reset();
    if (m_sheet == Sheet::CopyItem)
        setSheet(Sheet::None);
}

// ---- Deposits ----------------------------------------------------------------------------

void KassenbuchController::openBareinzahlung()
{
    if (m_sheet != Sheet::None)
        return;
    if (!m_ctl.cashBookController || m_ctl.cashBookController->arrangedCount() == 0) {
        showError(kNoCashBookForDeposit);
        return;
    }
    if (!m_lines->selectedCashBook()) {
        if (m_s.alerts)
            m_s.alerts->beep();
        return;
    }
    // The amount is emptied so that the last deposit is not booked again by accident; the deposit
    // text is left as it was.
    setSheetValue(settingkeys::depositAmount, Value::string(QString()));
    setSheet(Sheet::Deposit);
}

bool KassenbuchController::addBareinzahlung()
{
    if (m_sheet != Sheet::Deposit)
        return false;
    // The deposit goes to the book selected at this moment; unlike the copy sheet, nothing was
    // remembered at opening.
    const RecordPtr book = m_lines->selectedCashBook();
    if (!book) {
        setSheet(Sheet::None);
        if (m_s.alerts)
            m_s.alerts->beep();
        return false;
    }
    // Any amount is booked as it stands: nothing typed is 0, and a negative
    // amount takes cash out of the till (to the bank, say), even below zero.
    const std::optional<float> amount = depositAmount();
    // The sheet stays open with the typed text, so the user can correct it.
    if (!amount) {
        showError(kDepositRefused);
        return false;
    }
    const RecordPtr line = Record::create(RecordType::CashBookItem);
    CashBookItemEdit edit(*line);
    edit.setNumber(cashbook::nextNumber(CashbookView(*book).lines()));
    edit.setTransaction(sheetValue(settingkeys::depositText).displayText());
    edit.setReceipt(*amount);
    edit.setImage(kReceiptImage);
    // The signed amount is added as it is: with 100 in the book, "-30" leaves 70 and an empty
    // field leaves 100.
    const float after = cashbook::balanceAfter(CashbookView(*book).balance(), double(*amount));
    edit.setBalance(after);
    m_lines->addLine(book, line, after);
    setSheet(Sheet::None);
    return true;
}

void KassenbuchController::cancelBareinzahlung()
{
    if (m_sheet == Sheet::Deposit)
        setSheet(Sheet::None);
}

// ---- New cash book -----------------------------------------------------------------------

void KassenbuchController::addCashBook()
{
    if (m_sheet != Sheet::None)
        return;
    if (!m_ctl.clientController || !m_ctl.clientController->selectedObject() || !m_ctl.cashBookController) {
        if (m_s.alerts)
            m_s.alerts->beep();
        return;
    }
    // All three carry-over settings are reset, so nothing typed for an earlier book slips into
    // this one.
    setSheetValue(settingkeys::carryOver, Value::boolean(false));
    setSheetValue(settingkeys::carryOverAmount, Value::string(QString()));
    setSheetValue(settingkeys::carryOverText, Value::string(QString()));
    // The pop-up starts at the year selected in the main window.
    const RecordPtr year = m_ctl.yearController ? m_ctl.yearController->selectedObject() : nullptr;
    const QStringList years = yearTitles();
    // Without a selected year the first title is taken; with no years at all value(0) gives an
    // empty string, which closeAddCashBook() refuses.
    m_chosenYear = year ? YearView(*year).yearText() : years.value(0);
    setSheet(Sheet::NewCashBook);
}

bool KassenbuchController::closeAddCashBook()
{
    if (m_sheet != Sheet::NewCashBook)
        return false;
    // The titles are fetched again because the years may have changed while the sheet was open.
    if (m_chosenYear.isEmpty() || !yearTitles().contains(m_chosenYear)) {
        if (m_s.alerts)
            m_s.alerts->beep();
        return false;
    }
    const bool carryOver = sheetValue(settingkeys::carryOver).toBool();
    float carried = 0.0f;
    // The amount is checked before the book is made, so a refused carry-over leaves no book
    // behind. Zero is accepted and still gets its own line.
    if (carryOver) {
        const std::optional<float> amount = typedAmount(settingkeys::carryOverAmount);
        if (!amount || *amount < 0.0f) {
            showError(kCarryOverRefused);
            return false;
        }
        carried = cashbook::balanceAfter(0.0f, double(*amount));
    }
    ArrayController* books = m_ctl.cashBookController;
    const RecordPtr book = books->newObject();
    CashbookEdit(*book).setTitle(m_chosenYear);
    // If the list does not take the book, the sheet closes and no carry-over line is written.
    if (!books->addObject(book)) {
        setSheet(Sheet::None);
        if (m_s.alerts)
            m_s.alerts->beep();
        return false;
    }
    setSheet(Sheet::None);
    // The carry-over opens an empty book, so its number is fixed at 1 and its receipt equals the
    // balance: 25 carried over gives a receipt of 25 and a balance of 25.
    if (carryOver) {
        const RecordPtr line = Record::create(RecordType::CashBookItem);
        CashBookItemEdit edit(*line);
        edit.setReceipt(carried);
        edit.setBalance(carried);
        edit.setTransaction(sheetValue(settingkeys::carryOverText).displayText());
        edit.setNumber(1);
        edit.setImage(kReceiptImage);
        m_lines->addLine(book, line, carried);
    }
    books->rearrangeObjects();
    return true;
}

void KassenbuchController::cancelAddCashBook()
{
    if (m_sheet == Sheet::NewCashBook)
        setSheet(Sheet::None);
}

} // namespace selvano
