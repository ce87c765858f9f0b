#pragma once
// The feedback window and its controller. The window floats above the
// program's other windows and is centred each time it opens; it holds the
// feedback form (Mailer) and three buttons to the quick guide, the help pages
// and the manual.
#include "platform/services.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace selvano {

class Mailer;

class FeedbackWindow : public QWidget {
    Q_OBJECT
public:
    FeedbackWindow(Mailer* mailer, const Services& services, QWidget* parent = nullptr);

    QPlainTextEdit* textView() const { return m_text; }
    QLineEdit* absenderField() const { return m_absender; }
    QComboBox* betreffPopUp() const { return m_betreff; }
    QPushButton* sendButton() const { return m_send; }
    QPushButton* button(const QString& objectName) const;

signals:
    void quickGuideRequested();
    void helpRequested();
    void manualRequested();

private:
    void update();
    QString loc(const char* key) const;

    Mailer* m_mailer;
    Services m_s;
    QPlainTextEdit* m_text = nullptr;
    QLineEdit* m_absender = nullptr;
    QLineEdit* m_empfaenger = nullptr;
    QComboBox* m_betreff = nullptr;
    QLabel* m_thanks = nullptr;
    QProgressBar* m_indicator = nullptr;
    QPushButton* m_send = nullptr;
};

class FeedbackController : public QObject {
    Q_OBJECT
public:
    FeedbackController(const Services& services, QObject* parent = nullptr);
    ~FeedbackController() override;

    Mailer* mailer() const { return m_mailer; }
    // The window, made when first asked for.
    FeedbackWindow* window();
    bool hasWindow() const { return m_window; }

    // The window the feedback window floats above (the main window); set before the first showing.
    void setMainWindow(QWidget* mainWindow) { m_mainWindow = mainWindow; }
    // Shows the window: floating above the main window, centred, in front.
    void showWindow();
    // The quick-guide ("/manual/") and help ("/help/") pages of the program's site.
    void openKurzanleitung();
    void openHilfe();
    // The manual: the e-book command when one is connected, else its page on the program's site.
    void showIBookWindow();
    void setManualCommand(std::function<void()> command) { m_manualCommand = std::move(command); }

private:
    Services m_s;
    Mailer* m_mailer;
    QPointer<FeedbackWindow> m_window;
    QPointer<QWidget> m_mainWindow;
    std::function<void()> m_manualCommand;
};

} // namespace selvano
