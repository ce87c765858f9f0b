/*
 * Builds the program's secondary windows on demand and runs some of them as sheets on the main
 * window. Accessors build a window on first request, while the visibility and hiding calls look
 * only at what already exists. The welcome dialog holds two views, greeting and set-up assistant,
 * that are swapped in place. A sheet's end handler waits in m_running from beginSheet until
 * sheetFinished takes it out and calls it, whichever way the sheet ended. The start-up sheet uses
 * the same welcome dialog but its own pair of handlers and the m_startupShown flag.
 */
#include "shell/interfacewindows.h"

#include "model/recordviews.h"
#include "model/tablemodel.h"
#include "platform/itemviewkeys.h"
#include "platform/localization.h"
#include "platform/settingkeys.h"
#include "platform/windowing.h"
#include "shell/preferenceswindow.h"
#include "shell/settingbinding.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace selvano {

namespace {

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    // Relative to the font in use: 10 points become 13, so the heading follows the user's font
    // size.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    label->setFont(f);
    return label;
}

QLabel* paragraph(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Plain text keeps characters such as "<" in a translated text from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return label;
}

// Return or Enter typed into a cell being edited ends that cell's editing (the view's delegate
// takes the text) and nothing else: the key would otherwise go on to the window, whose default
// button (the assistant's Finish) it would press.
class CellReturnStopper : public QObject {
public:
    // The view is the parent, so the filter is deleted with it and callers need not keep the
    // pointer.
    explicit CellReturnStopper(QAbstractItemView* view) : QObject(view), m_view(view) { view->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_view || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // The key comes from a cell's editor: the focus is inside the view, not on the view itself.
        const QWidget* focus = QApplication::focusWidget();
        // With no cell being edited the key passes on, so Return in the table can still press the
        // default button.
        if (!focus || focus == m_view || !m_view->isAncestorOf(focus))
            return false;
        // Both steps are needed: Qt offers a key event to the parent widget unless the filter
        // reports it handled and the event is accepted.
        event->accept();
        return true;
    }

private:
    QAbstractItemView* m_view;
};

// Gives the keyboard to the first control inside `view` in the window's Tab order.
void focusFirstControl(QWidget* view)
{
    // The focus chain is a ring through the whole window, so the walk can leave the view and come
    // back; it ends at a match or on reaching the view again. Visibility is tested relative to the
    // window, which lets a control be found while the dialog itself is not on the screen yet. If
    // nothing fits, the focus stays where it was.
    QWidget* const window = view->window();
    QWidget* w = view;
    do {
        w = w->nextInFocusChain();
        if (view->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    } while (w != view);
}

} // namespace

// Takes just the settings and the localizer; the rest of the preferences context stays null or
// empty.
QtInterfaceWindows::QtInterfaceWindows(QWidget* mainWindow, GUIController* controller, SettingsStore* settings,
                                       const Localizer* localizer, QObject* parent)
    : QtInterfaceWindows(mainWindow, controller, PreferencesWindow::Context{settings, localizer, nullptr, nullptr, {}, nullptr},
                         parent)
{
}

QtInterfaceWindows::QtInterfaceWindows(QWidget* mainWindow, GUIController* controller,
                                       const PreferencesWindow::Context& prefs, QObject* parent)
    : QObject(parent), m_main(mainWindow), m_controller(controller), m_localizer(prefs.localizer),
      m_prefsContext(prefs), m_settings(prefs.settings), m_ctl(prefs.controllers)
{
    // The welcome window, the help and documentation windows and the four panels are made when
    // first asked for: the welcome window by the set-up assistant's tables the features wire, or
    // by the start's welcome sheet, after the main window's own start-up wiring.
}

