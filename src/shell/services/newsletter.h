#pragma once
// The newsletter: the subscribe panel shown at start (until the user ticks
// "Don't show again", the setting isWelcomeerShown) with English texts, and
// the newsletter window of the Help menu and the title bar with German texts,
// made on its first opening and kept for the run. Both send through a
// NewsletterSender of their own.
#include "platform/services.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace selvano {

class NewsletterSender;

// The address field, spinner and subscribe button over one sender.
class NewsletterForm : public QWidget {
    Q_OBJECT
public:
    NewsletterForm(NewsletterSender* sender, const Services& services, QWidget* parent = nullptr);
    QLineEdit* field() const { return m_field; }
    QPushButton* subscribeButton() const { return m_button; }
    QProgressBar* spinner() const { return m_spinner; }
    // Puts the typing focus into the field and selects its text.
    void focusField();

private:
    void update();

    NewsletterSender* m_sender;
    QLineEdit* m_field = nullptr;
    QProgressBar* m_spinner = nullptr;
    QPushButton* m_button = nullptr;
};

// A window with a heading, the form and, for the panel, the "Don't show again"
// box. Given a parent (the main window) it floats above that window only, never
// above an alert or another program's windows.
class NewsletterWindow : public QWidget {
    Q_OBJECT
public:
    enum class Kind { StartPanel, Window };
    NewsletterWindow(Kind kind, NewsletterSender* sender, const Services& services, QWidget* parent = nullptr);
    NewsletterForm* form() const { return m_form; }
    QCheckBox* dontShowAgainBox() const { return m_dontShow; }

protected:
    // Escape closes the window as its close box does: nothing is sent, nothing is set.
    void keyPressEvent(QKeyEvent* event) override;

private:
    NewsletterForm* m_form = nullptr;
    QCheckBox* m_dontShow = nullptr;
};

// The newsletter window's controller: German texts; centred with the field
// focused on every opening.
class NewsletterControllerWindowController : public QObject {
    Q_OBJECT
public:
    explicit NewsletterControllerWindowController(const Services& services, QWidget* mainWindow = nullptr,
                                                  QObject* parent = nullptr);
    ~NewsletterControllerWindowController() override;

    NewsletterSender* sender() const { return m_sender; }
    NewsletterWindow* window() const { return m_window; }
    void showWindow();
    void subscribeAction();

private:
    NewsletterSender* m_sender;
    QPointer<NewsletterWindow> m_window;
};

// The application's side of the newsletter: the start panel and its
// subscribe command, and the command that opens the newsletter window.
class NewsletterSubscriptions : public QObject {
    Q_OBJECT
public:
    explicit NewsletterSubscriptions(const Services& services, QObject* parent = nullptr);
    ~NewsletterSubscriptions() override;

    // The window the panel and the newsletter window float above (the main window).
    void setMainWindow(QWidget* mainWindow) { m_mainWindow = mainWindow; }
    // The panel at start: centred, above the main window, the field focused and selected;
    // while an alert or sheet is open it waits until that has been answered.
    void showSubscribePanel();
    // The panel's subscribe button (English texts).
    void subscribeAction();
    // Opens the newsletter window, made on the first call and kept.
    void openNewsletter();

    NewsletterSender* panelSender() const { return m_panelSender; }
    NewsletterWindow* subscribePanel(); // made when first asked for
    NewsletterControllerWindowController* newsletterController() const { return m_newsletterController; }

private:
    Services m_s;
    NewsletterSender* m_panelSender;
    QPointer<NewsletterWindow> m_panel;
    QPointer<QWidget> m_mainWindow;
    NewsletterControllerWindowController* m_newsletterController = nullptr;
};

} // namespace selvano
