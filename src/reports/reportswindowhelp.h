#pragma once
// The help of the custom-report window: the help and the settings popovers at
// the window's buttons, and the manual's web page. Made by its
// ReportsWindowController; the window gives it the popover and its views.
#include "platform/services.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace selvano {

class Popover;

class ReportsWindowHelp {
public:
    // The popover tags of the window's buttons.
    static constexpr int kHelpTag = 1;
    static constexpr int kSettingsTag = 2;

    explicit ReportsWindowHelp(const Services& services);

    // ---- Set by whoever makes the window ----
    void setPopover(Popover* popover, QWidget* helpView, QWidget* settingsView, QWidget* helpButton);
    void setManualUrl(const QUrl& url) { m_manualUrl = url; }

    // The help popover at the help button.
    void showHelp();
    // The popover at the button: tag 1 the help, tag 2 the settings; other tags nothing.
    void showPopover(int tag, QWidget* sender);
    // The manual: its web page (no e-book is shipped).
    void showIBookWindow();

private:
    Services m_s;
    Popover* m_popover = nullptr;
    QPointer<QWidget> m_helpView;
    QPointer<QWidget> m_settingsView;
    QPointer<QWidget> m_helpButton;
    QUrl m_manualUrl;
};

} // namespace selvano
