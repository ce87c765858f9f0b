/*
 * Shows the preview rows in a table, with one box each for date, account and category, and passes
 * the user's choices on to MoneyMoneyImport. A box first stores its setting and then calls the
 * import, which reads that setting and changes the rows. The answer comes back by signal: the
 * boxes read the settings again, or the table is rearranged. The dialog does not close itself; it
 * shows and hides as the import core reports its sheet open or ended.
 */
#include "import/moneymoneysheet.h"

#include "editing/chartlookup.h"
#include "import/importcontroller.h"
#include "import/importfiles.h"
#include "import/moneymoneyimport.h"
#include "model/recordviews.h"
#include "model/tablemodel.h"
#include "platform/itemviewkeys.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace selvano {

namespace {

TableColumn column(const QString& key, const QString& title)
{
    TableColumn c;
    c.keyPath = propertyPath(key);
    c.title = title;
    return c;
}

// The titles of a list's records in its shown order, each once, without empty ones.
QStringList titlesOf(const ArrayController* controller, const QString& titleKey)
{
    QStringList out;
    if (!controller || !controller->content())
        return out;
    for (const RecordPtr& r : contentInSortOrder(*controller)) {
        const QString t = r->text(titleKey);
        // Empty titles are left out because empty text stands for the "none" entry in the boxes.
        // For example "Bank", "", "Bank", "Cash" gives "Bank", "Cash".
        if (!t.isEmpty() && !out.contains(t))
            out << t;
    }
    return out;
}

} // namespace

