/*
 * Builds the annual-report window and keeps its widgets in step with the controller's output state
 * and a few settings. Clicks go to the controller's output(); its windowStateChanged signal and
 * the settings store's changed signal lead back to refresh(), which writes the widgets. The
 * windowRaised signal leads to bringToFront(), which also sizes the help drawer before the window
 * is shown. The controller must not be null, as it is used unchecked, whereas localizer and
 * settings may be.
 */
#include "reports/journalwindow.h"

#include "platform/localization.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/windowing.h"
#include "reports/annualreports.h"
#include "reports/journalcontroller.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace selvano {

namespace {

// The position in the table decides the tag: row i gets tag i + 1, which picks the report from
// annualReport(), and refresh() reads reportButtonOn[i] for it. Reordering the rows therefore
// changes which report a button opens.
struct ReportButton {
    const char* name;
    const char* title;
};
// Tags 1 to 4.
const ReportButton kReportButtons[] = {
    {"selvanoButton", "Turnover"},
    {"monatsButton", "Overview"},
    {"steuerButton", "Taxes"},
    {"gewinnButton", "Taxable Income"},
};

// The code, not the position, is what gets stored, so the rows can be reordered freely. The
// seventh row, for example, has index 6 but writes 99.
struct ExportKind {
    int code;
    const char* title;
};
// The year-export kinds with their codes in "prefsSelectedExportJournal".
const ExportKind kExportKinds[] = {
    {0, "PDF"}, {1, "RTF"}, {2, "CSV"}, {9, "Mac CSV"}, {3, "XML"}, {5, "Excel Workbook"}, {99, "DATEV"}, {4, "Archive"},
};
constexpr int kCsvKind = 2; // what every unknown code writes

QPushButton* button(const QString& name, const QString& title)
{
    auto* b = new QPushButton(title);
    b->setObjectName(name);
    return b;
}

} // namespace

