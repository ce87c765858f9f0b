/*
 * Builds the cash-book window, its modal sheets and the button that opens the copy sheet, and ties
 * them to the controller. Clicks go straight to the controller or to its lines and output objects;
 * results come back as signals that refresh the balance label or make a sheet compare itself with
 * the controller's open sheet. Typed text travels through settings: a field writes its setting on
 * each edit, and the controller's command is called after a last write of the fields. A sheet
 * therefore never decides by itself that it is open.
 */
#include "ledgers/cashbookwindow.h"

#include "editing/addcontroller.h"
#include "ledgers/cashbook.h"
#include "model/tablemodel.h"
#include "platform/itemviewkeys.h"
#include "platform/localization.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/windowing.h"
#include "vat/numberformat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace selvano {

namespace {

using Sheet = KassenbuchController::Sheet;

QString key(const char* k) { return QString::fromLatin1(k); }

// The English text doubles as the lookup key and as the fallback when there is no localizer. Keys
// are read as UTF-8 because some contain an ellipsis, which Latin-1 cannot hold.
QString lookUp(const KassenbuchController* c, const char* k)
{
    const Localizer* l = c->services().localizer;
    return l ? l->text(QString::fromUtf8(k)) : QString::fromUtf8(k);
}

// An amount column of the lines list: empty for 0, in the user's locale; a
// negative amount (a deposit that took cash out) shows with its sign.
TableColumn amountColumn(const QString& keyName, const QString& title, const QLocale& locale)
{
    TableColumn c;
    c.keyPath = QStringLiteral("properties.") + keyName;
    c.title = title;
    c.format = [locale](const Value& v) {
        const float amount = v.toFloat();
        // An amount that is not finite is left blank just like 0, while -50 passes both tests and
        // is formatted.
        return std::isfinite(amount) && amount != 0.0f ? formatAmount(amount, AmountRule::Payments, locale) : QString();
    };
    return c;
}

} // namespace

// ---- The sheets ------------------------------------------------------------------------------

QString CashBookSheet::loc(const char* k) const
{
    return lookUp(m_c, k);
}

QLineEdit* CashBookSheet::textField(const char* name, const ValueSetting& settingKey)
{
    auto* field = new QLineEdit(this);
    field->setObjectName(key(name));
    field->setMinimumWidth(260);
    // textEdited fires for the user's typing but not for setText, so filling the fields in sync()
    // does not write the settings back.
    connect(field, &QLineEdit::textEdited, this,
            [this, settingKey](const QString& text) { m_c->setSheetValue(settingKey, Value::string(text)); });
    // The order of this list matters: sync() puts the focus into the first field added.
    m_fields.append({field, settingKey});
    return field;
}