QDialog* QtInterfaceWindows::welcome() const
{
    // The flag is set before building, so a call that comes back in while the window is being
    // built does not start a second one. It also stays set when the dialog is destroyed later:
    // from then on the result is null, not a new dialog. The other lazy accessors use the same
    // pattern.
    if (!m_welcomeBuilt) {
        m_welcomeBuilt = true;
        const_cast<QtInterfaceWindows*>(this)->buildWelcomeWindow();
    }
    return m_welcome;
}

QWidget* QtInterfaceWindows::welcomeView() const
{
    // The call is made for its effect: the view pointers below are filled by buildWelcomeWindow
    // and are not set before it.
    welcome();
    return m_welcomeView;
}

QWidget* QtInterfaceWindows::assiView() const
{
    welcome();
    return m_assiView;
}

QTableView* QtInterfaceWindows::accountsTableSetup() const
{
    welcome();
    return m_accountsSetup;
}

QTableView* QtInterfaceWindows::groupsTableSetup() const
{
    welcome();
    return m_groupsSetup;
}

QWidget* QtInterfaceWindows::textWindow(InterfaceWindow which) const
{
    // Anything but Help gives the documentation window, so callers pass one of these two values.
    auto* self = const_cast<QtInterfaceWindows*>(this);
    if (which == InterfaceWindow::Help) {
        if (!m_helpBuilt) {
            m_helpBuilt = true;
            m_help = self->makeTextWindow(QStringLiteral("helpWindow"), QStringLiteral("Selvano Help"),
                                          QStringLiteral("HelpWindowText"));
        }
        return m_help;
    }
    if (!m_docsBuilt) {
        m_docsBuilt = true;
        m_docs = self->makeTextWindow(QStringLiteral("docWindow"), QStringLiteral("Selvano Documentation"),
                                      QStringLiteral("DocumentationText"));
    }
    return m_docs;
}

QDialog* QtInterfaceWindows::panel(InterfaceSheet which) const
{
    const int key = int(which);
    // Built panels are remembered apart from their pointers: a panel destroyed with the main
    // window gives null here and is not made again.
    if (m_panelsBuilt.contains(key))
        return m_panels.value(key);
    auto* self = const_cast<QtInterfaceWindows*>(this);
    QDialog* made = nullptr;
    switch (which) {
    case InterfaceSheet::First:
        made = self->makePanel(QStringLiteral("firstPanel"), QStringLiteral("First Steps"),
                               QStringLiteral("FirstPanelText"), &InterfaceSheets::closeSheetFirst);
        break;
    case InterfaceSheet::Assi:
        made = self->makePanel(QStringLiteral("assi"), QStringLiteral("Setting Up Selvano"),
                               QStringLiteral("AssiPanelText"), &InterfaceSheets::closeSheetAssi);
        break;
    case InterfaceSheet::Account:
        made = self->makePanel(QStringLiteral("accountPanel"), QStringLiteral("Accounts and Categories"),
                               QStringLiteral("AccountPanelText"), &InterfaceSheets::closeSheetAccount);
        break;
    case InterfaceSheet::Entry:
        // This panel's button goes to openSheet, which ends the entry sheet just as
        // closeSheetEntry does.
        made = self->makePanel(QStringLiteral("entryPanel"), QStringLiteral("Entries and VAT"),
                               QStringLiteral("EntryPanelText"), &InterfaceSheets::openSheet);
        break;
    // The welcome sheet has no panel; sheet() answers for it before coming here. Returning now
    // leaves no entry in either container.
    default:
        return nullptr;
    }
    m_panelsBuilt.insert(key);
    m_panels.insert(key, made);
    return made;
}

PreferencesWindow* QtInterfaceWindows::preferences() const
{
    if (!m_prefsBuilt) {
        m_prefsBuilt = true;
        // A window of its own, not a child of the main window: a sheet running on the
        // main window (the set-up assistant) would otherwise block it and keep it behind.
        m_prefs = new PreferencesWindow(m_prefsContext);
        // The callbacks run in the order they were registered, with m_prefs already set: one that
        // calls preferences() gets this window, and one that registers another callback has it run
        // at once instead of queued.
        for (size_t i = 0; i < m_whenPrefsBuilt.size(); ++i)
            m_whenPrefsBuilt[i](m_prefs);
        // Each callback is used once; clearing also frees what it captured.
        m_whenPrefsBuilt.clear();
    }
    return m_prefs;
}