// Most widgets start without a parent and get one when their layout is installed or their
// container takes them over, so Qt deletes them with the window.
JournalWindow::JournalWindow(JournalController* controller, const Localizer* localizer, SettingsStore* settings,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), m_controller(controller), m_localizer(localizer), m_settings(settings)
{
    setObjectName(QStringLiteral("journalWindow"));
    setWindowTitle(text("Annual Reports"));

    // The four reports.
    auto* choose = new QLabel(text("Choose a report of the selected year:"));
    auto* reports = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        QPushButton* b = button(QString::fromLatin1(kReportButtons[i].name), text(kReportButtons[i].title));
        b->setCheckable(true);
        b->setMinimumHeight(48);
        b->setProperty("tag", i + 1);
        const AnnualReport* report = annualReport(i + 1);
        // Set only here: refresh() changes the check mark but not the enabled state, so a report
        // without a build function stays disabled.
        b->setEnabled(report && report->build);
        // A click on a checkable button flips its mark at once; the next refresh() sets it again
        // from the controller's state.
        connect(b, &QPushButton::clicked, this, [this, i] { m_controller->output().journalButtonTagAction(i + 1); });
        m_reportButtons[size_t(i)] = b;
        reports->addWidget(b);
    }

    // Preview, print, export and the kind of the year export.
    m_outputButtons = {button(QStringLiteral("previewButton"), text("Preview")),
                       button(QStringLiteral("printButton"), text("Print")),
                       button(QStringLiteral("exportButton"), text("Export"))};
    m_exportKind = new QComboBox;
    m_exportKind->setObjectName(QStringLiteral("journalExportKindPopup"));
    for (const ExportKind& k : kExportKinds)
        m_exportKind->addItem(text(k.title), k.code);
    auto* kindLabel = new QLabel(text("Export as:"));
    kindLabel->setBuddy(m_exportKind);
    m_outputRow = new QWidget;
    auto* output = new QHBoxLayout(m_outputRow);
    output->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : m_outputButtons)
        output->addWidget(b);
    output->addStretch();
    output->addWidget(kindLabel);
    output->addWidget(m_exportKind);
    // The row keeps its place while it is hidden, so the window does not jump.
    QSizePolicy keep = m_outputRow->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_outputRow->setSizePolicy(keep);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    m_commandArea = new QHBoxLayout;
    // The leading stretch pushes commands that are added later to the right edge.
    m_commandArea->addStretch();

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("journalContentView"));
    auto* contentLayout = new QVBoxLayout(m_content);
    contentLayout->addWidget(choose);
    contentLayout->addLayout(reports);
    contentLayout->addSpacing(8);
    contentLayout->addWidget(m_outputRow);
    contentLayout->addWidget(line);
    contentLayout->addLayout(m_commandArea);

    m_indicator = new QProgressBar;
    m_indicator->setObjectName(QStringLiteral("indicatorJournal"));
    // An empty range makes Qt show the moving busy bar; refresh() switches to 0 to 1 when the bar
    // should stand still.
    m_indicator->setRange(0, 0);
    m_indicator->setTextVisible(false);
    auto* busyPage = new QWidget;
    auto* busyLayout = new QVBoxLayout(busyPage);
    busyLayout->addStretch();
    busyLayout->addWidget(m_indicator);
    busyLayout->addStretch();

    m_stack = new QStackedWidget;
    // The order counts: refresh() selects page 0 for the reports and page 1 for the busy display.
    m_stack->addWidget(m_content);
    m_stack->addWidget(busyPage);

    // The help drawer beside the reports, and whether it opens with the window.
    m_helpDrawer = new QFrame;
    m_helpDrawer->setObjectName(QStringLiteral("journalHelpDrawer"));
    m_helpDrawer->setFrameShape(QFrame::StyledPanel);
    // A fixed width also sets the maximum width, which fitHelpText() reads back to work out the
    // width of the text.
    m_helpDrawer->setFixedWidth(240);
    auto* drawerLayout = new QVBoxLayout(m_helpDrawer);
    auto* helpText = new QLabel(text("JournalHelpText"));
    helpText->setObjectName(QStringLiteral("journalHelpText"));
    helpText->setWordWrap(true);
    helpText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The whole text, every paragraph: as tall as it needs where the screen allows, scrolling on a lower one.
    auto* helpScroll = new QScrollArea;
    helpScroll->setWidget(helpText);
    helpScroll->setWidgetResizable(true);
    helpScroll->setFrameShape(QFrame::NoFrame);
    helpScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    drawerLayout->addWidget(helpScroll, 1);
    m_helpScroll = helpScroll;
    auto* always = new QCheckBox(text("Open the help with the window"));
    always->setObjectName(settingkeys::alwaysShowJournalHelpDrawer.name());
    drawerLayout->addWidget(always);
    m_helpDrawer->hide();
    auto* helpButton = button(QStringLiteral("journalHelpButton"), QStringLiteral("?"));
    helpButton->setFixedWidth(32);
    helpButton->setToolTip(text("Help"));
    auto* body = new QHBoxLayout;
    auto* main = new QVBoxLayout;
    main->addWidget(m_stack, 1);
    main->addWidget(helpButton, 0, Qt::AlignLeft);
    body->addLayout(main, 1);
    body->addWidget(m_helpDrawer);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(body);
    connect(helpButton, &QPushButton::clicked, this, [this] {
        // isHidden() tells whether the drawer itself was hidden, whatever the state of its window.
        // The height is fitted before adjustSize(), so that the window grows to the new minimum,
        // and only then moved back onto the screen.
        m_helpDrawer->setVisible(m_helpDrawer->isHidden());
        fitHelpText();
        adjustSize();
        keepOnScreen(this);
    });
    if (m_settings) {
        always->setChecked(m_settings->get(settingkeys::alwaysShowJournalHelpDrawer));
        connect(always, &QCheckBox::toggled, this, [this](bool on) {
            // Writing only a differing value avoids a needless change signal.
            if (m_settings->get(settingkeys::alwaysShowJournalHelpDrawer) != on)
                m_settings->set(settingkeys::alwaysShowJournalHelpDrawer, on);
        });
        // The check box is the context object, so the connection ends with it. The blocker keeps
        // setChecked() from firing toggled and running the handler above again.
        connect(m_settings, &SettingsStore::changed, always, [this, always](const QString& key) {
            if (key == settingkeys::alwaysShowJournalHelpDrawer.name()) {
                const QSignalBlocker block(always);
                always->setChecked(m_settings->get(settingkeys::alwaysShowJournalHelpDrawer));
            }
        });
    } else {
        always->setEnabled(false);
    }

    connect(m_outputButtons[0], &QPushButton::clicked, this, [this] { m_controller->output().previewJournal(); });
    connect(m_outputButtons[1], &QPushButton::clicked, this, [this] { m_controller->output().printJournal(); });
    connect(m_outputButtons[2], &QPushButton::clicked, this, [this] { m_controller->output().exportJournal(); });
    // The activated signal comes from a choice by the user and not from setCurrentIndex(), so
    // refresh() cannot write the setting. The new kind is stored before the controller is told, so
    // that it finds the current value there.
    connect(m_exportKind, &QComboBox::activated, this, [this](int index) {
        if (m_settings)
            m_settings->set(settingkeys::selectedYearExport, m_exportKind->itemData(index).toInt());
        m_controller->output().journalTagKindAction();
    });
    connect(&m_controller->output(), &AnnualReportOutput::windowStateChanged, this, &JournalWindow::refresh);
    connect(&m_controller->output(), &AnnualReportOutput::windowRaised, this, &JournalWindow::bringToFront);
    if (m_settings)
        connect(m_settings, &SettingsStore::changed, this, [this](const QString& key) {
            if (key == settingkeys::selectedYearExport.name() || key == settingkeys::journalButtonsHidden.name())
                refresh();
        });
    // Without this first call the widgets would show their defaults until a signal arrives.
    refresh();
}

