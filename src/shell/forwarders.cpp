/*
 * Turns action names into operations of the main window. perform() finds the name in a fixed table
 * and calls the method listed there; most of these methods look up a button by name and click it,
 * while the calculator goes to the workspace and full screen to the window itself. An event filter
 * on the window follows its state, so the title-bar views react to full screen however it was
 * entered or left.
 */
#include "shell/forwarders.h"

#include "platform/log.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace selvano {

namespace {

struct Forwarder {
    const char* action;
    const char* button; // empty: not a forwarder
    void (MainWindowCommands::*run)();
};

// A new command needs a row here to be reachable through perform(), and actionNames() lists the
// rows in this order. The button name stands here and again in the method that clicks it, and the
// two must agree. It cannot be derived from the action: "kassenbuchButtonAction" goes with
// "kassenBuchButton" and "ubersichtButtonAction" with "uebersichtBuchButton".
const Forwarder kForwarders[] = {
    {"yearButtonAction", "yearButton", &MainWindowCommands::yearButtonAction},
    {"listButtonAction", "listButton", &MainWindowCommands::listButtonAction},
    {"addItemButtonAction", "addItemButton", &MainWindowCommands::addItemButtonAction},
    {"deleteItemButtonAction", "deleteItemButton", &MainWindowCommands::deleteItemButtonAction},
    {"exportButtonAction", "exportButton", &MainWindowCommands::exportButtonAction},
    {"printButtonAction", "printButton", &MainWindowCommands::printButtonAction},
    {"journalButtonAction", "journalButton", &MainWindowCommands::journalButtonAction},
    {"searchButtonAction", "searchButton", &MainWindowCommands::searchButtonAction},
    {"voranmeldungButtonAction", "voranmeldungButton", &MainWindowCommands::voranmeldungButtonAction},
    {"inventoryButtonAction", "inventoryButton", &MainWindowCommands::inventoryButtonAction},
    {"kassenbuchButtonAction", "kassenBuchButton", &MainWindowCommands::kassenbuchButtonAction},
    {"allowanceButtonAction", "allowanceButton", &MainWindowCommands::allowanceButtonAction},
    {"ubersichtButtonAction", "uebersichtBuchButton", &MainWindowCommands::ubersichtButtonAction},
    {"calculatorButtonAction", "", &MainWindowCommands::calculatorButtonAction},
    {"toggleFullScreen", "", &MainWindowCommands::toggleFullScreen},
};

// Compares exactly, including case. The result points into the static table, so it stays valid and
// nobody frees it.
const Forwarder* forwarder(const QString& action)
{
    for (const Forwarder& f : kForwarders)
        if (action == QLatin1String(f.action))
            return &f;
    return nullptr;
}

// An opacity effect already on the view is used again; otherwise a new one is set, which the view
// then owns and which replaces an effect of another kind.
void setOpacity(QWidget* view, qreal opacity)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

} // namespace

QStringList knownCalculatorPrograms()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),       QStringLiteral("qalculate-qt"),
            QStringLiteral("qalculate-gtk"),    QStringLiteral("galculator"),  QStringLiteral("mate-calc"),
            QStringLiteral("speedcrunch"),      QStringLiteral("xcalc")};
}

LaunchCommand calculatorLaunchCommand(const SettingsStore& settings,
                                      const std::function<QString(const QString&)>& findExecutable)
{
    // Quotes keep blanks together: "/opt/my calc/calc" -s 2, with the path quoted, gives that path
    // as program and two arguments. A configured program is not looked up first, so a wrong one
    // shows only when the launch fails and no known calculator takes its place.
    const QStringList configured = QProcess::splitCommand(settings.get(settingkeys::calculatorCommand));
    if (!configured.isEmpty())
        return {configured.first(), configured.mid(1)};
    for (const QString& program : knownCalculatorPrograms()) {
        const QString path = findExecutable ? findExecutable(program) : QStandardPaths::findExecutable(program);
        if (!path.isEmpty())
            return {path, {}};
    }
    return {};
}

MainWindowCommands::MainWindowCommands(const Services& services, QObject* parent) : QObject(parent), m_s(services) {}