void QtInterfaceWindows::whenPreferencesBuilt(std::function<void(PreferencesWindow*)> wire)
{
    // Calling an empty std::function later would throw, so it is refused here.
    if (!wire)
        return;
    if (!m_prefsBuilt) {
        m_whenPrefsBuilt.push_back(std::move(wire));
        return;
    }
    // Once the window exists the callback runs immediately; if the window has been destroyed
    // since, the callback is dropped.
    if (m_prefs)
        wire(m_prefs);
}

QtInterfaceWindows::~QtInterfaceWindows()
{
    // This window has no parent to delete it. The guarded pointer is null if it has already gone,
    // and deleting null does nothing.
    delete m_prefs.data();
}

QString QtInterfaceWindows::text(const QString& key) const
{
    // Without a localizer the key itself is shown, so "Close" still reads as "Close" but
    // "WelcomeText" appears as that word.
    return m_localizer ? m_localizer->text(key) : key;
}

QWidget* QtInterfaceWindows::makeTextWindow(const QString& name, const QString& titleKey, const QString& textKey)
{
    // Qt::Window makes it a separate window although it has a parent; the main window still owns
    // it and deletes it with its other children.
    auto* w = new QWidget(m_main, Qt::Window);
    w->setObjectName(name);
    w->setWindowTitle(text(titleKey));
    auto* browser = new QTextBrowser(w);
    browser->setOpenExternalLinks(false);
    browser->document()->setDocumentMargin(14);
    // This text is read as HTML, unlike the panels' texts, which go through paragraph() as plain
    // text.
    browser->setHtml(text(textKey));
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    w->resize(520, 560);
    return w;
}

QDialog* QtInterfaceWindows::makePanel(const QString& name, const QString& titleKey, const QString& textKey,
                                       void (InterfaceSheets::*close)())
{
    auto* panel = new QDialog(m_main);
    panel->setObjectName(name);
    panel->setWindowTitle(text(titleKey));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    layout->addWidget(heading(text(titleKey), panel));
    layout->addWidget(paragraph(text(textKey), panel), 1);
    auto* closeButton = new QPushButton(text(QStringLiteral("Close")), panel);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setDefault(true);
    layout->addWidget(closeButton, 0, Qt::AlignRight);
    panel->setMinimumWidth(440);
    // The button does not hide the panel itself. The click goes to InterfaceSheets, back to
    // endSheet, and from there to the end handler that orders the panel out. The sender is the
    // button, so the disconnect in beginSheet, which covers the dialog's own signals, leaves this
    // connection alone. The controller has to be there when the button is clicked.
    connect(closeButton, &QPushButton::clicked, this, [this, close] { (m_controller->sheets().*close)(); });
    return panel;
}

