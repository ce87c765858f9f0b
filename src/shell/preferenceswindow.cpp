/*
 * Builds the preferences window, switches its panes and sizes it to the pane shown. The
 * constructor creates the toolbar actions, the hidden panes, the content view and the help drawer,
 * then makes the first switch. Toolbar buttons, shortcuts and openAt() all end in changePanes(),
 * which swaps the pane, records it in m_current, then calls fitToPane() and focusFirstControl(),
 * which read that value. A tag indexes kPanes, m_panes and m_paneActions alike, while
 * kToolbarOrder turns a toolbar position into a tag. Opening or closing the drawer runs
 * fitToPane() again, because the drawer's width counts towards the window's.
 */
#include "shell/preferenceswindow.h"

#include "model/recordviews.h"
#include "platform/images.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/windowing.h"
#include "shell/settingbinding.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

namespace selvano {

namespace {

// The fixed data of one pane. A tag is the index into the table of these, so its rows must keep
// the order of the Pane enum. A minimum height of 0 leaves the height to the pane's own size
// hints.
struct PaneInfo {
    const char* identifier;
    const char* label;
    const char* image;
    const char* view;
    const char* helpKey;
    int minimumWidth;
    int minimumHeight;
};

// By tag.
const PaneInfo kPanes[PreferencesWindow::kPaneCount] = {
    {"GeneralItemIdentifier", "General", "prefsGeneralTemplate", "generalView", "GeneralHelpText", 560, 0},
    {"DataItemIdentifier", "Data", "prefsDataTemplate", "dataView", "DataHelpText", 600, 0},
    {"CategoriesItemIdentifier", "Categories", "prefsGroupsTemplate", "categoriesView", "CategoriesHelpText", 560, 400},
    {"AccountsItemIdentifier", "Accounts", "prefsBankTemplate", "accountsView", "AccountsHelpText", 600, 440},
    {"TemplatesItemIdentifier", "Templates", "prefsTemplatesTemplate", "templatesView", "TemplatesHelpText", 640, 400},
    {"AccountItemIdentifier", "Clients", "prefsAccountsTemplate", "accountView", "ClientsHelpText", 620, 480},
    {"DatevItemIdentifier", "Taxes", "prefsTaxesTemplate", "datevView", "TaxesHelpText", 560, 0},
};

// The toolbar's order: General, Taxes, Clients, Data, Categories, Accounts, Templates.
const int kToolbarOrder[PreferencesWindow::kPaneCount] = {0, 6, 5, 1, 2, 3, 4};

// The Accounts pane's menu of the charts of accounts.
QPushButton* makeChartsButton(PreferencesCommands& commands, const Localizer* localizer, QWidget* parent)
{
    const auto text = [localizer](const char* key) { return prefsText(localizer, key); };
    auto* charts = smallButton(text("Charts of Accounts"), QStringLiteral("chartsButton"), parent);
    auto* menu = new QMenu(charts);
    // The commands' owner keeps these actions; the menu shows them without owning them, so they
    // can be found and connected by name apart from this button.
    menu->addAction(commands.make("loadCompleteAccounts", text("Load the complete DATEV chart (SK04)…")));
    menu->addAction(commands.make("loadDefaultAccounts", text("Load the standard DATEV chart (after SK04)…")));
    menu->addAction(commands.make("loadMinimalAccounts", text("Load the minimal chart…")));
    menu->addSeparator();
    menu->addAction(commands.make("importAccountsCSV", text("Add accounts from a CSV file…")));
    menu->addAction(commands.make("exportAccountsCSV", text("Save the chart as a CSV file…")));
    menu->addSeparator();
    menu->addAction(commands.make("runPlanmacher", text("Open the chart editor")));
    // setMenu takes no ownership; the menu is deleted as the button's child.
    charts->setMenu(menu);
    return charts;
}

} // namespace

// Passes no images, alerts, controllers or delegate. The braces follow the order of Context's
// members, so a new member there needs a look here.
PreferencesWindow::PreferencesWindow(SettingsStore* settings, const Localizer* localizer, QWidget* parent)
    : PreferencesWindow(Context{settings, localizer, nullptr, nullptr, {}, nullptr}, parent)
{
}

// The order of the body matters: the panes take m_commands and the context, and the closing
// firstPane() needs the actions, panes, content layout, help label, drawer and toolbar to exist.
PreferencesWindow::PreferencesWindow(const Context& context, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(context), m_commands(this)
{
    setObjectName(QStringLiteral("prefs"));
    const Localizer* const localizer = m_ctx.localizer;
    const auto text = [localizer](const char* key) { return prefsText(localizer, key); };

    // The toolbar: fixed, nothing to customise or store.
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Selvano.kvpreferencepanel.toolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(32, 32));
    m_paneGroup = new QActionGroup(this);
    // changePanes() checks one action, and the group unchecks the one before.
    m_paneGroup->setExclusive(true);
    // Walks toolbar positions but stores by tag: the second button has tag 6, so Taxes lands in
    // m_paneActions[6], matching kPanes[6].
    for (const int tag : kToolbarOrder) {
        const PaneInfo& info = kPanes[tag];
        auto* action = new QAction(text(info.label), m_toolbar);
        action->setObjectName(QString::fromLatin1(info.identifier));
        action->setData(tag);
        action->setCheckable(true);
        if (m_ctx.images)
            action->setIcon(m_ctx.images->icon(QString::fromLatin1(info.image)));
        m_paneGroup->addAction(action);
        m_toolbar->addAction(action);
        m_paneActions[tag] = action;
        // triggered() comes from the user's choice and not from setChecked(), so changePanes() can
        // check the action without calling itself again.
        connect(action, &QAction::triggered, this, [this, tag] { changePanes(tag); });
        // In the Tab order, unlike a toolbar's usual buttons; Space switches.
        if (QWidget* button = m_toolbar->widgetForAction(action))
            button->setFocusPolicy(Qt::TabFocus);
    }
    const auto shortcut = [this](const QList<QKeySequence>& keys, int step) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // A shortcut works only once its action is added to a widget; with the window context it
        // then fires whichever control in the window has the focus.
        addAction(action);
        connect(action, &QAction::triggered, this, [this, step] { showNeighbourPane(step); });
    };
    shortcut({QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::Key_Tab)}, 1);
    // Qt can report Shift+Tab as Backtab, so both spellings of the backward key are registered.
    shortcut({QKeySequence(Qt::CTRL | Qt::Key_PageUp), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
             -1);
    auto* closeAction = new QAction(this);
    QList<QKeySequence> closeKeys{QKeySequence(Qt::CTRL | Qt::Key_W)};
    // Adds the platform's own close keys and skips one already listed, so that Ctrl+W is not
    // entered twice.
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Close))
        if (!closeKeys.contains(key))
            closeKeys << key;
    closeAction->setShortcuts(closeKeys);
    closeAction->setShortcutContext(Qt::WindowShortcut);
    addAction(closeAction);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("contentView"));
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);

    SettingsStore* const settings = m_ctx.settings;
    const SharedControllers& ctl = m_ctx.controllers;
    // The panes start as children of the window; changePanes() moves one at a time into the
    // content view. Each is kept twice, by tag for switching and by its own type for the
    // accessors.
    m_panes[General] = m_general = new GeneralPrefsPane(settings, localizer, this);
    m_panes[Data] = m_data = new DataPrefsPane(settings, localizer, m_commands, this);
    m_panes[Clients] = m_clients = new ClientsPrefsPane(ctl.clientController, m_ctx.delegate, m_ctx.alerts, localizer, this);
    m_panes[Categories] = m_categories = new ListPrefsPane(
        {text("Categories"), text("CategoriesPaneIntro"), "groupsTable", {GroupKeys::title()}, {text("Title")}, {true},
         "addGroup", "removeGroup"},
        ctl.groupController, m_ctx.alerts, localizer, m_commands, nullptr, this);
    m_panes[Accounts] = m_accounts = new ListPrefsPane(
        {text("Accounts"), text("AccountsPaneIntro"), "accountsTable", {AccountKeys::number(), AccountKeys::title()},
         {text("Number"), text("Account Title")}, {true, true}, "addAccount", "removeAccount"},
        ctl.accountController, m_ctx.alerts, localizer, m_commands, makeChartsButton(m_commands, localizer, this), this);
    // The key, title and editable lists run in parallel, four entries each; only the first flag,
    // for the description, is true.
    m_panes[Templates] = m_templates = new ListPrefsPane(
        {text("Templates"), text("TemplatesPaneIntro"), "templateTable",
         {ItemKeys::title(), ItemKeys::group(), ItemKeys::account(), ItemKeys::enteredAmount()},
         {text("Description"), text("Category"), text("Account"), text("Amount")}, {true, false, false, false},
         "addTemplate", "removeTemplate"},
        ctl.templateController, m_ctx.alerts, localizer, m_commands, nullptr, this);
    m_panes[Taxes] = m_taxes = new TaxesPrefsPane(settings, localizer, this);
    // Each tag must have its pane by now, as the loop uses the pointers unchecked. The explicit
    // hide() matters: Qt shows a child that was not hidden together with its parent, which would
    // put all the panes on top of each other.
    for (int tag = 0; tag < kPaneCount; ++tag) {
        m_panes[tag]->setObjectName(QString::fromLatin1(kPanes[tag].view));
        m_panes[tag]->hide();
    }
    // Every pane's "?" opens or closes the drawer.
    for (PreferencesPane* p : {static_cast<PreferencesPane*>(m_general), static_cast<PreferencesPane*>(m_data),
                               static_cast<PreferencesPane*>(m_clients), static_cast<PreferencesPane*>(m_categories),
                               static_cast<PreferencesPane*>(m_accounts), static_cast<PreferencesPane*>(m_templates),
                               static_cast<PreferencesPane*>(m_taxes)})
        connect(p, &PreferencesPane::helpButtonClicked, this, [this] {
            if (isHelpDrawerClosed())
                openHelpDrawer();
            else
                closeHelpDrawer();
        });

    m_drawer = new QFrame(this);
    m_drawer->setObjectName(QStringLiteral("helpDrawer"));
    m_drawer->setFrameShape(QFrame::StyledPanel);
    m_drawer->setFixedWidth(240);
    auto* drawerLayout = new QVBoxLayout(m_drawer);
    // The drawer is as tall as the pane; a longer help text scrolls.
    auto* helpScroll = new QScrollArea(m_drawer);
    helpScroll->setFrameShape(QFrame::NoFrame);
    // Lets the label take the width of the visible area, so that its text wraps there and grows
    // downwards into the scrolling part.
    helpScroll->setWidgetResizable(true);
    helpScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_helpText = new QLabel(helpScroll);
    m_helpText->setObjectName(QStringLiteral("helpText"));
    m_helpText->setWordWrap(true);
    // Without the top alignment a short text would sit in the vertical middle of the drawer.
    m_helpText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    helpScroll->setWidget(m_helpText);
    drawerLayout->addWidget(helpScroll, 1);
    // Whether the drawer opens with the window (GUIController::showPrefs reads it).
    auto* always = new QCheckBox(text("Open the help with the window"), m_drawer);
    always->setObjectName(settingkeys::alwaysShowPrefsHelpDrawer.name());
    bindSetting(always, settings, settingkeys::alwaysShowPrefsHelpDrawer);
    drawerLayout->addWidget(always);
    auto* hide = new QPushButton(text("Hide Help"), m_drawer);
    drawerLayout->addWidget(hide, 0, Qt::AlignRight);
    // Hidden before firstPane() runs, so that the first size is worked out without the drawer.
    m_drawer->hide();
    connect(hide, &QPushButton::clicked, this, &PreferencesWindow::closeHelpDrawer);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    // The content view takes all the spare width; the drawer keeps its fixed 240.
    body->addWidget(m_content, 1);
    body->addWidget(m_drawer);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addLayout(body, 1);

    // Once loaded: the General pane, the window centred.
    firstPane();
    centreOnScreen(this);
}

