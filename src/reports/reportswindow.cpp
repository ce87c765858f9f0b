/*
 * Builds the custom-report window and what leads to it: the button that opens one and the progress
 * sheet shown while entries are gathered. Edits in the fields go straight into the controller's
 * ReportsWindowFilter, and the filter button commits both dates before it calls setFilter().
 * Changes come back on two separate paths, window state through refresh() and filter values
 * through refreshFilter(). The second blocks the widgets' signals, so values written by code do
 * not return as user edits. When the controller emits windowRaised, the window brings itself up to
 * date, takes its size and shows itself.
 */
#include "reports/reportswindow.h"

#include "editing/popoverviews.h"
#include "platform/datefield.h"
#include "platform/localization.h"
#include "platform/popover.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/windowing.h"
#include "reports/chartpageview.h"
#include "reports/journalcontroller.h"
#include "reports/journalwindow.h"
#include "reports/reportswindowcontroller.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimeZone>
#include <QVBoxLayout>

#include <utility>

namespace selvano {

void CustomReportController::showCustomReports()
{
    // The pointer is a QPointer, so it turns null once the window is deleted and the call then
    // does nothing.
    if (m_reportWindow)
        showCentredInFront(m_reportWindow);
}

QPushButton* addCustomReportsButton(JournalWindow* window, JournalController* controller, const Localizer* localizer)
{
    // The English title doubles as the lookup key, so without a localizer the button still has a
    // readable text.
    const QString title = localizer ? localizer->text(QStringLiteral("Custom Reports…")) : QStringLiteral("Custom Reports…");
    auto* b = new QPushButton(title);
    b->setObjectName(QStringLiteral("customReportsButton"));
    // The button is made without a parent; adding it to the command row hands it to the window
    // that holds the row.
    window->commandArea()->addWidget(b);
    QObject::connect(b, &QPushButton::clicked, &controller->customReports(), &CustomReportsLauncher::openReports);
    return b;
}

QWidget* installReportsProgressSheet(JournalController* controller, const Localizer* localizer, QWidget* mainWindow)
{
    // As a child of the main window the sheet is deleted with it, which also keeps the mainWindow
    // pointer captured below valid for as long as the sheet lives.
    auto* sheet = new QWidget(mainWindow, Qt::Sheet | Qt::Dialog | Qt::FramelessWindowHint);
    sheet->setObjectName(QStringLiteral("reportsProgressPanel"));
    auto* label = new QLabel(localizer ? localizer->text(QStringLiteral("Gathering the entries of every year…"))
                                       : QStringLiteral("Gathering the entries of every year…"));
    auto* indicator = new QProgressBar;
    indicator->setObjectName(QStringLiteral("reportsProgressIndicator"));
    // A range of 0 to 0 makes the bar a busy indicator without a percentage, as the amount of work
    // is not reported here.
    indicator->setRange(0, 0);
    indicator->setTextVisible(false);
    auto* layout = new QVBoxLayout(sheet);
    layout->addWidget(label);
    layout->addWidget(indicator);
    sheet->hide();
    // The sheet is the context object of the connection, so the lambda is no longer called once
    // the sheet is gone.
    QObject::connect(&controller->customReports(), &CustomReportsLauncher::reportsProgressChanged, sheet, [sheet, mainWindow](bool shown) {
        if (!shown) {
            sheet->hide();
            return;
        }
        // The size has to be settled before the move, because the centring uses the sheet's width.
        // With the main window's centre at x = 600 and a sheet 300 wide, the left edge lands at
        // 450, level with the top of the window's content.
        sheet->adjustSize();
        if (mainWindow) {
            const QRect frame = mainWindow->geometry();
            sheet->move(frame.center().x() - sheet->width() / 2, frame.top());
        }
        sheet->show();
        // show() alone leaves the painting to the event loop; repaint() draws the sheet at once,
        // so it is visible even if the caller goes on working without returning to the loop.
        sheet->repaint();
    });
    return sheet;
}

std::optional<Date> dayWithTimeOf(const QDate& day, std::optional<Date> previous, bool endOfDay)
{
    // An invalid day, as from an emptied date field, means no limit and not some default date.
    if (!day.isValid())
        return std::nullopt;
    // A previous moment wins over endOfDay: 5 March with a previous time of 14:30 gives 5 March
    // 14:30 for a begin and an end date alike. Without one, the begin is 5 March 0:00:00 and the
    // end 5 March 23:59:59, so that the last day counts in full.
    QTime time = endOfDay ? QTime(23, 59, 59) : QTime(0, 0);
    if (previous)
        time = previous->toDateTime().toLocalTime().time();
    // The day and time are joined as local time, matching the toLocalTime() above; mixing in UTC
    // here could shift the moment to a neighbouring day.
    return Date::fromDateTime(QDateTime(day, time));
}

namespace {

QDate localDay(const std::optional<Date>& date)
{
    // The way back from dayWithTimeOf(): the time is dropped, and a missing date becomes an
    // invalid QDate.
    return date ? date->toDateTime().toLocalTime().date() : QDate();
}

QPushButton* button(const char* name, const QString& title)
{
    // The title is shown as passed, so callers translate it first.
    auto* b = new QPushButton(title);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// A choice of titles that also takes a typed beginning.
QComboBox* titleChoice(const char* name)
{
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    // This has to come before the completer() calls below, as a combo box has a completer only
    // while it is editable.
    c->setEditable(true);
    // Typed text stays in the edit field and is not added to the list of titles.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumContentsLength(24);
    // The width follows the 24 characters set above and not the longest title, so long account
    // names do not widen the window.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->completer()->setCompletionMode(QCompleter::PopupCompletion);
    // Suggestions match from the start of a title, in line with the "begins with" filters these
    // boxes serve.
    c->completer()->setFilterMode(Qt::MatchStartsWith);
    return c;
}

} // namespace

// The controller must not be null, since its services, filter and help are used right here,
// whereas a null localizer leaves the English keys as texts. The widgets are built first, then
// connected, and only then filled from the controller.
ReportsWindow::ReportsWindow(ReportsWindowController* controller, const Localizer* localizer,
                             SettingsStore* settings, QWidget* parent)
    : QWidget(parent, Qt::Window), m_controller(controller), m_localizer(localizer)
{
    setObjectName(QStringLiteral("reportsWindow"));
    setWindowTitle(text("Custom Reports"));
    m_shower.setReportWindow(this);

    // The period.
    m_begin = new DateField(controller->services());
    m_begin->setObjectName(QStringLiteral("beginDateField"));
    m_end = new DateField(controller->services());
    m_end->setObjectName(QStringLiteral("endDateField"));
    auto* fromLabel = new QLabel(text("From:"));
    fromLabel->setBuddy(m_begin);
    auto* toLabel = new QLabel(text("To:"));
    toLabel->setBuddy(m_end);
    auto* period = new QHBoxLayout;
    period->addWidget(fromLabel);
    period->addWidget(m_begin);
    period->addSpacing(12);
    period->addWidget(toLabel);
    period->addWidget(m_end);
    period->addStretch();

    // The three filters.
    m_filterAccount = new QCheckBox(text("Account begins with:"));
    m_filterAccount->setObjectName(QStringLiteral("filterAccountSwitch"));
    m_filterCategory = new QCheckBox(text("Category begins with:"));
    m_filterCategory->setObjectName(QStringLiteral("filterCategorySwitch"));
    m_filterCustom = new QCheckBox(text("Comment begins with:"));
    m_filterCustom->setObjectName(QStringLiteral("filterCustomSwitch"));
    m_account = titleChoice("accountChoice");
    m_category = titleChoice("categoryChoice");
    m_comment = new QLineEdit;
    m_comment->setObjectName(QStringLiteral("searchStringField"));
    auto* filters = new QGridLayout;
    filters->addWidget(m_filterAccount, 0, 0);
    filters->addWidget(m_account, 0, 1);
    filters->addWidget(m_filterCategory, 1, 0);
    filters->addWidget(m_category, 1, 1);
    filters->addWidget(m_filterCustom, 2, 0);
    filters->addWidget(m_comment, 2, 1);
    filters->setColumnStretch(1, 1);

    // Help, settings, manual and the filter button.
    m_helpButton = button("helpButton", QStringLiteral("?"));
    m_helpButton->setToolTip(text("Help"));
    // The tag tells showPopover() which of the two popovers to open; the click handler further
    // down reads it back.
    m_helpButton->setProperty("tag", ReportsWindowHelp::kHelpTag);
    // Keeps the "?" button nearly square: a height of 24 allows a width of at most 32.
    m_helpButton->setMaximumWidth(m_helpButton->sizeHint().height() + 8);
    m_settingsButton = button("settingsButton", text("Settings…"));
    m_settingsButton->setProperty("tag", ReportsWindowHelp::kSettingsTag);
    m_manualButton = button("manualButton", text("Manual"));
    m_filterButton = button("filterButton", text("Filter"));
    m_filterButton->setDefault(true);
    auto* commands = new QHBoxLayout;
    commands->addWidget(m_helpButton);
    commands->addWidget(m_settingsButton);
    commands->addWidget(m_manualButton);
    commands->addStretch();
    commands->addWidget(m_filterButton);

    m_outputArea = new QHBoxLayout;
    // The leading stretch pushes the output buttons added later to the right edge.
    m_outputArea->addStretch();

    m_webView = new ChartPageView;
    m_webView->setObjectName(QStringLiteral("webView"));
    m_webView->setMinimumSize(560, 380);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("tabView"));
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->addLayout(period);
    contentLayout->addLayout(filters);
    contentLayout->addLayout(commands);
    contentLayout->addWidget(line);
    // The chart is the only row with a stretch factor, so it takes the extra height when the
    // window grows.
    contentLayout->addWidget(m_webView, 1);
    contentLayout->addLayout(m_outputArea);