void QtInterfaceWindows::buildWelcomeWindow()
{
    m_welcome = new QDialog(m_main);
    m_welcome->setObjectName(QStringLiteral("welcomeWindow"));
    m_welcome->setWindowTitle(text(QStringLiteral("Welcome")));

    m_welcomeView = new QWidget(m_welcome);
    m_welcomeView->setObjectName(QStringLiteral("welcomeView"));
    {
        auto* l = new QVBoxLayout(m_welcomeView);
        l->setSpacing(12);
        l->addWidget(heading(text(QStringLiteral("Welcome to Selvano")), m_welcomeView));
        l->addWidget(paragraph(text(QStringLiteral("WelcomeText")), m_welcomeView), 1);
        auto* buttons = new QHBoxLayout;
        auto* assistant = new QPushButton(text(QStringLiteral("Set-up Assistant")), m_welcomeView);
        assistant->setObjectName(QStringLiteral("assistantButton"));
        auto* close = new QPushButton(text(QStringLiteral("Close")), m_welcomeView);
        close->setObjectName(QStringLiteral("closeWelcomeButton"));
        close->setDefault(true);
        auto* quit = new QPushButton(text(QStringLiteral("Quit")), m_welcomeView);
        quit->setObjectName(QStringLiteral("quitButton"));
        // In a dialog an auto-default button becomes the default while it has the focus, so Return
        // could quit the program.
        quit->setAutoDefault(false);
        quit->hide(); // only while it is the start-up's sheet
        m_quitButton = quit;
        // The start-up sheet is not shown again while this is on.
        auto* dontShow = new QCheckBox(text(QStringLiteral("Do not show this again")), m_welcomeView);
        dontShow->setObjectName(settingkeys::alwaysShowWelcomeSheet.name());
        bindSetting(dontShow, m_settings, settingkeys::alwaysShowWelcomeSheet);
        buttons->addWidget(assistant);
        buttons->addStretch(1);
        buttons->addWidget(quit);
        buttons->addWidget(close);
        l->addWidget(dontShow);
        l->addLayout(buttons);
        connect(assistant, &QPushButton::clicked, this, [this] { m_controller->selectAssi(); });
        connect(close, &QPushButton::clicked, this, &QtInterfaceWindows::closeWelcomeView);
        // The handler is looked up at the click, so it may be set after the window was built.
        connect(quit, &QPushButton::clicked, this, [this] {
            if (m_startupQuit)
                m_startupQuit();
        });
    }

    m_assiView = new QWidget(m_welcome);
    m_assiView->setObjectName(QStringLiteral("assiView"));
    {
        auto* l = new QVBoxLayout(m_assiView);
        l->setSpacing(12);
        l->addWidget(heading(text(QStringLiteral("Set-up Assistant")), m_assiView));
        l->addWidget(paragraph(text(QStringLiteral("AssistantText")), m_assiView));
        // The client's accounts and categories, added in place.
        const auto quickTable = [this](const char* name, ArrayController* controller, const QStringList& keys,
                                       const QStringList& titles, const char* addName, const QString& heading,
                                       void (QtInterfaceWindows::*clicked)()) {
            auto* box = new QWidget(m_assiView);
            auto* bl = new QVBoxLayout(box);
            bl->setContentsMargins(0, 0, 0, 0);
            bl->addWidget(new QLabel(heading, box));
            auto* view = new QTableView(box);
            letTabLeave(view);
            view->setObjectName(QString::fromLatin1(name));
            view->setSelectionBehavior(QAbstractItemView::SelectRows);
            view->setSelectionMode(QAbstractItemView::SingleSelection);
            view->setAlternatingRowColors(true);
            view->verticalHeader()->hide();
            view->horizontalHeader()->setStretchLastSection(true);
            view->setShowGrid(false);
            view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
            view->setMinimumHeight(140);
            new CellReturnStopper(view);
            if (controller) {
                QList<TableColumn> columns;
                for (qsizetype i = 0; i < keys.size(); ++i) {
                    TableColumn c;
                    c.keyPath = propertyPath(keys[i]);
                    // value() gives an empty title when there are fewer titles than keys, where
                    // indexing would run past the end.
                    c.title = titles.value(i);
                    c.editable = true;
                    columns << c;
                }
                // The view is made the model's parent because setModel does not take ownership.
                view->setModel(new ArrangedObjectsTableModel(controller, columns, view));
                bindSelection(view, controller);
            }
            bl->addWidget(view, 1);
            auto* add = new QPushButton(QStringLiteral("+"), box);
            add->setObjectName(QString::fromLatin1(addName));
            add->setFixedWidth(32);
            // Keeps "+" from becoming the dialog's default button when it gets the focus.
            add->setAutoDefault(false);
            add->setEnabled(controller != nullptr);
            bl->addWidget(add, 0, Qt::AlignLeft);
            connect(add, &QPushButton::clicked, this, clicked);
            return std::make_pair(box, view);
        };
        auto [accountsBox, accounts] =
            quickTable("accountsTableSetup", m_ctl.accountController, {AccountKeys::number(), AccountKeys::title()},
                       {text(QStringLiteral("Number")), text(QStringLiteral("Title"))}, "addAccountSetupButton",
                       text(QStringLiteral("Accounts")), &QtInterfaceWindows::addAccountSetupClicked);
        auto [groupsBox, groups] =
            quickTable("groupsTableSetup", m_ctl.groupController, {GroupKeys::title()},
                       {text(QStringLiteral("Title"))}, "addGroupSetupButton", text(QStringLiteral("Categories")),
                       &QtInterfaceWindows::addGroupSetupClicked);
        // The number column gets 90 pixels and the stretched last section, the title, takes the
        // rest. This has to follow quickTable, since the sections exist only once a model is set;
        // without a model the call changes nothing.
        accounts->horizontalHeader()->resizeSection(0, 90);
        m_accountsSetup = accounts;
        m_groupsSetup = groups;
        auto* tables = new QHBoxLayout;
        // The stretch factors share the width 3 to 2: of 500 pixels, about 300 go to the accounts
        // and 200 to the categories, as far as minimum sizes allow.
        tables->addWidget(accountsBox, 3);
        tables->addWidget(groupsBox, 2);
        l->addLayout(tables, 1);
        auto* buttons = new QHBoxLayout;
        auto* prefs = new QPushButton(text(QStringLiteral("Open Preferences…")), m_assiView);
        prefs->setObjectName(QStringLiteral("assistantPrefsButton"));
        auto* finish = new QPushButton(text(QStringLiteral("Finish")), m_assiView);
        finish->setObjectName(QStringLiteral("finishAssiButton"));
        finish->setDefault(true);
        buttons->addWidget(prefs);
        buttons->addStretch(1);
        buttons->addWidget(finish);
        l->addLayout(buttons);
        connect(prefs, &QPushButton::clicked, this, [this] { m_controller->showPrefs(); });
        connect(finish, &QPushButton::clicked, this, [this] { m_controller->finishAssi(); });
    }
    // Both views sit in the same layout and a hidden one takes no room there, so the dialog opens
    // with the greeting alone.
    m_assiView->hide();

    auto* layout = new QVBoxLayout(m_welcome);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addWidget(m_welcomeView);
    layout->addWidget(m_assiView);
    m_welcome->setMinimumWidth(480);
    // Escape and the close box of the start-up sheet: the answer that changes nothing.
    // (Connected to the window itself: a running sheet drops its connections to this object.)
    connect(m_welcome, &QDialog::rejected, m_welcome, [this] {
        // Outside the start-up, rejecting the dialog does nothing here; a sheet begun with
        // beginSheet learns of it through finished.
        if (m_startupShown && m_startupClose)
            m_startupClose();
    });
}

