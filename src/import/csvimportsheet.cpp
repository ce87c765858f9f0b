/*
 * Shows the layout choice and the file button for the CSV import, and keeps no state of its own
 * beyond the widgets. User actions go to the controller's CsvImport, and visibility comes back the
 * other way: on sheetChanged, refresh compares the controller's open sheet with the window and
 * shows or hides it. The buttons therefore never close the dialog directly.
 */
#include "import/csvimportsheet.h"

#include "import/csvimport.h"
#include "import/importcontroller.h"
#include "platform/localization.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace selvano {

namespace {
QString loc(const Localizer* localizer, const char* key)
{
    const QString k = QString::fromUtf8(key);
    // Without a localizer the key itself is shown, which is the English text.
    return localizer ? localizer->text(k) : k;
}
} // namespace

CsvImportSheet::CsvImportSheet(ImportController* controller, const Localizer* localizer, QWidget* parent)
    : QDialog(parent), m_controller(controller)
{
    setObjectName(ImportController::kCSVImportSheet);
    setWindowTitle(loc(localizer, "Import Entries From CSV File"));
    setWindowModality(Qt::WindowModal);

    auto* heading = new QLabel(loc(localizer, "Import Entries From CSV File"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    auto* explanation = new QLabel(
        loc(localizer, "Every row of the file becomes an entry of the selected tab; the file has no header row. "
                       "Amounts below zero are expenses, the others incomes. A VAT rate above zero must be one of "
                       "the three rates set in the preferences. If a row cannot be imported, nothing is imported."),
        this);
    explanation->setWordWrap(true);

    m_nine = new QRadioButton(loc(localizer, "Nine columns"), this);
    m_nine->setObjectName(QStringLiteral("nineColumnsButton"));
    m_older = new QRadioButton(loc(localizer, "Older eight columns"), this);
    m_older->setObjectName(QStringLiteral("eightColumnsButton"));
    // Builds the description under a radio button, indented by 24 pixels so that it reads as
    // belonging to the button above it.
    const auto columns = [this](const QString& text) {
        auto* label = new QLabel(text, this);
        label->setWordWrap(true);
        label->setContentsMargins(24, 0, 0, 0);
        return label;
    };
    QLabel* nineColumns = columns(loc(localizer, "Date (31.12.14), receipt number, description, invoice number, "
                                                "category, account number, account title, VAT rate, amount"));
    QLabel* olderColumns = columns(loc(localizer, "Date (31/12/14), description, receipt number, category, "
                                                  "account number, account title, VAT rate, amount"));
    // A change of choice fires toggled on both buttons, once for off and once for on. Only the
    // button going on writes the layout, so the order of the two signals does not matter.
    connect(m_nine, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_controller->csv().setLayout(CsvLayout::NineColumns);
    });
    connect(m_older, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_controller->csv().setLayout(CsvLayout::OlderEightColumns);
    });

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* cancel = buttons->addButton(loc(localizer, "Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelCSVImportButton"));
    QPushButton* choose = buttons->addButton(loc(localizer, "Choose File…"), QDialogButtonBox::AcceptRole);
    choose->setObjectName(QStringLiteral("loadCSVButton"));
    choose->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &CsvImportSheet::reject);
    // Connected to the click and not to accepting the dialog: when the open panel is cancelled,
    // the sheet has to stay.
    connect(choose, &QPushButton::clicked, m_controller, [this] { m_controller->csv().loadCSV(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(explanation);
    layout->addSpacing(8);
    layout->addWidget(m_nine);
    layout->addWidget(nineColumns);
    layout->addSpacing(4);
    layout->addWidget(m_older);
    layout->addWidget(olderColumns);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Wrapped texts need a width to find their height.
    for (QLabel* label : {explanation, nineColumns, olderColumns})
        label->setFixedWidth(520);

    connect(m_controller, &ImportController::sheetChanged, this, &CsvImportSheet::refresh);
    // The signal reports only later changes, so the state at construction is picked up by hand.
    // This needs both radio buttons to exist already.
    refresh();
}

// Replaces the QDialog behaviour, so Escape takes the same way as Cancel. The dialog does not hide
// itself here; the import ends the sheet at the controller and refresh does the hiding.
void CsvImportSheet::reject()
{
    m_controller->csv().cancelCSVImport();
}

void CsvImportSheet::refresh()
{
    const bool open = m_controller->isSheetOpen(ImportController::kCSVImportSheet);
    if (open) {
        const bool nine = m_controller->csv().layout() == CsvLayout::NineColumns;
        // Checking a button may fire toggled, which writes back the layout just read and so
        // changes nothing. While the sheet is closed the buttons are left alone.
        m_nine->setChecked(nine);
        m_older->setChecked(!nine);
    }
    // Acts only when window and controller disagree, so repeated signals do not show a visible
    // sheet again.
    if (open && !isVisible())
        show();
    else if (!open && isVisible())
        hide();
}

} // namespace selvano