MoneyMoneySheet::MoneyMoneySheet(MoneyMoneyImport* import, const Localizer* localizer, QWidget* parent)
    : QDialog(parent), m_import(import)
{
    const auto loc = [localizer](const char* key) { return importText(localizer, key); };
    setObjectName(MoneyMoneyImport::kSheet);
    setWindowTitle(loc("Import MoneyMoney Transactions"));
    setWindowModality(Qt::WindowModal);

    auto* heading = new QLabel(loc("Import MoneyMoney Transactions"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* explanation = new QLabel(loc("Money going out becomes an expense, money coming in an income. Choose the "
                                       "date, the account and the category for all transactions, then import them "
                                       "into the selected tab."),
                                   this);
    explanation->setWordWrap(true);

    TableColumn amount = column(ItemKeys::amount(), loc("Amount"));
    // The amount is signed, so money going out shows a minus; -12.5 reads "-12.50" or "-12,50"
    // depending on the locale.
    amount.format = [](const Value& v) { return QLocale().toString(v.toDouble(), 'f', 2); };
    amount.role = [](const Record&, int role) {
        return role == Qt::TextAlignmentRole ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    };
    m_model = new ArrangedObjectsTableModel(m_import->moneyMoneyAccountController(),
                                            {column(ItemKeys::date(), loc("Date")),
                                             column(ItemKeys::title(), loc("Description")), amount,
                                             column(ItemKeys::group(), loc("Category")),
                                             column(ItemKeys::account(), loc("Account"))},
                                            this);
    m_table = new QTableView(this);
    letTabLeave(m_table);
    m_table->setObjectName(QStringLiteral("moneyMoneyTable"));
    m_table->setModel(m_model);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Section 1 is the description, the second column in the list given to the model; a change of
    // the column order must change this number too.
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->setMinimumSize(640, 260);

    m_date = new QComboBox(this);
    m_date->setObjectName(QStringLiteral("moneyMoneyDateChoice"));
    // The item data is what gets stored and what applyMMDateAll compares with 1. readChoices also
    // uses it as the index, so the entries must stay in this order.
    m_date->addItem(loc("Booking date"), 0);
    m_date->addItem(loc("Value date"), 1);
    m_account = new QComboBox(this);
    m_account->setObjectName(QStringLiteral("moneyMoneyAccountChoice"));
    m_category = new QComboBox(this);
    m_category->setObjectName(QStringLiteral("moneyMoneyCategoryChoice"));
    // Kept as members because fillLists needs them at each opening, when the localizer is no
    // longer at hand.
    m_noAccount = loc("No account");
    m_noCategory = loc("No category");
    SettingsStore* settings = m_import->core().services().settings;
    // `activated` is sent only when the user picks an entry, so setting an index in code does not
    // run the step. The setting must be written before the call, since applyMMDateAll reads it and
    // may set it back.
    connect(m_date, &QComboBox::activated, this, [this, settings](int index) {
        settings->set(settingkeys::moneyMoneyImportDate, m_date->itemData(index).toInt());
        m_import->applyMMDateAll();
    });
    // Takes the item data, not the visible text: "No account" carries empty text, which clears the
    // account of the rows instead of writing the label into them.
    connect(m_account, &QComboBox::activated, this, [this, settings](int index) {
        settings->set(settingkeys::moneyMoneyImportAccount, m_account->itemData(index).toString());
        m_import->applyMMAcountAll();
    });
    connect(m_category, &QComboBox::activated, this, [this, settings](int index) {
        settings->set(settingkeys::moneyMoneyImportCategory, m_category->itemData(index).toString());
        m_import->applyMMCategoryAll();
    });
    auto* choices = new QFormLayout;
    choices->addRow(loc("Entry date:"), m_date);
    choices->addRow(loc("Account:"), m_account);
    choices->addRow(loc("Category:"), m_category);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* hint = buttons->addButton(loc("How to Send Transactions…"), QDialogButtonBox::HelpRole);
    hint->setObjectName(QStringLiteral("moneyMoneyHintButton"));
    QPushButton* cancel = buttons->addButton(loc("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelMoneyMoneyButton"));
    QPushButton* importButton = buttons->addButton(loc("Import"), QDialogButtonBox::AcceptRole);
    importButton->setObjectName(QStringLiteral("importMoneyMoneyButton"));
    importButton->setDefault(true);
    connect(hint, &QPushButton::clicked, m_import, &MoneyMoneyImport::moneyMoneyHint);
    connect(cancel, &QPushButton::clicked, this, &MoneyMoneySheet::reject);
    // Connected to the import and not to accept(), because the import can refuse, for instance
    // over an unknown account, and the dialog must then stay open.
    connect(importButton, &QPushButton::clicked, m_import, &MoneyMoneyImport::doTheMoneyMoneyImport);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(explanation);
    layout->addWidget(m_table, 1);
    layout->addLayout(choices);
    layout->addWidget(buttons);
    resize(760, 480);

    connect(&m_import->core(), &ImportController::sheetChanged, this, &MoneyMoneySheet::refresh);
    connect(m_import, &MoneyMoneyImport::choicesChanged, this, &MoneyMoneySheet::readChoices);
    // The rows are changed in place, so the controller has to arrange them again for the table to
    // follow.
    connect(m_import, &MoneyMoneyImport::previewChanged, this,
            [this] { m_import->moneyMoneyAccountController()->rearrangeObjects(); });
    // Covers a sheet that was already open before this dialog was connected.
    refresh();
}

// Escape and the window's close button arrive here as well as Cancel. QDialog::reject is
// deliberately not called: ending the sheet in the core leads to refresh, which hides the window,
// so both agree on whether the sheet is open.
void MoneyMoneySheet::reject()
{
    m_import->cancelTheMoneyMoneyImport();
}

// Builds both boxes anew, so accounts and categories added since the last opening appear. The
// first entry holds empty text as its data, which is how readChoices finds "none" after a reset.
void MoneyMoneySheet::fillLists()
{
    const SharedControllers& ctl = m_import->core().controllers();
    const auto fill = [](QComboBox* box, const ArrayController* controller, const QString& titleKey,
                         const QString& none) {
        const QSignalBlocker block(box);
        box->clear();
        box->addItem(none, QString());
        for (const QString& title : titlesOf(controller, titleKey))
            box->addItem(title, title);
    };
    fill(m_account, ctl.accountController, AccountKeys::title(), m_noAccount);
    fill(m_category, ctl.groupController, GroupKeys::title(), m_noCategory);
}

void MoneyMoneySheet::readChoices()
{
    const SettingsStore* settings = m_import->core().services().settings;
    // Keeps the index changes made below from being announced as if they were new choices.
    const QSignalBlocker b1(m_date), b2(m_account), b3(m_category);
    m_date->setCurrentIndex(settings->get(settingkeys::moneyMoneyImportDate) == 1 ? 1 : 0);
    for (auto [box, key] : {std::pair{m_account, &settingkeys::moneyMoneyImportAccount},
                            {m_category, &settingkeys::moneyMoneyImportCategory}}) {
        const QString title = settings->get(*key);
        int at = box->findData(title);
        // A stored title missing from the list is added, so the box shows what is stored and not
        // some other entry. With "No account", "Bank" and "Cash" at 0 to 2, the added title makes
        // the count 4 and is selected at 3.
        if (at < 0) {
            box->addItem(title, title);
            at = box->count() - 1;
        }
        box->setCurrentIndex(at);
    }
}

void MoneyMoneySheet::refresh()
{
    const bool open = m_import->core().isSheetOpen(MoneyMoneyImport::kSheet);
    // Acts only on the change from hidden to shown, so a further signal while the dialog is
    // visible does not rebuild the boxes. The lists are filled before the choices are read,
    // because readChoices searches them and a later clear() would lose the selection.
    if (open && !isVisible()) {
        fillLists();
        readChoices();
        // The dialog is reused, and the table could still be scrolled to where the last import
        // left it.
        m_table->scrollToTop();
        show();
    } else if (!open && isVisible()) {
        hide();
    }
}

// Adds nothing when the menu or the import is null. The action belongs to the menu and goes with
// it, and Qt drops the connection if the import is destroyed first.
void installMoneyMoneyCommand(QMenu* importMenu, MoneyMoneyImport* import, const Localizer* localizer)
{
    if (!importMenu || !import)
        return;
    auto* action = new QAction(importText(localizer, "Import MoneyMoney Transactions…"), importMenu);
    action->setObjectName(QStringLiteral("importMoneyMoneyAction"));
    QObject::connect(action, &QAction::triggered, import, &MoneyMoneyImport::importMoneyMoneyFile);
    importMenu->addAction(action);
}

} // namespace selvano
