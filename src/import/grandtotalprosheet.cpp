#include "import/grandtotalprosheet.h"

#include "editing/chartlookup.h"
#include "import/importcontroller.h"
#include "import/importpreview.h"
#include "model/tablemodel.h"
#include "platform/localization.h"
#include "platform/settings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace selvano {

GrandTotalProSheet::GrandTotalProSheet(ImportController* controller, const Localizer* localizer, QWidget* parent)
    : QDialog(parent), m_controller(controller), m_localizer(localizer)
{
    setObjectName(ImportController::kGTProImportSheet);
    setWindowTitle(loc("Import From GrandTotal"));
    setWindowModality(Qt::WindowModal);

    auto* heading = new QLabel(loc("Import From GrandTotal"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* explanation = new QLabel(loc("These rows become income entries of the selected tab. Choose the entry date, "
                                       "the account and the category for all of them. Invoices already in the tab "
                                       "are not imported again."),
                                   this);
    explanation->setWordWrap(true);

    // The rows.
    const auto amountText = [](const Value& v) {
        return v.isNull() ? QString() : QLocale().toString(double(v.toFloat()), 'f', 2);
    };
    TableColumn number{QStringLiteral("properties.number"), loc("Number"), {}, {}, false, {}, {}};
    TableColumn date{QStringLiteral("properties.date"), loc("Date"), {}, {}, false, {}, {}};
    TableColumn title{QStringLiteral("properties.title"), loc("Title"), {}, {}, false, {}, {}};
    TableColumn amount{QStringLiteral("properties.amount"), loc("Amount"), amountText, {}, false, {}, {}};
    amount.role = [](const Record&, int role) -> QVariant {
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    };
    // The rate of a row with VAT; nothing for a row without.
    TableColumn rate{QStringLiteral("properties.taxPerecent"), loc("VAT"), {}, {}, false, {}, {}};
    rate.role = [](const Record&, int role) -> QVariant {
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    };
    rate.format = [](const Value& v) {
        const float r = v.toFloat();
        return r == 0.0f ? QString() : QLocale().toString(double(r), 'g', 7) + QStringLiteral(" %");
    };
    TableColumn account{QStringLiteral("properties.account"), loc("Account"), {}, {}, false, {}, {}};
    TableColumn category{QStringLiteral("properties.group"), loc("Category"), {}, {}, false, {}, {}};
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("gtImportTable"));
    m_table->setModel(new ArrangedObjectsTableModel(m_controller->importArrayController(),
                                                    {number, date, title, amount, rate, account, category}, m_table));
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_table->setWordWrap(false);
    m_table->setMinimumSize(720, 240);

    // The choices for all rows.
    m_date = new QComboBox(this);
    m_date->setObjectName(QStringLiteral("gtImportDateChoice"));
    m_date->addItems({loc("Today (no invoice date)"), loc("Due"), loc("Paid"), loc("Sent")});
    m_account = new QComboBox(this);
    m_account->setObjectName(QStringLiteral("gtImportAccountChoice"));
    m_category = new QComboBox(this);
    m_category->setObjectName(QStringLiteral("gtImportCategoryChoice"));
    SettingsStore* settings = m_controller->services().settings;
    connect(m_date, &QComboBox::activated, this, [this, settings](int index) {
        if (m_filling)
            return;
        settings->setInteger(importpreview::kGTDateSetting, index);
        m_controller->applyGTDateAll();
    });
    connect(m_account, &QComboBox::activated, this, [this, settings](int index) {
        if (m_filling)
            return;
        const QString title = m_account->itemData(index).toString();
        if (title.isEmpty())
            settings->remove(importpreview::kAccountSetting);
        else
            settings->setString(importpreview::kAccountSetting, title);
        m_controller->applyBillAccountAll();
    });
    connect(m_category, &QComboBox::activated, this, [this, settings](int index) {
        if (m_filling)
            return;
        const QString title = m_category->itemData(index).toString();
        if (title.isEmpty())
            settings->remove(importpreview::kCategorySetting);
        else
            settings->setString(importpreview::kCategorySetting, title);
        m_controller->applyBillCategoryAll();
    });
    connect(settings, &SettingsStore::changed, this, [this](const QString& key) {
        if (key == importpreview::kGTDateSetting || key == importpreview::kAccountSetting
            || key == importpreview::kCategorySetting)
            showSettings();
    });
    auto* choices = new QFormLayout;
    choices->addRow(loc("Entry date:"), m_date);
    choices->addRow(loc("Account:"), m_account);
    choices->addRow(loc("Category:"), m_category);

    m_spinner = new QProgressBar(this);
    m_spinner->setObjectName(QStringLiteral("gtImportProgressIndicator"));
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setMaximumWidth(80);
    m_spinner->setVisible(false);
    connect(m_controller, &ImportController::previewBusyChanged, m_spinner, &QWidget::setVisible);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* cancel = buttons->addButton(loc("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelProSheetButton"));
    QPushButton* import = buttons->addButton(loc("Import"), QDialogButtonBox::AcceptRole);
    import->setObjectName(QStringLiteral("doTheProImportButton"));
    import->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &GrandTotalProSheet::reject);
    connect(import, &QPushButton::clicked, m_controller, &ImportController::doTheProImport);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_spinner);
    bottom->addStretch(1);
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(explanation);
    layout->addWidget(m_table, 1);
    layout->addLayout(choices);
    layout->addLayout(bottom);

    connect(m_controller, &ImportController::sheetChanged, this, &GrandTotalProSheet::refresh);
    connect(m_controller, &ImportController::previewChanged, m_table->viewport(), qOverload<>(&QWidget::update));
    refresh();
}