    m_indicator = new QProgressBar;
    m_indicator->setObjectName(QStringLiteral("progressIndicator"));
    m_indicator->setTextVisible(false);
    auto* busyPage = new QWidget;
    auto* busyLayout = new QVBoxLayout(busyPage);
    busyLayout->addStretch();
    busyLayout->addWidget(m_indicator);
    busyLayout->addStretch();

    m_stack = new QStackedWidget;
    // The order matters: refresh() selects page 0 for the content and page 1 for the busy display.
    m_stack->addWidget(content);
    m_stack->addWidget(busyPage);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(m_stack);

    // The popovers.
    m_popover = new QtPopover(this);
    QWidget* help = makeHelpPopoverView(QStringLiteral("reportsHelpView"), text("CustomReportsHelpText"), this);
    // Each pair is a setting's key and the title of its switch. The last one is the setting that
    // ReportsWindowController::setArray() reads to open the help by itself.
    QWidget* settingsView = new SettingsPopoverView(
        settings, text("Custom Reports"),
        {{settingkeys::printCustomReportsWithItems.name(), text("Print every entry of the report")},
         {settingkeys::showUnpaid.name(), text("Show the open items")},
         {settingkeys::printCurrency.name(), text("Show the currency")},
         {settingkeys::alwaysShowReportsHelp.name(), text("Open the help with the window")}},
        this);
    settingsView->setObjectName(QStringLiteral("reportsSettingsView"));
    controller->help().setPopover(m_popover, help, settingsView, m_helpButton);

