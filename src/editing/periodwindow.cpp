/*
 * Builds one window that serves years or tabs, depending on m_config.year, and keeps it in step
 * with the state held by Periods. Clicks call Periods, whose change signals lead back to
 * syncWindow(); the record controller's signals lead to syncPopUp(). The current pane is kept in a
 * setting that is followed in both directions, with signal blockers to stop the echo. Closing is
 * decided by Periods, so both Done and the title bar's button go through done().
 */
#include "editing/periodwindow.h"

#include "platform/localization.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/windowing.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvano {

void PeriodWindow::setFilesView(QWidget* view)
{
    // Item 0 is the stretch that the constructor put above the refresh button. takeAt() hands over
    // ownership, hence the delete. Call this once per window: afterwards item 0 belongs to the
    // view.
    auto* layout = qobject_cast<QVBoxLayout*>(m_filesPane->layout());
    // The view takes the stretch's place.
    delete layout->takeAt(0);
    view->setParent(m_filesPane);
    layout->insertWidget(0, view, 1);
}

QString PeriodWindow::loc(const AddController* controller, const char* key)
{
    const QString k = QString::fromUtf8(key);
    // A null controller is allowed and gives the key back as the text.
    const Localizer* l = controller ? controller->services().localizer : nullptr;
    return l ? l->text(k) : k;
}

