/*
 * Shows the import's choices and passes the user's changes back to it. The constructor builds the
 * controls once, hidden, and connects them; refresh then loads the current values and shows or
 * hides the dialog whenever the controller reports a sheet change. The button ids and the rate
 * pop-up's item data are the very numbers stored in the settings. Closing also goes through the
 * import, so the dialog's visibility follows the controller's state.
 */
#include "import/oldgtimportsheet.h"

#include "import/importcontroller.h"
#include "import/importshared.h"
#include "import/oldgtimport.h"
#include "platform/localization.h"
#include "platform/settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace selvano {

namespace {
// The English text is the lookup key and is shown itself when there is no localizer.
QString loc(const Localizer* localizer, const char* key)
{
    const QString k = QString::fromUtf8(key);
    return localizer ? localizer->text(k) : k;
}

// Checks the button of the id, or none when no button has it.
void checkId(QButtonGroup* group, int id)
{
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted for
    // the loop. With id 0 in the kind group, whose ids are 1 and 2, both buttons end up off.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(group->id(b) == id);
    group->setExclusive(true);
}

// A title missing from the list gives index -1, which leaves the pop-up without a current item
// instead of showing the first one as if it were chosen.
void fill(QComboBox* box, const QStringList& titles, const QString& selected)
{
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(titles);
    box->setCurrentIndex(int(titles.indexOf(selected)));
}
} // namespace