// Builds the one form that the given sheet needs. The year list and the check box exist only in
// the new-cash-book form; in the other two their pointers stay null, which sync() tests before
// using them.
CashBookSheet::CashBookSheet(KassenbuchController* controller, Sheet sheet, QWidget* window)
    : QDialog(window), m_c(controller), m_sheet(sheet)
{
    // Blocks the window the sheet belongs to while it is open, not the whole application.
    setWindowModality(Qt::WindowModal);
    // The form has no parent yet, since its rows are filled before the outer layout exists;
    // addLayout below takes ownership of it.
    m_form = new QFormLayout;
    const char* confirmLabel = "OK";
    switch (sheet) {
    case Sheet::CopyItem:
        setObjectName(QStringLiteral("cashBookItemPanel"));
        setWindowTitle(loc("Copy into the Cash Book"));
        m_form->addRow(loc("Transaction"), textField("copyTitleField", settingkeys::cashBookCopyTitle));
        m_form->addRow(loc("Receipt"), textField("copyVoucherField", settingkeys::cashBookCopyVoucher));
        confirmLabel = "Copy";
        break;
    case Sheet::Deposit:
        setObjectName(QStringLiteral("cashItemWindow"));
        setWindowTitle(loc("Cash Deposit"));
        m_form->addRow(loc("Transaction"), textField("depositTextField", settingkeys::depositText));
        m_form->addRow(loc("Amount"), textField("depositAmountField", settingkeys::depositAmount));
        confirmLabel = "Deposit";
        break;
    // None shares this branch so that the switch covers each value; the window builds no sheet for
    // it.
    case Sheet::NewCashBook:
    case Sheet::None:
        setObjectName(QStringLiteral("newCashBookPanel"));
        setWindowTitle(loc("New Cash Book"));
        m_years = new QComboBox(this);
        m_years->setObjectName(QStringLiteral("cashBookYearPopup"));
        // activated reports a choice by the user only, so selecting the year from code in sync()
        // does not call chooseYear.
        connect(m_years, &QComboBox::activated, this, [this](int index) { m_c->chooseYear(m_years->itemText(index)); });
        m_form->addRow(loc("Year"), m_years);
        m_carryOver = new QCheckBox(loc("Carry over a cash balance"), this);
        m_carryOver->setObjectName(QStringLiteral("carryOverCheckBox"));
        // Unlike activated, toggled also fires when code changes the box, which is why sync()
        // blocks its signals around setChecked.
        connect(m_carryOver, &QCheckBox::toggled, this,
                [this](bool on) { m_c->setSheetValue(settingkeys::carryOver, Value::boolean(on)); });
        m_form->addRow(QString(), m_carryOver);
        m_form->addRow(loc("Amount"), textField("carryOverAmountField", settingkeys::carryOverAmount));
        m_form->addRow(loc("Transaction"), textField("carryOverTextField", settingkeys::carryOverText));
        confirmLabel = "Create";
        break;
    }

    auto* cancel = new QPushButton(loc("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* ok = new QPushButton(loc(confirmLabel), this);
    ok->setObjectName(QStringLiteral("confirmButton"));
    // Return confirms the sheet from within a text field.
    ok->setDefault(true);
    // Cancel takes the same path as Escape and the close box, so the controller hears of each way
    // to cancel.
    connect(cancel, &QPushButton::clicked, this, &CashBookSheet::reject);
    connect(ok, &QPushButton::clicked, this, &CashBookSheet::confirm);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addLayout(buttons);

    // Opening and closing both arrive here: the controller changes its state, emits the signal,
    // and each sheet checks whether it is the one meant.
    connect(m_c, &KassenbuchController::sheetChanged, this, &CashBookSheet::sync);
}

// Brings the sheet in line with the controller and may be called repeatedly. A sheet that is not
// the open one hides; the open one refreshes its years and check box each time, but its text
// fields only when it first appears.
void CashBookSheet::sync()
{
    const bool open = m_c->openSheet() == m_sheet;
    if (!open) {
        if (isVisible())
            hide();
        return;
    }
    if (m_years) {
        const QSignalBlocker block(m_years);
        m_years->clear();
        m_years->addItems(m_c->yearTitles());
        // A chosen year that is missing from the list gives index -1, which leaves the box without
        // a selection.
        m_years->setCurrentIndex(m_years->findText(m_c->chosenYear()));
    }
    if (m_carryOver) {
        const QSignalBlocker block(m_carryOver);
        m_carryOver->setChecked(m_c->sheetValue(settingkeys::carryOver).toBool());
    }
    // Filling the fields only on opening keeps later signals, such as one after a change of year,
    // from replacing text and moving the cursor while the user types.
    if (!isVisible()) {
        for (const auto& [field, settingKey] : m_fields)
            field->setText(m_c->sheetValue(settingKey).displayText());
        if (!m_fields.isEmpty())
            m_fields.first().first->setFocus();
        show();
        raise();
        activateWindow();
    }
}

// Writes the fields first because the controller's commands take their input from the settings,
// then runs the command for this sheet. It does not hide the sheet: that happens in sync() once
// the controller names another sheet or none, so a command that leaves the sheet open keeps the
// input on screen.
void CashBookSheet::confirm()
{
    // The text being typed counts, also without a final edit signal.
    for (const auto& [field, settingKey] : m_fields)
        m_c->setSheetValue(settingKey, Value::string(field->text()));
    switch (m_sheet) {
    case Sheet::CopyItem: m_c->addCashBookItem(); break;
    case Sheet::Deposit: m_c->addBareinzahlung(); break;
    case Sheet::NewCashBook: m_c->closeAddCashBook(); break;
    case Sheet::None: break;
    }
}

// Asks the controller to cancel and closes the dialog only if the controller has really left this
// sheet. Closing it regardless could hide a sheet that the controller still counts as open.
void CashBookSheet::reject()
{
    switch (m_sheet) {
    case Sheet::CopyItem: m_c->cancelItemSheet(); break;
    case Sheet::Deposit: m_c->cancelBareinzahlung(); break;
    case Sheet::NewCashBook: m_c->cancelAddCashBook(); break;
    case Sheet::None: break;
    }
    if (m_c->openSheet() != m_sheet)
        QDialog::reject();
}

// ---- The window ------------------------------------------------------------------------------

QString CashBookWindow::loc(const char* k) const
{
    return lookUp(m_c, k);
}

// Builds tables, buttons and sheets once and then connects the signals that keep them current. The
// column formatters hold copies of the locale read here, so the controller's locale must be set
// before the window is created.
CashBookWindow::CashBookWindow(KassenbuchController* controller, QWidget* entryWindow, QWidget* parent)
    : QWidget(parent, Qt::Window), m_c(controller)
{
    setObjectName(QStringLiteral("kassenbuchWindow"));
    setWindowTitle(loc("Cash Books"));
    const SharedControllers& ctl = m_c->controllers();
    const QLocale locale = m_c->locale();

    // The cash books of the client.
    TableColumn title;
    title.keyPath = QStringLiteral("properties.") + CashbookKeys::title();
    title.title = loc("Cash Book");
    TableColumn bookBalance;
    bookBalance.keyPath = QStringLiteral("properties.") + CashbookKeys::balance();
    bookBalance.title = loc("Balance");
    // A balance of 0 is formatted like any other, unlike the amount columns of the lines, which
    // leave 0 blank.
    bookBalance.format = [locale](const Value& v) { return formatAmount(v.toFloat(), AmountRule::Payments, locale); };
    bookBalance.role = [](const Record&, int role) {
        return role == Qt::TextAlignmentRole ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    };
    m_books = new QTableView(this);
    letTabLeave(m_books);
    m_books->setObjectName(QStringLiteral("cashBooksTable"));
    // The table view is the model's parent, so the model is deleted together with the view.
    m_books->setModel(new ArrangedObjectsTableModel(ctl.cashBookController, {title, bookBalance}, m_books));
    m_books->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_books->setSelectionMode(QAbstractItemView::SingleSelection);
    m_books->verticalHeader()->hide();
    m_books->horizontalHeader()->setStretchLastSection(true);
    // The selection has to reach the controller, because deleting, printing, exporting and the
    // balance label all ask it for the selected book.
    bindSelection(m_books, ctl.cashBookController);

    // The lines of the selected cash book, by number, coloured by receipt and payment.
    using K = CashBookItemKeys;
    const auto textColumn = [](const QString& keyName, const QString& header) {
        TableColumn c;
        c.keyPath = QStringLiteral("properties.") + keyName;
        c.title = header;
        return c;
    };
    TableColumn number = textColumn(K::number(), loc("No."));
    number.format = [](const Value& v) { return QString::number(v.toInt64()); };
    TableColumn date = textColumn(K::date(), loc("Date"));
    date.format = [locale](const Value& v) {
        // A line without a date shows an empty cell; otherwise the stored moment is turned into
        // the user's local day.
        const auto d = v.toDate();
        return d ? shortDateString(d->toDateTime().toLocalTime().date(), locale) : QString();
    };
    TableColumn rate = textColumn(K::taxRate(), loc("Rate"));
    // A rate of 0 or below leaves the cell empty.
    rate.format = [](const Value& v) { return v.toFloat() > 0.0f ? AddController::percentStringFromNumber(v) : QString(); };
    TableColumn balance = textColumn(K::balance(), loc("Balance"));
    balance.format = [locale](const Value& v) { return formatAmount(v.toFloat(), AmountRule::Payments, locale); };
    // The order here is the order on screen, and the stretched column below is chosen by its
    // position in this list.
    QList<TableColumn> columns = {number,
                                  date,
                                  textColumn(K::voucher(), loc("Receipt")),
                                  textColumn(K::transaction(), loc("Transaction")),
                                  textColumn(K::account(), loc("Account")),
                                  amountColumn(K::receipt(), loc("Increase"), locale),
                                  amountColumn(K::payment(), loc("Decrease"), locale),
                                  amountColumn(K::taxAmount(), loc("VAT"), locale),
                                  rate,
                                  balance};
    for (TableColumn& c : columns) {
        // The amounts, the rate and the balance stand on the right.
        const QString keyName = c.keyPath.mid(QStringLiteral("properties.").size());
        const bool right = keyName == K::receipt() || keyName == K::payment() || keyName == K::taxAmount() ||
                           keyName == K::taxRate() || keyName == K::balance();
        // Each column gets this role function, so the whole row takes the colour of its line. An
        // empty QVariant leaves the other roles to their defaults.
        c.role = [right](const Record& line, int role) -> QVariant {
            if (role == Qt::ForegroundRole)
                return CashBookLines::lineColor(line);
            if (role == Qt::TextAlignmentRole && right)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        };
    }
    m_lines = new QTableView(this);
    letTabLeave(m_lines);
    m_lines->setObjectName(QStringLiteral("linesTable"));
    m_lines->setModel(new ArrangedObjectsTableModel(ctl.cashBookItemsController, columns, m_lines));
    m_lines->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lines->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lines->verticalHeader()->hide();
    m_lines->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Column 3 is the transaction text, counting from number 0, date 1 and receipt 2. It takes the
    // spare width while the others fit their contents.
    m_lines->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    bindSelection(m_lines, ctl.cashBookItemsController);

    m_balance = new QLabel(this);
    m_balance->setObjectName(QStringLiteral("kassenbestandField"));

    // Receiver and command are generic because the buttons call member functions of three
    // different classes. The connection ends when either the button or its receiver is destroyed.
    const auto button = [this](const char* name, const char* label, auto* receiver, auto command) {
        auto* b = new QPushButton(loc(label), this);
        b->setObjectName(key(name));
        connect(b, &QPushButton::clicked, receiver, command);
        return b;
    };
    // These belong to the controller; the buttons below call them directly, without a method of
    // this window in between.
    CashBookLines* const lines = &m_c->lines();
    CashBookOutput* const output = &m_c->output();
    auto* booksButtons = new QHBoxLayout;
    booksButtons->addWidget(button("addCashBookButton", "New Cash Book\u2026", m_c, &KassenbuchController::addCashBook));
    booksButtons->addWidget(button("deleteCashBookButton", "Delete Cash Book\u2026", lines, &CashBookLines::deleteCashBook));
    booksButtons->addStretch(1);
    auto* linesButtons = new QHBoxLayout;
    linesButtons->addWidget(button("depositButton", "Cash Deposit\u2026", m_c, &KassenbuchController::openBareinzahlung));
    linesButtons->addWidget(
        button("deleteLineButton", "Delete Cash Book Entry\u2026", lines, &CashBookLines::deleteCashBookItem));
    linesButtons->addStretch(1);
    linesButtons->addWidget(m_balance);
    linesButtons->addSpacing(12);
    linesButtons->addWidget(button("printButton", "Print\u2026", output, &CashBookOutput::printKassenbuch));
    linesButtons->addWidget(button("exportButton", "Export CSV\u2026", output, &CashBookOutput::exportKassenbuch));

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_books);
    leftLayout->addLayout(booksButtons);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(m_lines);
    rightLayout->addLayout(linesButtons);
    auto* split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(right);
    // The lines pane, index 1, takes the extra width when the window grows. The starting sizes 240
    // and 860 add up to the window width of 1100.
    split->setStretchFactor(1, 3);
    split->setSizes({240, 860});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);
    resize(1100, 480);

    // The parent decides which window a sheet blocks and which one owns it. Without an entry
    // window the copy sheet falls back to this one.
    m_copySheet = new CashBookSheet(m_c, Sheet::CopyItem, entryWindow ? entryWindow : this);
    m_depositSheet = new CashBookSheet(m_c, Sheet::Deposit, this);
    m_newSheet = new CashBookSheet(m_c, Sheet::NewCashBook, this);

    connect(m_c, &KassenbuchController::kassenbuchWindowRaised, this, &CashBookWindow::bringToFront);
    connect(ctl.cashBookController, &ArrayController::selectionChanged, this, &CashBookWindow::syncBalance);
    // A changed balance leaves the selection as it is, so the label must also listen for changes
    // to the book itself; setBalance in CashBookLines triggers this one.
    connect(ctl.cashBookController, &ArrayController::objectChanged, this, &CashBookWindow::syncBalance);
    connect(ctl.cashBookController, &ArrayController::arrangedObjectsChanged, this, &CashBookWindow::syncBalance);
    // The signals report only later changes, so the label needs one call for the selection that
    // exists already.
    syncBalance();
}