    // The user's changes go to the controller's filter at once.
    ReportsWindowFilter* const filter = &controller->filterFields();
    // The picker delivers only a day, so the time of the filter's current begin date is carried
    // over to the new one.
    connect(m_begin, &DateField::dateChanged, this, [filter](const QDate& day) {
        filter->setBeginDate(dayWithTimeOf(day, filter->filter().beginDate, false));
    });
    connect(m_end, &DateField::dateChanged, this, [filter](const QDate& day) {
        filter->setEndDate(dayWithTimeOf(day, filter->filter().endDate, true));
    });
    connect(m_filterAccount, &QCheckBox::toggled, filter, &ReportsWindowFilter::setFilterAccount);
    connect(m_filterCategory, &QCheckBox::toggled, filter, &ReportsWindowFilter::setFilterCategory);
    connect(m_filterCustom, &QCheckBox::toggled, filter, &ReportsWindowFilter::setFilterCustom);
    connect(m_account, &QComboBox::currentTextChanged, filter, &ReportsWindowFilter::setSelectedAccount);
    connect(m_category, &QComboBox::currentTextChanged, filter, &ReportsWindowFilter::setSelectedCategory);
    connect(m_comment, &QLineEdit::textChanged, filter, &ReportsWindowFilter::setSearchString);
    // If either date cannot be committed the filter does not run, and the chart and the buttons
    // stay as they were.
    connect(m_filterButton, &QPushButton::clicked, this, [this] {
        // A date typed but not yet taken counts.
        if (!m_begin->commit() || !m_end->commit())
            return;
        m_controller->setFilter();
    });
    // Return in a filter text runs the filter, as the default button would in a dialog.
    connect(m_comment, &QLineEdit::returnPressed, m_filterButton, &QPushButton::click);
    for (QComboBox* choice : {m_account, m_category})
        connect(choice->lineEdit(), &QLineEdit::returnPressed, m_filterButton, &QPushButton::click);
    // One handler serves both buttons: the tag picks the popover, and the button itself is passed
    // along with it.
    for (QPushButton* b : {m_helpButton, m_settingsButton})
        connect(b, &QPushButton::clicked, this, [this, b] {
            m_controller->help().showPopover(b->property("tag").toInt(), b);
        });
    connect(m_manualButton, &QPushButton::clicked, this, [this] { m_controller->help().showIBookWindow(); });
    connect(m_controller, &ReportsWindowController::windowStateChanged, this, &ReportsWindow::refresh);
    connect(filter, &ReportsWindowFilter::filterChanged, this, &ReportsWindow::refreshFilter);
    connect(m_controller, &ReportsWindowController::windowRaised, this, [this] {
        refresh();
        refreshFilter();
        // The window opens at least 680 by 700, and larger if its contents ask for more. This runs
        // on each raise, so a size the user has set is replaced.
        resize(sizeHint().expandedTo(QSize(680, 700)));
        m_shower.showCustomReports();
    });
    refreshFilter();
    refresh();
}

ReportsWindow::~ReportsWindow() = default;

QString ReportsWindow::text(const char* key) const
{
    // Keys are UTF-8 because some of them hold characters such as the ellipsis.
    const QString k = QString::fromUtf8(key);
    return m_localizer ? m_localizer->text(k) : k;
}

void ReportsWindow::addOutputButton(QPushButton* button)
{
    m_outputArea->addWidget(button);
    m_outputButtons.append(button);
    // The button takes over the current state at once; otherwise one added after a filter run
    // would be wrong until the next state change.
    button->setEnabled(m_controller->windowState().areButtonsEnabled);
}

void ReportsWindow::refresh()
{
    const ReportsWindowState& st = m_controller->windowState();
    // The list holds QPointers, so a button deleted elsewhere is skipped here.
    for (const QPointer<QPushButton>& b : std::as_const(m_outputButtons))
        if (b)
            b->setEnabled(st.areButtonsEnabled);
    m_stack->setCurrentIndex(st.contentHidden ? 1 : 0);
    // An empty range (0 to 0) keeps the bar moving, while 0 to 1 stops it.
    m_indicator->setRange(0, st.indicatorRunning ? 0 : 1);
    // State changes also arrive for buttons and the busy display, so the page is loaded only when
    // its HTML differs from the one shown.
    if (st.page != m_shownPage) {
        m_shownPage = st.page;
        m_webView->setHtml(st.page);
    }
}

void ReportsWindow::refreshFilter()
{
    const CustomReportFilter& f = m_controller->filterFields().filter();
    {
        // Without the blockers, setDate() could report the dates back to the filter as if the user
        // had chosen them.
        const QSignalBlocker b1(m_begin);
        const QSignalBlocker b2(m_end);
        m_begin->setDate(localDay(f.beginDate));
        m_end->setDate(localDay(f.endDate));
    }
    const auto fillChoice = [](QComboBox* choice, const QStringList& titles, const QString& current) {
        // clear() and addItems() change the current text, and unblocked they would overwrite the
        // selected title in the filter.
        const QSignalBlocker block(choice);
        choice->clear();
        choice->addItems(titles);
        // Adding items to an empty combo box selects the first one, so the selection is removed
        // before the filter's own text, which may be just a typed beginning, is put in.
        choice->setCurrentIndex(-1);
        choice->setEditText(current);
    };
    fillChoice(m_account, m_controller->filterFields().accountTitles(), f.selectedAccount);
    fillChoice(m_category, m_controller->filterFields().categoryTitles(), f.selectedCategory);
    // This blocker and the three below last until the end of the function and so cover the
    // setText() and setChecked() calls.
    const QSignalBlocker b3(m_comment);
    m_comment->setText(f.searchString);
    const QSignalBlocker b4(m_filterAccount);
    const QSignalBlocker b5(m_filterCategory);
    const QSignalBlocker b6(m_filterCustom);
    m_filterAccount->setChecked(f.filterAccount);
    m_filterCategory->setChecked(f.filterCategory);
    m_filterCustom->setChecked(f.filterCustom);
}

} // namespace selvano