// The Qt::Window flag makes this a window of its own even with a parent. The controller, its
// settings and config.paneSetting are used without a check, so none may be null.
PeriodWindow::PeriodWindow(AddController* controller, const Config& config, QWidget* parent)
    : QWidget(parent, Qt::Window), m_controller(controller), m_config(config)
{
    setWindowTitle(config.windowTitle);

    auto* outer = new QHBoxLayout(this);
    auto* main = new QVBoxLayout;
    outer->addLayout(main, 1);

    m_panes = new QTabWidget(this);
    m_panes->setObjectName(QStringLiteral("panes"));
    auto* general = new QWidget(m_panes);
    auto* form = new QFormLayout(general);
    m_popUp = new QComboBox(general);
    m_popUp->setObjectName(QString::fromLatin1(config.popUpName));
    m_popUp->setMinimumWidth(220);
    form->addRow(config.choiceLabel, m_popUp);
    m_panes->addTab(general, loc(controller, "General"));

    m_filesPane = new QWidget(m_panes);
    m_filesPane->setObjectName(QStringLiteral("filesPane"));
    auto* files = new QVBoxLayout(m_filesPane);
    m_filesButton = new QPushButton(loc(controller, "Refresh"), m_filesPane);
    m_filesButton->setObjectName(QString::fromLatin1(config.filesButtonName));
    // Must remain the first item, since setFilesView() removes whatever stands at position 0.
    files->addStretch(1);
    files->addWidget(m_filesButton, 0, Qt::AlignRight);
    m_panes->addTab(m_filesPane, loc(controller, "Files"));
    main->addWidget(m_panes, 1);

    auto* buttons = new QHBoxLayout;
    m_helpButton = new QPushButton(loc(controller, "Help"), this);
    m_helpButton->setObjectName(QString::fromLatin1(config.helpButtonName));
    m_doneButton = new QPushButton(loc(controller, "Done"), this);
    m_doneButton->setObjectName(QStringLiteral("doneButton"));
    m_doneButton->setDefault(true);
    buttons->addWidget(m_helpButton);
    // ---- shared popover: the comment of the year or tab ----
    m_commentButton = new QPushButton(loc(controller, "Comment"), this);
    m_commentButton->setObjectName(QStringLiteral("commentButton"));
    // The number selects the popover: 12 and 14 are the comments of a year and a tab, 11 and 13
    // their quick help. The clicked button is sent along.
    connect(m_commentButton, &QPushButton::clicked, this,
            [this] { emit popoverRequested(m_config.year ? 12 : 14, m_commentButton); });
    // The short help in the popover, beside the drawer's.
    auto* helpPopover = new QToolButton(this);
    helpPopover->setObjectName(QStringLiteral("helpPopoverButton"));
    helpPopover->setText(QStringLiteral("?"));
    helpPopover->setToolTip(loc(controller, "Quick help"));
    connect(helpPopover, &QToolButton::clicked, this,
            [this, helpPopover] { emit popoverRequested(m_config.year ? 11 : 13, helpPopover); });
    // Placed at 0, so it stands to the left of the Help button although that one was added
    // earlier.
    buttons->insertWidget(0, helpPopover);
    buttons->addWidget(m_commentButton);
    // ---- end shared popover ----
    buttons->addStretch(1);
    buttons->addWidget(m_doneButton);
    main->addLayout(buttons);

    m_drawer = new QFrame(this);
    m_drawer->setObjectName(QString::fromLatin1(config.drawerName));
    m_drawer->setFrameShape(QFrame::StyledPanel);
    auto* drawer = new QVBoxLayout(m_drawer);
    auto* help = new QLabel(config.helpText, m_drawer);
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* closeHelp = new QPushButton(loc(controller, "Close"), m_drawer);
    closeHelp->setObjectName(QStringLiteral("closeDrawerButton"));
    // Whether the drawer opens with the window.
    const BoolSetting& alwaysKey =
        config.year ? settingkeys::alwaysShowYearHelpDrawer : settingkeys::alwaysShowTabHelpDrawer;
    auto* always = new QCheckBox(loc(controller, "Open the help with the window"), m_drawer);
    always->setObjectName(alwaysKey.name());
    SettingsStore* settings = controller->services().settings;
    // Set before toggled is connected, so that loading the stored value does not write it back.
    always->setChecked(settings->get(alwaysKey));
    // The handler outlives the constructor, so it holds the setting by value and not through the
    // local reference.
    connect(always, &QCheckBox::toggled, this, [settings, alwaysKey](bool on) {
        if (settings->get(alwaysKey) != on)
            settings->set(alwaysKey, on);
    });
    // With the box as receiver, the connection ends when the box is destroyed. The blocker keeps a
    // change made elsewhere from being reported again as a click.
    connect(settings, &SettingsStore::changed, always, [settings, always, alwaysKey](const QString& changed) {
        if (changed == alwaysKey.name()) {
            const QSignalBlocker block(always);
            always->setChecked(settings->get(alwaysKey));
        }
    });
    drawer->addWidget(help, 1);
    drawer->addWidget(always);
    drawer->addWidget(closeHelp, 0, Qt::AlignRight);
    // 220 pixels, or what the box's and the button's texts need in the user's language.
    m_drawer->setFixedWidth(qMax(220, m_drawer->minimumSizeHint().width()));
    outer->addWidget(m_drawer);
    // Hidden explicitly, because a child widget would otherwise appear together with its window;
    // syncWindow() then opens it if the state says so.
    m_drawer->hide();

    // A local copy, so the three lambdas that call Periods with the controller as their context
    // need not reach through this window.
    const bool year = config.year;
    // activated is sent for a choice by the user, not for setCurrentIndex(), so filling the popup
    // does not write to the record.
    connect(m_popUp, &QComboBox::activated, this, &PeriodWindow::choose);
    connect(m_doneButton, &QPushButton::clicked, this, &PeriodWindow::done);
    connect(m_helpButton, &QPushButton::clicked, controller, [controller, year] {
        year ? controller->periods().showYearHelp() : controller->periods().showTabHelp();
    });
    connect(closeHelp, &QPushButton::clicked, controller, [controller, year] {
        year ? controller->periods().closeYearHelp() : controller->periods().closeTabHelp();
    });
    connect(m_filesButton, &QPushButton::clicked, controller, [controller, year] {
        year ? controller->periods().refreshYearFiles() : controller->periods().refreshTabFiles();
    });
    connect(m_panes, &QTabWidget::currentChanged, this, [this](int index) {
        // Qt reports -1 when no pane is current, and that must not reach the setting.
        if (index >= 0)
            m_controller->services().settings->set(*m_config.paneSetting, index);
    });

    connect(&controller->periods(), year ? &Periods::yearWindowChanged : &Periods::tabWindowChanged, this,
            &PeriodWindow::syncWindow);
    // Other settings change too; without the filter each of them would reset the pane.
    connect(controller->services().settings, &SettingsStore::changed, this, [this](const QString& key) {
        if (key == m_config.paneSetting->name())
            syncPane();
    });
    ArrayController* records = recordController();
    // The value shown can change through another selection, a changed list or an edit of the
    // record, hence all three signals.
    connect(records, &ArrayController::selectionChanged, this, &PeriodWindow::syncPopUp);
    connect(records, &ArrayController::arrangedObjectsChanged, this, &PeriodWindow::syncPopUp);
    connect(records, &ArrayController::objectChanged, this, &PeriodWindow::syncPopUp);

    // Signals report later changes only, so the starting state is fetched here. syncWindow() comes
    // last because it may show the window, which by then is filled.
    syncPopUp();
    syncPane();
    syncWindow();
}