// Child widgets and actions go through QObject parentage; the raw pointers in the context are not
// deleted here.
PreferencesWindow::~PreferencesWindow() = default;

// The range check guards the table: -1 or 7 gives a null string instead of a read outside kPanes.
QString PreferencesWindow::paneIdentifier(int tag)
{
    return tag >= 0 && tag < kPaneCount ? QString::fromLatin1(kPanes[tag].identifier) : QString();
}

QString PreferencesWindow::paneLabel(int tag)
{
    return tag >= 0 && tag < kPaneCount ? QString::fromLatin1(kPanes[tag].label) : QString();
}

// A list kept by hand beside the calls that make the actions. command() looks in the hash instead,
// so a name listed here gives null there until an action of that name has been made.
QStringList PreferencesWindow::commandNames()
{
    return {QStringLiteral("setLibraryPath"),      QStringLiteral("setBackupPath"),
            QStringLiteral("setDocumentsPath"),    QStringLiteral("addGroup"),
            QStringLiteral("removeGroup"),         QStringLiteral("addAccount"),
            QStringLiteral("removeAccount"),       QStringLiteral("loadCompleteAccounts"),
            QStringLiteral("loadDefaultAccounts"), QStringLiteral("loadMinimalAccounts"),
            QStringLiteral("importAccountsCSV"),   QStringLiteral("exportAccountsCSV"),
            QStringLiteral("runPlanmacher"),       QStringLiteral("addTemplate"),
            QStringLiteral("removeTemplate"),      QStringLiteral("useCustomLocation")};
}