// The filter moves from the old window to the new one, so only one window at a time drives the
// title-bar views. Null merely ends the watching.
void MainWindowCommands::setWindow(QWidget* window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

void MainWindowCommands::setTitleBarViews(QWidget* newsletterView, QWidget* searchView)
{
    m_newsletterView = newsletterView;
    m_searchView = searchView;
}

QStringList MainWindowCommands::actionNames()
{
    QStringList names;
    for (const Forwarder& f : kForwarders)
        names << QLatin1String(f.action);
    return names;
}

// Empty for an unknown action and also for the two known ones without a button, so this cannot
// tell whether an action exists.
QString MainWindowCommands::buttonForAction(const QString& actionName)
{
    const Forwarder* f = forwarder(actionName);
    return f ? QLatin1String(f->button) : QString();
}

// True means that the name is known, not that anything happened: the method may have found no
// button, workspace or window.
bool MainWindowCommands::perform(const QString& actionName)
{
    const Forwarder* f = forwarder(actionName);
    if (!f)
        return false;
    (this->*(f->run))();
    return true;
}

// The button is looked up at each click, so one created or replaced later is found.
// QAbstractButton::click() does nothing on a disabled button, so a command follows its button's
// enabled state.
void MainWindowCommands::click(const QString& buttonName)
{
    if (!m_buttons)
        return;
    if (QAbstractButton* button = m_buttons(buttonName))
        button->click();
}

void MainWindowCommands::yearButtonAction() { click(QStringLiteral("yearButton")); }
void MainWindowCommands::listButtonAction() { click(QStringLiteral("listButton")); }
void MainWindowCommands::addItemButtonAction() { click(QStringLiteral("addItemButton")); }
void MainWindowCommands::deleteItemButtonAction() { click(QStringLiteral("deleteItemButton")); }
void MainWindowCommands::exportButtonAction() { click(QStringLiteral("exportButton")); }
void MainWindowCommands::printButtonAction() { click(QStringLiteral("printButton")); }
void MainWindowCommands::journalButtonAction() { click(QStringLiteral("journalButton")); }
void MainWindowCommands::searchButtonAction() { click(QStringLiteral("searchButton")); }
void MainWindowCommands::voranmeldungButtonAction() { click(QStringLiteral("voranmeldungButton")); }
void MainWindowCommands::inventoryButtonAction() { click(QStringLiteral("inventoryButton")); }
void MainWindowCommands::kassenbuchButtonAction() { click(QStringLiteral("kassenBuchButton")); }
void MainWindowCommands::allowanceButtonAction() { click(QStringLiteral("allowanceButton")); }
void MainWindowCommands::ubersichtButtonAction() { click(QStringLiteral("uebersichtBuchButton")); }

void MainWindowCommands::calculatorButtonAction()
{
    if (!m_s.workspace)
        return;
    if (!m_s.workspace->launchApplication(kCalculatorIdentifier) && m_s.log)
        m_s.log->line(QStringLiteral("No calculator could be started (setting %1 or one of: %2)")
                          .arg(settingkeys::calculatorCommand.name(), knownCalculatorPrograms().join(QStringLiteral(", "))));
}

void MainWindowCommands::toggleFullScreen()
{
    // Flips the full-screen bit alone, so a maximized window is still maximized after full screen.
    if (m_window)
        m_window->setWindowState(m_window->windowState() ^ Qt::WindowFullScreen);
}

void MainWindowCommands::windowWillEnterFullScreen()
{
    if (m_newsletterView)
        m_newsletterView->setVisible(false);
    // Made transparent instead of hidden, because a hidden widget would give up its place in the
    // layout.
    if (m_searchView)
        setOpacity(m_searchView, 0.0);
}

void MainWindowCommands::windowDidExitFullScreen()
{
    if (m_newsletterView)
        m_newsletterView->setVisible(true);
    if (m_searchView)
        setOpacity(m_searchView, 1.0);
}

bool MainWindowCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::WindowStateChange) {
        // The event carries the old state and the window already has the new one. Only a change of
        // the full-screen bit counts; going from maximized to minimized calls neither method.
        const bool was = static_cast<QWindowStateChangeEvent*>(event)->oldState().testFlag(Qt::WindowFullScreen);
        const bool is = m_window->windowState().testFlag(Qt::WindowFullScreen);
        if (!was && is)
            windowWillEnterFullScreen();
        else if (was && !is)
            windowDidExitFullScreen();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace selvano