const AddController::PeriodWindowState& PeriodWindow::state() const
{
    return m_config.year ? m_controller->periods().yearWindowState() : m_controller->periods().tabWindowState();
}

ArrayController* PeriodWindow::recordController() const
{
    return m_config.year ? m_controller->controllers().yearController : m_controller->controllers().listController;
}

QString PeriodWindow::currentValue() const
{
    return m_config.year ? m_controller->periods().yearPopUpTitle() : m_controller->periods().listPopUpTitle();
}

void PeriodWindow::choose(int index)
{
    // The text is taken, not the position, because syncPopUp() may put an extra value in front:
    // with one there, index 1 is the first regular choice.
    const QString title = m_popUp->itemText(index);
    m_config.year ? m_controller->periods().chooseYear(title) : m_controller->periods().choosePeriod(title);
}

void PeriodWindow::syncPopUp()
{
    const QSignalBlocker block(m_popUp);
    const QString value = currentValue();
    QStringList items = m_config.choices;
    // A value from older data that is not on the list is shown as it is.
    if (!value.isEmpty() && !items.contains(value))
        items.prepend(value);
    m_popUp->clear();
    m_popUp->addItems(items);
    // addItems() makes the first entry current in an empty box. Setting -1 for an empty value
    // avoids showing a choice that the record does not hold.
    m_popUp->setCurrentIndex(value.isEmpty() ? -1 : int(items.indexOf(value)));
    m_popUp->setEnabled(recordController()->hasSelection());
}

void PeriodWindow::syncPane()
{
    const qint64 pane = m_controller->services().settings->get(*m_config.paneSetting);
    const QSignalBlocker block(m_panes);
    // With two panes, 0 and 1 are used as stored, while -1 or 5 shows pane 0. The blocker keeps
    // that fallback from overwriting the setting.
    m_panes->setCurrentIndex(pane >= 0 && pane < m_panes->count() ? int(pane) : 0);
}

void PeriodWindow::syncWindow()
{
    const AddController::PeriodWindowState& s = state();
    // isVisibleTo(this) tells whether the drawer would show along with the window; isVisible()
    // would be false whenever the window itself is hidden.
    const bool drawerChanged = m_drawer->isVisibleTo(this) != s.drawerOpen;
    m_drawer->setVisible(s.drawerOpen);
    if (drawerChanged && isVisible())
        adjustSize(); // the help shows its whole text
    if (!s.visible) {
        hide();
        return;
    }
    // A changed count brings even an open window to the front. Opening the drawer leaves the count
    // alone, so the window stays where the user moved it.
    if (s.broughtToFront != m_broughtToFront || !isVisible()) {
        m_broughtToFront = s.broughtToFront;
        syncPane();
        adjustSize();
        showCentredInFront(this);
    }
}

void PeriodWindow::done()
{
    // Nothing is hidden here. If Periods accepts, its change signal reaches syncWindow(), which
    // hides the window; if not, the window stays.
    m_config.year ? m_controller->periods().closeYear() : m_controller->periods().closeList();
}

void PeriodWindow::closeEvent(QCloseEvent* event)
{
    // The title bar's close button is the Done button: the window closes once a choice is made.
    event->ignore();
    // Accepting the event would hide the window even when Periods refuses, and its state would
    // still say visible.
    done();
}

} // namespace selvano
