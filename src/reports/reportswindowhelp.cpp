// The custom-report window's help popovers and manual (reports/reportswindowhelp.h).
#include "reports/reportswindowhelp.h"

#include "platform/alerts.h"
#include "platform/log.h"
#include "platform/popover.h"
#include "platform/workspace.h"

namespace selvano {

ReportsWindowHelp::ReportsWindowHelp(const Services& services) : m_s(services) {}

// Nothing is owned here. The three widgets are held by QPointer and turn null when deleted, but
// the popover is a plain pointer and must outlive its use.
void ReportsWindowHelp::setPopover(Popover* popover, QWidget* helpView, QWidget* settingsView, QWidget* helpButton)
{
    m_popover = popover;
    m_helpView = helpView;
    m_settingsView = settingsView;
    m_helpButton = helpButton;
}

void ReportsWindowHelp::showHelp()
{
    showPopover(kHelpTag, m_helpButton);
}

// An unknown tag leaves the view null. With no popover, view or button the call does nothing, so
// it may come before setPopover().
void ReportsWindowHelp::showPopover(int tag, QWidget* sender)
{
    QWidget* view = tag == kHelpTag ? m_helpView.data() : tag == kSettingsTag ? m_settingsView.data() : nullptr;
    if (!m_popover || !view || !sender)
        return;
    m_popover->show(view, sender);
}

// Falls through to the log and the beep when there is no workspace, the address is not valid or
// openUrl reports failure.
void ReportsWindowHelp::showIBookWindow()
{
    if (m_s.workspace && m_manualUrl.isValid() && m_s.workspace->openUrl(m_manualUrl))
        return;
    if (m_s.log)
        m_s.log->line(QStringLiteral("Custom reports: the manual's page could not be opened: ") + m_manualUrl.toString());
    if (m_s.alerts)
        m_s.alerts->beep();
}

} // namespace selvano
