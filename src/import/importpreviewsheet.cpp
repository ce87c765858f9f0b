/*
 * Shows the preview list in a table and turns the user's choices into settings and controller
 * calls. A choice is written to the settings first, and then an operation without arguments is
 * called that works from the stored value. In the other direction, a settings change updates the
 * combo boxes, previewChanged repaints the table, and sheetChanged leads to refresh(), which alone
 * shows or hides the dialog. The configuration's function pointers for date, import and cancel are
 * called without a check, so they must be set.
 */
#include "import/importpreviewsheet.h"

#include "editing/chartlookup.h"
#include "import/importcontroller.h"
#include "import/importpreview.h"
#include "model/recordviews.h"
#include "model/tablemodel.h"
#include "platform/itemviewkeys.h"
#include "platform/localization.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace selvano {

namespace {

TableColumn column(const QString& key, const QString& title)
{
    TableColumn c;
    c.keyPath = propertyPath(key);
    c.title = title;
    return c;
}

// Answers for the alignment role alone; other roles get an invalid QVariant.
QVariant rightAligned(const Record&, int role)
{
    return role == Qt::TextAlignmentRole ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
}

} // namespace

ImportPreviewSheet::ImportPreviewSheet(ImportPreviewSheetConfig config, ImportController* controller,
                                       const Localizer* localizer, QWidget* parent)
    : QDialog(parent), m_config(std::move(config)), m_controller(controller), m_localizer(localizer)
{
    // From here on the configuration is read through m_config, because the parameter has been
    // moved from.
    setObjectName(m_config.sheetName);
    setWindowTitle(loc(m_config.title));
    setWindowModality(Qt::WindowModal);

    auto* heading = new QLabel(loc(m_config.title), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* explanation = new QLabel(loc(m_config.explanation), this);
    explanation->setWordWrap(true);

    TableColumn amount = column(ItemKeys::enteredAmount(), loc("Amount"));
    // A missing amount stays blank, while a stored 0 is shown with two decimals.
    amount.format = [](const Value& v) {
        return v.isNull() ? QString() : QLocale().toString(double(v.toFloat()), 'f', 2);
    };
    amount.role = rightAligned;
    // The rate of a row with VAT; nothing for a row without.
    TableColumn rate = column(ItemKeys::taxRate(), loc("VAT"));
    rate.format = [](const Value& v) {
        const float r = v.toFloat();
        // Seven significant digits hide the float's rounding: 7.7f widens to about 7.6999998 and
        // still shows as 7.7, and 19 shows without decimals.
        return r == 0.0f ? QString() : QLocale().toString(double(r), 'g', 7) + QStringLiteral(" %");
    };
    rate.role = rightAligned;
    m_table = new QTableView(this);
    letTabLeave(m_table);
    m_table->setObjectName(m_config.prefix + QStringLiteral("Table"));
    // The model is a child of the table and is destroyed with it. It reads the controller's own
    // preview list, so the sheet keeps no copy of the rows.
    m_table->setModel(new ArrangedObjectsTableModel(
        m_controller->preview().importArrayController(),
        {column(ItemKeys::number(), loc("Number")), column(ItemKeys::date(), loc("Date")),
         column(ItemKeys::title(), loc("Title")), amount, rate, column(ItemKeys::account(), loc("Account")),
         column(ItemKeys::group(), loc("Category"))},
        m_table));
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Index 2 is the title in the column list above; it takes the spare width and must follow if
    // the columns are reordered.
    m_table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_table->setWordWrap(false);
    m_table->setMinimumSize(720, 240);

    m_date = new QComboBox(this);
    m_date->setObjectName(m_config.prefix + QStringLiteral("DateChoice"));
    // An item's position is the number stored in the date setting, so the order must stay none,
    // due, paid, sent.
    m_date->addItems({loc("Today (no invoice date)"), loc("Due"), loc("Paid"), loc("Sent")});
    m_account = new QComboBox(this);
    m_account->setObjectName(m_config.prefix + QStringLiteral("AccountChoice"));
    m_category = new QComboBox(this);
    m_category->setObjectName(m_config.prefix + QStringLiteral("CategoryChoice"));
    SettingsStore* settings = m_controller->services().settings;
    connect(m_date, &QComboBox::activated, this, [this, settings](int index) {
        if (m_filling)
            return;
        // Stored before applyDate runs, since that call receives the controller but not the chosen
        // index.
        settings->set(m_config.dateSetting, index);
        m_config.applyDate(m_controller);
    });
    // Wires one title box to its setting and to the ImportPreview operation that copies the
    // setting into the rows. Box, key and operation are captured by value because the connection
    // outlives this constructor.
    const auto choose = [this, settings](QComboBox* box, const StringSetting& key, void (ImportPreview::*apply)()) {
        connect(box, &QComboBox::activated, this, [this, settings, box, key, apply](int index) {
            if (m_filling)
                return;
            // The item's data is used and not its label: the "No account" item has a translated
            // label but empty data, which removes the setting, and the apply step then removes the
            // key from the rows.
            const QString title = box->itemData(index).toString();
            if (title.isEmpty())
                settings->remove(key);
            else
                settings->set(key, title);
            (m_controller->preview().*apply)();
        });
    };
    choose(m_account, settingkeys::billImportAccount, &ImportPreview::applyBillAccountAll);
    choose(m_category, settingkeys::billImportCategory, &ImportPreview::applyBillCategoryAll);
    // Keeps the boxes in step with changes made elsewhere, such as the delayed reset of the date
    // choices. Two sheets share the account and category settings, so a choice in one also reaches
    // the other.
    connect(settings, &SettingsStore::changed, this, [this](const QString& key) {
        if (key == m_config.dateSetting.name() || key == settingkeys::billImportAccount.name()
            || key == settingkeys::billImportCategory.name())
            showSettings();
    });
    auto* choices = new QFormLayout;
    choices->addRow(loc("Entry date:"), m_date);
    choices->addRow(loc("Account:"), m_account);
    choices->addRow(loc("Category:"), m_category);

    m_spinner = new QProgressBar(this);
    m_spinner->setObjectName(m_config.prefix + QStringLiteral("ProgressIndicator"));
    // An empty range makes the bar a busy indicator without a percentage.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setMaximumWidth(80);
    m_spinner->setVisible(false);
    connect(&m_controller->preview(), &ImportPreview::previewBusyChanged, m_spinner, &QWidget::setVisible);

    auto* buttons = new QDialogButtonBox(this);
    // Setting hintText is what creates the button, so a configuration with a hint text must also
    // set the hint function.
    if (m_config.hintText) {
        QPushButton* hint = buttons->addButton(loc(m_config.hintText), QDialogButtonBox::HelpRole);
        hint->setObjectName(m_config.hintButtonName);
        connect(hint, &QPushButton::clicked, m_controller, [this] { m_config.hint(m_controller); });
    }
    QPushButton* cancel = buttons->addButton(loc("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(m_config.cancelButtonName);
    QPushButton* importButton = buttons->addButton(loc("Import"), QDialogButtonBox::AcceptRole);
    importButton->setObjectName(m_config.importButtonName);
    importButton->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &ImportPreviewSheet::reject);
    // Connected to the button itself and not to accept(), so pressing Import does not close the
    // dialog. The lambda uses the sheet, but the button is owned by it, so the connection cannot
    // outlast the sheet.
    connect(importButton, &QPushButton::clicked, m_controller, [this] { m_config.import(m_controller); });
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

    connect(m_controller, &ImportController::sheetChanged, this, &ImportPreviewSheet::refresh);
    // Changed values need no more than a repaint of the viewport; qOverload picks the update()
    // without arguments.
    connect(&m_controller->preview(), &ImportPreview::previewChanged, m_table->viewport(), qOverload<>(&QWidget::update));
    // Covers a controller whose sheet is already open. It has to come last, because refresh() may
    // fill the boxes created above.
    refresh();
}

QString ImportPreviewSheet::loc(const char* key) const
{
    const QString k = QString::fromUtf8(key);
    return m_localizer ? m_localizer->text(k) : k;
}

void ImportPreviewSheet::reject()
{
    // The base class is not called, so this does not hide the dialog; refresh() does that once the
    // controller no longer reports the sheet as open.
    m_config.cancel(m_controller);
}

void ImportPreviewSheet::fillChoices()
{
    // The chart's account titles and the client's category titles, each once, in the lists' order.
    const auto fill = [](QComboBox* box, ArrayController* list, const QString& titleKey, const QString& none) {
        // Clearing also drops the current selection, so showSettings() has to run after a refill
        // to restore it.
        box->clear();
        box->addItem(none, QString());
        QStringList seen;
        if (list) {
            for (const RecordPtr& record : contentInSortOrder(*list)) {
                const QString title = record->text(titleKey);
                // An empty title would have the same data as the "none" item, and a repeated one
                // could not be told apart when searched by data.
                if (title.isEmpty() || seen.contains(title))
                    continue;
                seen << title;
                box->addItem(title, title);
            }
        }
    };
    m_filling = true;
    fill(m_account, m_controller->controllers().accountController, AccountKeys::title(), loc("No account"));
    fill(m_category, m_controller->controllers().groupController, GroupKeys::title(), loc("No category"));
    m_filling = false;
}

void ImportPreviewSheet::showSettings()
{
    const SettingsStore& settings = *m_controller->services().settings;
    m_filling = true;
    const qint64 date = settings.get(m_config.dateSetting);
    // A stored number outside 0 to 3 is shown as the first item, so 7 or -1 selects 0; the setting
    // itself is not corrected.
    m_date->setCurrentIndex(date >= 0 && date <= 3 ? int(date) : 0);
    // A remembered title the chart lacks is shown as it is; Import names it.
    const auto choose = [](QComboBox* box, const QString& title) {
        // An empty title finds the "none" item at index 0, because that item carries an empty text
        // as its data.
        int at = box->findData(title);
        if (at < 0) {
            box->addItem(title, title);
            at = box->count() - 1;
        }
        box->setCurrentIndex(at);
    };
    choose(m_account, settings.get(settingkeys::billImportAccount));
    choose(m_category, settings.get(settingkeys::billImportCategory));
    m_filling = false;
}

void ImportPreviewSheet::refresh()
{
    // Acts when the dialog and the controller disagree, so repeated calls change nothing. The
    // boxes are refilled on opening alone: an account added while the sheet is open appears the
    // next time it opens.
    const bool open = m_controller->isSheetOpen(m_config.sheetName);
    if (open && !isVisible()) {
        fillChoices();
        showSettings();
        show();
    } else if (!open && isVisible()) {
        hide();
    }
}

} // namespace selvano