void CashBookWindow::bringToFront()
{
    showCentredInFront(this, screen());
}

// The sheets also listen to the controller themselves; a second sync() with unchanged state
// neither reopens a sheet nor refills its text fields.
void CashBookWindow::syncSheets()
{
    for (CashBookSheet* s : {m_copySheet, m_depositSheet, m_newSheet})
        s->sync();
}

CashBookSheet* CashBookWindow::sheet(Sheet which) const
{
    switch (which) {
    case Sheet::CopyItem: return m_copySheet;
    case Sheet::Deposit: return m_depositSheet;
    case Sheet::NewCashBook: return m_newSheet;
    case Sheet::None: break;
    }
    // None has no sheet, so callers must expect a null pointer.
    return nullptr;
}

void CashBookWindow::syncBalance()
{
    const QString amount = m_c->lines().balanceText();
    // An empty text means that no book is selected, and then the caption disappears along with the
    // amount.
    m_balance->setText(amount.isEmpty() ? QString() : loc("Cash Balance:") + QLatin1Char(' ') + amount);
}

// ---- The entry window's button -----------------------------------------------------------------

QPushButton* makeCashBookButton(KassenbuchController* controller, QWidget* parent)
{
    auto* b = new QPushButton(lookUp(controller, "Cash Book\u2026"), parent);
    b->setObjectName(QStringLiteral("cashBookButton"));
    QObject::connect(b, &QPushButton::clicked, controller, &KassenbuchController::openAddCashBookItem);
    SettingsStore* settings = controller->services().settings;
    const BoolSetting& allow = settingkeys::cashBookAllowed;
    // Without a settings store the button stays disabled for good, as no change signal is
    // connected either.
    b->setEnabled(settings && settings->get(allow));
    if (settings)
        QObject::connect(settings, &SettingsStore::changed, b, [b, settings, &allow](const QString& changed) {
            if (changed == allow.name())
                b->setEnabled(settings->get(allow));
        });
    return b;
}

} // namespace selvano
