#include "shell/guicontroller.h"
#include "shell/aboutwindow.h"

#include "model/appdelegate.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/workspace.h"
#include "shell/weblinks.h"

namespace selvano {

GUIController::GUIController(const Services& services, QObject* parent)
    : QObject(parent), m_s(services), m_sheets(new InterfaceSheets(this)),
      m_popovers(new InterfacePopovers(services, this))
{
}

void GUIController::setWindows(InterfaceWindows* windows)
{
    m_windows = windows;
    m_sheets->setWindows(windows);
}

void GUIController::awakeFromNib()
{
    if (!m_s.settings->get(settingkeys::firstStartEver)) {
        if (m_windows) {
            m_windows->centre(InterfaceWindow::Main);
            m_windows->centre(InterfaceWindow::Docs);
            m_windows->centre(InterfaceWindow::Help);
        }
        writeInterfaceFirstStartSettings(*m_s.settings);
    }
    if (m_windows)
        m_windows->showWelcomeContent(WelcomeContent::Welcome, true);
    // Whoever took a value from the shared popover asks it to close.
    m_popovers->observeCloseNotification();
}

// ---- the welcome window ---------------------------------------------------------

void GUIController::selectAssi()
{
    if (m_windows)
        m_windows->showWelcomeContent(WelcomeContent::Assistant, true);
}

void GUIController::finishAssi()
{
    // The settings first: they are what counts, whatever the windows do.
    m_s.settings->set(settingkeys::setupDone, true);
    m_s.settings->set(settingkeys::firstStepsImage, 2);
    // The welcome window takes the welcome view's size again, with no empty area left by the assistant.
    if (m_windows)
        m_windows->showWelcomeContent(WelcomeContent::Welcome, true);
}

void GUIController::showWelcome()
{
    if (!m_windows)
        return;
    m_windows->showWelcomeContent(WelcomeContent::Welcome, true);
    m_sheets->beginSheet(InterfaceSheet::Welcome);
}

// ---- help and documentation -----------------------------------------------------------

void GUIController::toggle(InterfaceWindow window)
{
    if (!m_windows)
        return;
    if (m_windows->isVisible(window))
        m_windows->orderOut(window);
    else
        m_windows->makeKeyAndOrderFront(window);
}

void GUIController::toggleHelp() { toggle(InterfaceWindow::Help); }
void GUIController::toggleDocs() { toggle(InterfaceWindow::Docs); }

// ---- preferences ------------------------------------------------------------------------

void GUIController::showPrefs()
{
    if (!m_windows)
        return;
    if (m_s.settings->get(settingkeys::alwaysShowPrefsHelpDrawer) && m_windows->isHelpDrawerClosed())
        m_windows->openHelpDrawer();
    m_windows->centre(InterfaceWindow::Prefs);
    m_windows->makeKeyAndOrderFront(InterfaceWindow::Prefs);
}

// ---- the About window ---------------------------------------------------------------------

AboutNIBController* GUIController::aboutNIBController() const
{
    return m_aboutNIBController;
}

void GUIController::setAboutNIBController(AboutNIBController* controller)
{
    m_aboutNIBController = controller;
}

void GUIController::showAbout()
{
    if (!m_aboutNIBController)
        m_aboutNIBController = new AboutNIBController(m_s, this);
    m_aboutNIBController->showCentred();
}

// ---- web links ----------------------------------------------------------------------------

const QList<GUIController::WebLink>& GUIController::webLinks()
{
    static const QList<WebLink> links = {
        {QStringLiteral("openSupport"), web::page(web::kMakerSite, QStringLiteral("/support/"))},
        {QStringLiteral("openDravik"), web::page(web::kMakerSite)},
        {QStringLiteral("openSelvano"), web::page(web::kProgramSite)},
        {QStringLiteral("openPortofolio"), QUrl(QStringLiteral("https://portfolio.example/"))},
        {QStringLiteral("openACK"), web::page(web::kMakerSite, QStringLiteral("/acknowledgment.html"))},
        {QStringLiteral("openFeedback"), web::page(web::kProgramGermanSite, QStringLiteral("/kontakt/kontakt.php"))},
        {QStringLiteral("openTwitter"), QUrl(QStringLiteral("https://twitter.example/dravik"))},
        {QStringLiteral("openADN"), QUrl(QStringLiteral("https://adn.example/dravik"))},
    };
    return links;
}

void GUIController::openLink(const QString& action)
{
    if (!m_s.workspace)
        return;
    for (const WebLink& link : webLinks())
        if (link.action == action)
            m_s.workspace->openUrl(link.url);
}

void GUIController::openSupport() { openLink(QStringLiteral("openSupport")); }
void GUIController::openDravik() { openLink(QStringLiteral("openDravik")); }
void GUIController::openSelvano() { openLink(QStringLiteral("openSelvano")); }
void GUIController::openPortofolio() { openLink(QStringLiteral("openPortofolio")); }
void GUIController::openACK() { openLink(QStringLiteral("openACK")); }
void GUIController::openFeedback() { openLink(QStringLiteral("openFeedback")); }
void GUIController::openTwitter() { openLink(QStringLiteral("openTwitter")); }
void GUIController::openADN() { openLink(QStringLiteral("openADN")); }

} // namespace selvano
