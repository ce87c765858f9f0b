#include "shell/guicontroller.h"
#include "shell/aboutwindow.h"

#include "model/appdelegate.h"
#include "platform/mainloop.h"
#include "platform/popover.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/workspace.h"
#include "shell/weblinks.h"

namespace selvano {

GUIController::GUIController(const Services& services, QObject* parent) : QObject(parent), m_s(services) {}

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
    if (m_s.notifications && !m_closeObserved) {
        m_closeObserved = true;
        QPointer<GUIController> self(this);
        m_s.notifications->addObserver(CLOSEMULTIPOPOVERNF, this, [self] {
            if (self)
                self->closeMultiPopover();
        });
    }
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
    if (m_windows)
        m_windows->showWelcomeContent(WelcomeContent::Welcome, false);
}

void GUIController::showWelcome()
{
    if (!m_windows)
        return;
    m_windows->showWelcomeContent(WelcomeContent::Welcome, true);
    beginSheet(InterfaceSheet::Welcome);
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

// ---- sheets -------------------------------------------------------------------------

void GUIController::beginSheet(InterfaceSheet sheet)
{
    if (m_windows)
        m_windows->beginSheet(sheet, [this, sheet](int returnCode) { didEndSheet(sheet, returnCode); });
}

void GUIController::endSheet(InterfaceSheet sheet)
{
    if (m_windows)
        m_windows->endSheet(sheet);
}

void GUIController::didEndSheet(InterfaceSheet sheet, int)
{
    if (m_windows)
        m_windows->orderOutSheet(sheet);
}

void GUIController::openSheetFirst() { beginSheet(InterfaceSheet::First); }
void GUIController::openSheetAssi() { beginSheet(InterfaceSheet::Assi); }
void GUIController::openSheetAccount() { beginSheet(InterfaceSheet::Account); }
void GUIController::openSheetEntry() { beginSheet(InterfaceSheet::Entry); }
void GUIController::closeSheetFirst() { endSheet(InterfaceSheet::First); }
void GUIController::cancelSheetFirst() { endSheet(InterfaceSheet::First); }
void GUIController::closeSheetAssi() { endSheet(InterfaceSheet::Assi); }
void GUIController::cancelSheetAssi() { endSheet(InterfaceSheet::Assi); }
void GUIController::closeSheetAccount() { endSheet(InterfaceSheet::Account); }
void GUIController::cancelSheetAccount() { endSheet(InterfaceSheet::Account); }
void GUIController::closeSheetEntry() { endSheet(InterfaceSheet::Entry); }
void GUIController::cancelSheetEntry() { endSheet(InterfaceSheet::Entry); }
void GUIController::openSheet() { endSheet(InterfaceSheet::Entry); }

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

// ---- the shared popover and the search popover ---------------------------------------

void GUIController::setPopoverView(int tag, QWidget* view)
{
    if (view)
        m_popoverViews.insert(tag, view);
    else
        m_popoverViews.remove(tag);
}

void GUIController::showMultiPopOver(int tag, QWidget* anchor)
{
    QWidget* view = m_popoverViews.value(tag);
    if (!view || !m_multiPopover)
        return;
    if (tag == popovertag::Calculator && m_s.notifications)
        m_s.notifications->post(SPLITACTIONNF); // the calculator is prepared before it shows
    m_multiPopover->show(view, anchor);
}

void GUIController::closeMultiPopover()
{
    if (m_multiPopover)
        m_multiPopover->close();
}

void GUIController::setSearchControls(QWidget* content, QWidget* searchButton, const QObject* searchField)
{
    m_searchContent = content;
    m_searchButton = searchButton;
    m_searchField = searchField;
}

void GUIController::showSearchPopover()
{
    if (m_searchPopover && m_searchContent)
        m_searchPopover->show(m_searchContent, m_searchButton);
}

void GUIController::controlTextDidChange(const QObject* field, const QString& text)
{
    if (!field || field != m_searchField)
        return;
    const QString image = text.isEmpty() ? QStringLiteral("searchTemplate") : QStringLiteral("searchBlue");
    if (image == m_searchButtonImage)
        return;
    m_searchButtonImage = image;
    emit searchButtonImageChanged(image);
}

} // namespace selvano