void QtInterfaceWindows::closeWelcomeView()
{
    // As the start-up sheet the dialog is left to the start-up handler, and nothing is hidden
    // here. As an ordinary sheet it has to end through endSheet so that its end handler runs. In
    // the remaining case it is a plain window and is just hidden.
    if (m_startupShown && m_startupClose) {
        m_startupClose();
        return;
    }
    if (isSheetRunning(InterfaceSheet::Welcome))
        endSheet(InterfaceSheet::Welcome);
    else
        m_welcome->hide();
}

void QtInterfaceWindows::setStartupSheetHandlers(std::function<void()> close, std::function<void()> quit)
{
    // Either handler may be empty. The quit handler should be set before showStartupSheet, which
    // decides then whether the Quit button appears.
    m_startupClose = std::move(close);
    m_startupQuit = std::move(quit);
}

void QtInterfaceWindows::showStartupSheet(bool shown)
{
    // Asking for the state already in force does nothing, so the dialog is not opened twice.
    if (!welcome() || shown == m_startupShown)
        return;
    m_startupShown = shown;
    if (m_quitButton)
        m_quitButton->setVisible(shown && m_startupQuit);
    if (!shown) {
        // The same dialog may be running as an ordinary sheet by now; hiding it here would leave
        // its entry in m_running, and a later beginSheet for it would be refused.
        if (!isSheetRunning(InterfaceSheet::Welcome))
            m_welcome->hide();
        return;
    }
    // Goes back to the greeting, in case the assistant was the view shown last.
    showWelcomeContent(WelcomeContent::Welcome, true);
    // The main window comes up first, because the sheet opens on top of it.
    if (m_main) {
        m_main->show();
        m_main->raise();
        m_main->activateWindow();
    }
    m_welcome->adjustSize();
    m_welcome->open(); // window-modal on the main window
}