OldGTImportSheet::OldGTImportSheet(ImportController* controller, OldGTImport* import, const Localizer* localizer,
                                   QWidget* parent)
    : QDialog(parent), m_controller(controller), m_import(import), m_localizer(localizer)
{
    // The object name is the controller's name for this sheet, the same one refresh asks about.
    setObjectName(ImportController::kOldGTImportSheet);
    setWindowTitle(loc(localizer, "Import From GrandTotal"));
    // Blocks only the parent window and its ancestors while the sheet is open, not the whole
    // application.
    setWindowModality(Qt::WindowModal);

    auto* heading = new QLabel(loc(localizer, "Import From GrandTotal"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* explanation = new QLabel(loc(localizer, "Every invoice of the file becomes an entry of the selected tab, "
                                                  "with its PDF attached. Choose once for all invoices:"),
                                   this);
    explanation->setWordWrap(true);

    auto* kindRow = new QHBoxLayout;
    m_kind = new QButtonGroup(this);
    auto* expense = new QRadioButton(loc(localizer, "Expense"), this);
    expense->setObjectName(QStringLiteral("kindExpenseButton"));
    auto* income = new QRadioButton(loc(localizer, "Income"), this);
    income->setObjectName(QStringLiteral("kindIncomeButton"));
    // The ids are the stored kinds, 1 for expense and 2 for income, and go to setKind unchanged.
    m_kind->addButton(expense, 1);
    m_kind->addButton(income, 2);
    kindRow->addWidget(expense);
    kindRow->addWidget(income);
    kindRow->addStretch();

    auto* dateRow = new QHBoxLayout;
    m_date = new QButtonGroup(this);
    const char* dateTexts[] = {"Due date", "Sent date", "Paid date"};
    // The loop index serves as text index, button id and stored date tag, so the order of the
    // texts must not change: 0 due, 1 sent, 2 paid.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(loc(localizer, dateTexts[i]), this);
        b->setObjectName(QStringLiteral("dateButton%1").arg(i));
        m_date->addButton(b, i);
        dateRow->addWidget(b);
    }
    dateRow->addStretch();

    m_vat = new QCheckBox(loc(localizer, "The invoices contain VAT"), this);
    m_vat->setObjectName(QStringLiteral("importTaxBox"));
    m_taxTag = new QComboBox(this);
    m_taxTag->setObjectName(QStringLiteral("taxTagPopUp"));
    m_account = new QComboBox(this);
    m_account->setObjectName(QStringLiteral("accountPopUp"));
    m_category = new QComboBox(this);
    m_category->setObjectName(QStringLiteral("categoryPopUp"));

    auto* form = new QFormLayout;
    form->addRow(loc(localizer, "Import as:"), kindRow);
    form->addRow(loc(localizer, "Entry date:"), dateRow);
    form->addRow(QString(), m_vat);
    form->addRow(loc(localizer, "VAT rate:"), m_taxTag);
    form->addRow(loc(localizer, "Account:"), m_account);
    form->addRow(loc(localizer, "Category:"), m_category);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* help = buttons->addButton(QStringLiteral("?"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("gtHintButton"));
    QPushButton* cancel = buttons->addButton(loc(localizer, "Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelSheetButton"));
    QPushButton* importButton = buttons->addButton(loc(localizer, "Import"), QDialogButtonBox::AcceptRole);
    importButton->setObjectName(QStringLiteral("doTheImportButton"));
    // Return then triggers the import.
    importButton->setDefault(true);

    // idClicked, clicked and activated report the user's actions, not changes made by code.
    // refresh can therefore set the controls without writing the values back to the settings.
    connect(m_kind, &QButtonGroup::idClicked, this, [this](int id) {
        m_import->setKind(id);
        m_import->setButtonEnabled();
    });
    connect(m_date, &QButtonGroup::idClicked, this, [this](int id) {
        m_import->setDateTag(id);
        m_import->setButtonEnabled();
    });
    connect(m_vat, &QCheckBox::clicked, this, [this](bool on) {
        m_import->setWithVat(on);
        m_import->setButtonEnabled();
    });
    connect(m_taxTag, &QComboBox::activated, this, [this](int index) {
        // The tag comes from the item's data, not its position: the first item has index 0 but tag
        // 1.
        m_import->setTaxTag(m_taxTag->itemData(index).toInt());
        m_import->setButtonEnabled();
    });
    connect(m_account, &QComboBox::activated, this, [this](int index) {
        m_import->setSelectedAccount(m_account->itemText(index));
        m_import->setButtonEnabled();
    });
    connect(m_category, &QComboBox::activated, this, [this](int index) {
        m_import->setSelectedCategory(m_category->itemText(index));
        m_import->setButtonEnabled();
    });
    connect(help, &QPushButton::clicked, this, [this] { m_import->gtHint(); });
    // Uses the same way out as Escape and the close box, so all of them end the sheet in the
    // import.
    connect(cancel, &QPushButton::clicked, this, &OldGTImportSheet::reject);
    // accept() is not called: when a choice is refused the dialog has to stay open, and otherwise
    // doTheImport ends the sheet.
    connect(importButton, &QPushButton::clicked, this, [this] { m_import->doTheImport(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(explanation);
    layout->addSpacing(8);
    layout->addLayout(form);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    setMinimumWidth(480);

    connect(m_controller, &ImportController::sheetChanged, this, &OldGTImportSheet::refresh);
    // Comes last because refresh touches every control built above, and a sheet may already be
    // open.
    refresh();
}

// The base class is not called. The import ends the sheet, and hiding is left to refresh, so the
// dialog cannot vanish while the controller still counts it as open.
void OldGTImportSheet::reject()
{
    m_import->cancelSheet();
}

void OldGTImportSheet::refresh()
{
    const bool open = m_controller->isSheetOpen(ImportController::kOldGTImportSheet);
    if (open) {
        const OldGTChoices c = m_import->choices();
        checkId(m_kind, c.kind);
        // Any tag other than 0 and 1 checks "Paid date", the same rule by which oldGTEntries picks
        // the date.
        checkId(m_date, c.dateTag == 0 || c.dateTag == 1 ? c.dateTag : 2);
        m_vat->setChecked(c.withVat);

        // The three configured rates, tax-exempt turnover and not taxable.
        const auto rates = configuredRates(*m_controller->services().settings);
        const QSignalBlocker block(m_taxTag);
        // Rebuilt at every refresh, so rates changed in the settings show up the next time.
        m_taxTag->clear();
        const QLocale locale;
        // The locale's default of six significant digits hides the tail a float gains as a double:
        // 8.1 is shown as 8.1 and not as 8.1000003.
        for (int tag = 1; tag <= 3; ++tag)
            m_taxTag->addItem(locale.toString(double(rates[size_t(tag - 1)])) + QStringLiteral(" %"), tag);
        // Tags 4 and 5 have no configured rate; oldGTEntries calculates with 0 for them but keeps
        // the tag on the entry, which tells the two cases apart.
        m_taxTag->addItem(loc(m_localizer, "Tax-exempt turnover"), 4);
        m_taxTag->addItem(loc(m_localizer, "Not taxable"), 5);
        // A stored tag without an item, such as 0, gives -1 and leaves the pop-up empty.
        m_taxTag->setCurrentIndex(m_taxTag->findData(c.taxTag));

        fill(m_account, m_import->accountTitles(), m_import->selectedAccount());
        fill(m_category, m_import->categoryTitles(), m_import->selectedCategory());
    }
    if (open && !isVisible())
        show();
    else if (!open && isVisible())
        hide();
}

} // namespace selvano