// ---- switching panes -----------------------------------------------------------------

QWidget* PreferencesWindow::pane(int tag) const
{
    // Null for a tag out of range; changePanes() relies on this at the first switch, when
    // m_current is still -1.
    return tag >= 0 && tag < kPaneCount ? m_panes[tag] : nullptr;
}

QAction* PreferencesWindow::paneAction(int tag) const
{
    return tag >= 0 && tag < kPaneCount ? m_paneActions[tag] : nullptr;
}

QSize PreferencesWindow::paneSize(int tag) const
{
    QWidget* p = pane(tag);
    if (!p)
        return {};
    const PaneInfo& info = kPanes[tag];
    // expandedTo takes the larger value in each direction. For Categories, a hint of 500 by 450
    // becomes 560 by 450 with the minimum of 560 by 400; a minimum hint of 580 by 300 then widens
    // it to 580 by 450.
    return p->sizeHint().expandedTo(QSize(info.minimumWidth, info.minimumHeight)).expandedTo(p->minimumSizeHint());
}

// Choosing the pane already shown skips just the swap: title, help text, size and focus are still
// set again.
void PreferencesWindow::changePanes(int tag)
{
    QWidget* next = pane(tag);
    if (!next)
        return;
    setWindowTitle(QStringLiteral("Preferences - ") + QString::fromLatin1(kPanes[tag].label));
    m_paneActions[tag]->setChecked(true);
    // Set even while the drawer is closed, so that opening it needs no further update.
    m_helpText->setText(prefsText(m_ctx.localizer, kPanes[tag].helpKey));
    if (m_current != tag) {
        if (QWidget* previous = pane(m_current)) {
            // Taking the pane out of the layout leaves it a child of the content view, hence the
            // change of parent that follows.
            m_contentLayout->removeWidget(previous);
            previous->setParent(this); // out of the content view, still owned here
            previous->hide();
        }
        m_current = tag;
        next->setParent(m_content);
        m_contentLayout->addWidget(next);
        // Needed after setParent(), which leaves a widget hidden, and after the hide() from the
        // constructor.
        next->show();
    }
    // Sizing and focus come last, since both look up the pane through m_current.
    fitToPane(m_animated);
    focusFirstControl();
}