void QtInterfaceWindows::prepareStartupSheet()
{
    // Does the costly first layout and drawing ahead of time, without showing anything. A dialog
    // already on the screen has been through that and is left alone.
    if (!welcome() || m_welcome->isVisible())
        return;
    // As the sheet will show it (with its Quit button), then as it was.
    const bool quitShown = m_quitButton && !m_quitButton->isHidden();
    if (m_quitButton)
        m_quitButton->setVisible(bool(m_startupQuit));
    showWelcomeContent(WelcomeContent::Welcome, true);
    m_welcome->ensurePolished();
    // Asking for the id makes Qt create the native window now, still unshown, instead of at the
    // first open.
    m_welcome->winId();
    // Drawn once off the screen: the text is laid out and its glyphs are made in its fonts.
    QImage scratch(m_welcome->size(), QImage::Format_ARGB32_Premultiplied);
    // The image is thrown away; it has the size showWelcomeContent has just fitted, so the layout
    // drawn is the one the sheet will use.
    m_welcome->render(&scratch);
    if (m_quitButton)
        m_quitButton->setVisible(quitShown);
}

QWidget* QtInterfaceWindows::window(InterfaceWindow window) const
{
    switch (window) {
    case InterfaceWindow::Main: return m_main;
    case InterfaceWindow::Help: return textWindow(InterfaceWindow::Help);
    case InterfaceWindow::Docs: return textWindow(InterfaceWindow::Docs);
    case InterfaceWindow::Welcome: return welcome();
    case InterfaceWindow::Prefs: return preferences();
    }
    // Reached only by a value outside the enum.
    return nullptr;
}

QDialog* QtInterfaceWindows::sheet(InterfaceSheet sheet) const
{
    if (sheet == InterfaceSheet::Welcome)
        return welcome();
    return panel(sheet);
}

void QtInterfaceWindows::centre(InterfaceWindow which)
{
    if (QWidget* w = window(which))
        centreOnScreen(w);
}

// Looks at a window without building it, so the result is null until someone has asked for it
// through window(). The main window is passed in ready-made, so window() has nothing to build for
// it.
QWidget* QtInterfaceWindows::madeWindow(InterfaceWindow which) const
{
    switch (which) {
    case InterfaceWindow::Prefs: return m_prefs.data();
    case InterfaceWindow::Help: return m_help.data();
    case InterfaceWindow::Docs: return m_docs.data();
    case InterfaceWindow::Welcome: return m_welcome.data();
    case InterfaceWindow::Main:
        break;
    }
    return window(which);
}

bool QtInterfaceWindows::isVisible(InterfaceWindow which) const
{
    // Going through window() here would build, say, the whole preferences window just to answer
    // that it is not visible.
    QWidget* w = madeWindow(which);
    return w && w->isVisible();
}

void QtInterfaceWindows::orderOut(InterfaceWindow which)
{
    if (QWidget* w = madeWindow(which))
        w->hide();
}