QString GrandTotalProSheet::loc(const char* key) const
{
    const QString k = QString::fromUtf8(key);
    return m_localizer ? m_localizer->text(k) : k;
}

void GrandTotalProSheet::reject()
{
    m_controller->cancelProSheet();
}

void GrandTotalProSheet::fillChoices()
{
    // The chart's account titles and the client's category titles, each once, in the lists' order.
    const auto fill = [this](QComboBox* box, ArrayController* list, const QString& none) {
        box->clear();
        box->addItem(none, QString());
        QStringList seen;
        if (list) {
            for (const RecordPtr& record : contentInSortOrder(*list)) {
                const QString title = record->text(QStringLiteral("title"));
                if (title.isEmpty() || seen.contains(title))
                    continue;
                seen << title;
                box->addItem(title, title);
            }
        }
    };
    m_filling = true;
    fill(m_account, m_controller->controllers().accountController, loc("No account"));
    fill(m_category, m_controller->controllers().groupController, loc("No category"));
    m_filling = false;
}

void GrandTotalProSheet::showSettings()
{
    const SettingsStore& settings = *m_controller->services().settings;
    m_filling = true;
    const qint64 date = settings.integerValue(importpreview::kGTDateSetting);
    m_date->setCurrentIndex(date >= 0 && date <= 3 ? int(date) : 0);
    // A remembered title the chart lacks is shown as it is; Import names it.
    const auto choose = [](QComboBox* box, const QString& title) {
        int at = box->findData(title);
        if (at < 0) {
            box->addItem(title, title);
            at = box->count() - 1;
        }
        box->setCurrentIndex(at);
    };
    choose(m_account, settings.stringValue(importpreview::kAccountSetting));
    choose(m_category, settings.stringValue(importpreview::kCategorySetting));
    m_filling = false;
}

void GrandTotalProSheet::refresh()
{
    const bool open = m_controller->isSheetOpen(ImportController::kGTProImportSheet);
    if (open && !isVisible()) {
        fillChoices();
        showSettings();
        show();
    } else if (!open && isVisible()) {
        hide();
    }
}

} // namespace selvano