void PreferencesWindow::showNeighbourPane(int step)
{
    // A position in the toolbar, not a tag: the Clients pane has tag 5 but position 2.
    int at = 0;
    while (at < kPaneCount && kToolbarOrder[at] != m_current)
        ++at;
    // Switched by keys: the control with the keyboard shows its focus frame.
    setAttribute(Qt::WA_KeyboardFocusChange);
    // The remainder of a negative number is negative in C++, so the count is added before a second
    // remainder. From General at position 0, step -1 gives -1, then 6, which is Templates (tag 4);
    // from position 6, step 1 gives 7, then 0, General again.
    changePanes(kToolbarOrder[((at + step) % kPaneCount + kPaneCount) % kPaneCount]);
}

void PreferencesWindow::focusFirstControl()
{
    // The first control Tab reaches in the pane; the keyboard never stays behind on a pane
    // that went, nor lands in the help beside it.
    QWidget* shown = pane(m_current);
    if (!shown)
        return;
    // The focus chain is a ring through the whole window, so the walk ends when it is back at the
    // pane, and isAncestorOf() passes over controls of the toolbar, drawer and other panes. If no
    // control qualifies, the focus stays where it was.
    for (QWidget* w = shown->nextInFocusChain(); w && w != shown; w = w->nextInFocusChain()) {
        // Visibility is asked relative to the pane, so this also works while the window itself is
        // not yet on screen, as in the constructor. A widget with a focus proxy would pass the
        // focus elsewhere and is skipped.
        if (shown->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(shown) &&
            !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void PreferencesWindow::keyPressEvent(QKeyEvent* event)
{
    // An Escape that no control took (a cell being edited and an open list take their own).
    if (event->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PreferencesWindow::fitToPane(bool animate)
{
    QSize size = paneSize(m_current);
    // Before a pane is set, paneSize() returns a default QSize, which is invalid.
    if (!size.isValid())
        return;
    // The window's layouts have no margins or spacing, so pane, drawer and toolbar make up its
    // size. A pane of 560 by 300 with the drawer open and a toolbar 60 high gives 800 by 360.
    if (!isHelpDrawerClosed())
        size.rwidth() += m_drawer->width();
    size.rheight() += m_toolbar->sizeHint().height();
    resizeKeepingTopEdge(this, size, animate ? kWindowResizeMilliseconds : 0);
}

// changePanes() may start an animated resize, so the size is applied once more with a duration of
// 0 before the window is shown and centred.
void PreferencesWindow::openAt(int tag)
{
    changePanes(tag);
    // Centred on its final size, so no glide is needed; shown first, so that its frame counts.
    resizeKeepingTopEdge(this, targetGeometry(this).size(), 0);
    show();
    showCentredInFront(this, screen());
}

// ---- help drawer ---------------------------------------------------------------------

bool PreferencesWindow::isHelpDrawerClosed() const
{
    // isHidden() tells whether the drawer itself was hidden. isVisible() would also be false for
    // an open drawer in a window not yet shown, and fitToPane() would then leave out its width.
    return m_drawer->isHidden();
}

void PreferencesWindow::openHelpDrawer()
{
    if (!isHelpDrawerClosed())
        return;
    // Shown before fitting, because fitToPane() asks for the drawer's state to decide on the extra
    // width.
    m_drawer->show();
    fitToPane(false);
}

void PreferencesWindow::closeHelpDrawer()
{
    if (isHelpDrawerClosed())
        return;
    // Hidden before fitting, so that the window gives back the drawer's width.
    m_drawer->hide();
    fitToPane(false);
}

// ---- Clients ---------------------------------------------------------------------------

void PreferencesWindow::focusNewClientField()
{
    QLineEdit* field = m_clients->newClientField();
    // With Clients already shown the switch is left out, and with it the resize and the move to
    // the first control.
    if (m_current != Clients)
        changePanes(Clients);
    // Comes after the switch, which puts the focus on the pane's first control and would otherwise
    // take it from this field.
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

} // namespace selvano