void QtInterfaceWindows::makeKeyAndOrderFront(InterfaceWindow which)
{
    // Unlike orderOut, this builds the window if needed. Showing alone may leave an open window
    // behind others, hence raise and activate.
    if (QWidget* w = window(which)) {
        w->show();
        w->raise();
        w->activateWindow();
    }
}

void QtInterfaceWindows::showWelcomeContent(WelcomeContent content, bool fitFrame)
{
    if (!welcome())
        return;
    QWidget* shown = content == WelcomeContent::Welcome ? m_welcomeView : m_assiView;
    QWidget* hidden = content == WelcomeContent::Welcome ? m_assiView : m_welcomeView;
    hidden->hide();
    // The view has to be shown before the focus search, which skips controls that are hidden
    // within the window.
    shown->show();
    // The keyboard goes with the view: from the one hidden to the first control of the one shown.
    if (QWidget* focus = m_welcome->focusWidget(); !focus || hidden->isAncestorOf(focus))
        focusFirstControl(shown);
    // Without fitFrame the dialog keeps its size when the views are swapped.
    if (fitFrame) {
        // The layout first learns that the other view went, then the window takes its size.
        if (QLayout* layout = m_welcome->layout()) {
            layout->invalidate();
            layout->activate();
        }
        m_welcome->adjustSize();
        if (m_welcome->isVisible())
            keepOnScreen(m_welcome);
    }
}

void QtInterfaceWindows::beginSheet(InterfaceSheet which, std::function<void(int)> didEnd)
{
    QDialog* d = sheet(which);
    // One window carries one sheet of a kind at a time.
    if (!d || isSheetRunning(which))
        return;
    // A second begin while the sheet runs has returned above, so it cannot replace the waiting
    // handler; its own handler is dropped. The entry made here is also what marks the sheet as
    // running.
    m_running.insert(int(which), std::move(didEnd));
    // The dialog is used again for later runs. Without this the finished connection of every
    // earlier run would remain, and the third run would call sheetFinished three times.
    d->disconnect(this);
    connect(d, &QDialog::finished, this, [this, which] { sheetFinished(which); });
    d->adjustSize();
    d->open(); // window-modal on the main window
}

void QtInterfaceWindows::endSheet(InterfaceSheet which)
{
    // Ends the sheet without touching the dialog: taking it off the screen is the job of the end
    // handler, through orderOutSheet. A sheet begun with an empty handler therefore stays visible
    // after this call.
    sheetFinished(which);
}

void QtInterfaceWindows::sheetFinished(InterfaceSheet which)
{
    const auto it = m_running.find(int(which));
    // A sheet can be ended by code and also by its dialog's finished signal. Whichever comes
    // second finds no entry and stops here, so the handler runs once per begin.
    if (it == m_running.end())
        return;
    // The handler is taken out and its entry erased before the call, because it may begin the same
    // sheet again: that needs isSheetRunning to be false and may change the hash under the
    // iterator.
    const std::function<void(int)> didEnd = std::move(it.value());
    m_running.erase(it);
    // The code handed on is 0 however the dialog was closed, so a handler cannot tell accepting
    // from rejecting.
    if (didEnd)
        didEnd(0);
}

void QtInterfaceWindows::orderOutSheet(InterfaceSheet which)
{
    // A panel not made yet is not on the screen.
    QDialog* d = which == InterfaceSheet::Welcome ? m_welcome.data() : m_panels.value(int(which)).data();
    if (d)
        d->hide();
}

bool QtInterfaceWindows::isHelpDrawerClosed() const
{
    // Asking this builds the preferences window if it is not there yet; when it has been
    // destroyed, the drawer counts as closed.
    PreferencesWindow* prefs = preferences();
    return !prefs || prefs->isHelpDrawerClosed();
}

void QtInterfaceWindows::openHelpDrawer()
{
    if (PreferencesWindow* prefs = preferences())
        prefs->openHelpDrawer();
}

} // namespace selvano