JournalWindow::~JournalWindow() = default;

// Without a localizer the key itself is shown, which is why most keys are readable English.
QString JournalWindow::text(const char* key) const
{
    const QString k = QString::fromUtf8(key);
    return m_localizer ? m_localizer->text(k) : k;
}

// Can be called at any time and repeatedly, as it only copies state into the widgets. The blockers
// keep the buttons and the popup from reporting these changes as if they were input.
void JournalWindow::refresh()
{
    const JournalWindowState& st = m_controller->output().windowState();
    for (size_t i = 0; i < m_reportButtons.size(); ++i) {
        const QSignalBlocker block(m_reportButtons[i]);
        m_reportButtons[i]->setChecked(st.reportButtonOn[i]);
    }
    for (QPushButton* b : m_outputButtons)
        b->setEnabled(st.outputButtonsEnabled);
    // Without settings the row is shown.
    m_outputRow->setVisible(!(m_settings && m_settings->get(settingkeys::journalButtonsHidden)));
    if (m_settings) {
        const int code = int(m_settings->get(settingkeys::selectedYearExport));
        int index = m_exportKind->findData(code);
        // A stored code of 7, say, is not in the table, so findData() gives -1 and the popup falls
        // back to CSV. The stored value is left as it is.
        if (index < 0)
            index = m_exportKind->findData(kCsvKind);
        const QSignalBlocker block(m_exportKind);
        m_exportKind->setCurrentIndex(index);
    }
    m_stack->setCurrentIndex(st.contentHidden ? 1 : 0);
    m_indicator->setVisible(!st.indicatorHidden);
    m_indicator->setRange(0, st.indicatorRunning ? 0 : 1);
}

void JournalWindow::bringToFront()
{
    refresh();
    // An open drawer stays open; a closed one opens when the setting asks for it.
    if (m_settings && m_settings->get(settingkeys::alwaysShowJournalHelpDrawer))
        m_helpDrawer->show();
    fitHelpText();
    adjustSize();
    showCentredInFront(this);
}

// Sets the scroll area's minimum height to that of the wrapped text, limited by the screen. With
// 1040 pixels available the limit is 880: a text of 500 gets 500, one of 1200 gets 880 and
// scrolls.
void JournalWindow::fitHelpText()
{
    auto* text = qobject_cast<QLabel*>(m_helpScroll->widget());
    if (!text)
        return;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // The 160 pixels are left for the rest of the window; 600 serves when no screen is known.
    const int room = screen ? screen->availableGeometry().height() - 160 : 600;
    const QMargins margins = m_helpDrawer->layout()->contentsMargins();
    // Computed from the fixed width, since the real one is not settled before the drawer has been
    // laid out. With side margins of 9 and a frame of 1 the text gets 240 - 9 - 9 - 2 = 220.
    const int width = m_helpDrawer->maximumWidth() - margins.left() - margins.right() - 2 * m_helpDrawer->frameWidth();
    // heightForWidth() may give -1, which qMax() turns into 0.
    m_helpScroll->setMinimumHeight(qMax(0, qMin(text->heightForWidth(width), room)));
}

} // namespace selvano
