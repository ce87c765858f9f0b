/*
 * Shows a feedback form and keeps it in step with a Mailer, which holds the subject, sender, text
 * and sending state. Edits go from the controls to the mailer's setters; its changed() signal
 * comes back to update(), which writes an input only when its value differs. FeedbackController
 * creates the mailer at once and the window on first use. The guide, help and manual buttons reach
 * the controller as signals, and it opens a web page or, for the manual, runs a command if one is
 * set.
 */
#include "shell/services/feedbackcontroller.h"

#include "platform/localization.h"
#include "platform/windowing.h"
#include "platform/workspace.h"
#include "shell/services/mailer.h"
#include "shell/weblinks.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvano {

// The mailer must not be null: the constructor reads its subjects and its state.
FeedbackWindow::FeedbackWindow(Mailer* mailer, const Services& services, QWidget* parent)
    : QWidget(parent, Qt::Window), m_mailer(mailer), m_s(services)
{
    setObjectName(QStringLiteral("feedbackWindow"));
    setWindowTitle(loc("Send Feedback"));

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(loc("Questions, ideas or a problem? Write to us, we read every message."), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* form = new QFormLayout;
    m_betreff = new QComboBox(this);
    m_betreff->setObjectName(QStringLiteral("betreff"));
    // Filled before currentIndexChanged is connected: the first item added to an empty box becomes
    // current, and that change would otherwise overwrite the mailer's subject.
    m_betreff->addItems(m_mailer->betreffItems());
    form->addRow(loc("Subject:"), m_betreff);
    m_absender = new QLineEdit(this);
    m_absender->setObjectName(QStringLiteral("absender"));
    m_absender->setPlaceholderText(loc("Your email address"));
    form->addRow(loc("Sender:"), m_absender);
    m_empfaenger = new QLineEdit(this);
    m_empfaenger->setObjectName(QStringLiteral("empfaenger"));
    m_empfaenger->setReadOnly(true);
    m_empfaenger->setText(loc("Selvano Support"));
    form->addRow(loc("Recipient:"), m_empfaenger);
    layout->addLayout(form);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setPlaceholderText(loc("Your message"));
    layout->addWidget(m_text, 1);

    auto* bottom = new QHBoxLayout;
    const auto addButton = [&](const char* name, const char* key) {
        auto* b = new QPushButton(loc(key), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        bottom->addWidget(b);
        return b;
    };
    connect(addButton("quickGuideButton", "Quick Guide"), &QPushButton::clicked, this,
            &FeedbackWindow::quickGuideRequested);
    connect(addButton("helpButton", "Help"), &QPushButton::clicked, this, &FeedbackWindow::helpRequested);
    connect(addButton("manualButton", "Manual"), &QPushButton::clicked, this, &FeedbackWindow::manualRequested);
    bottom->addStretch(1);
    m_indicator = new QProgressBar(this);
    m_indicator->setObjectName(QStringLiteral("indicator"));
    // An empty range turns the bar into a busy indicator without a percentage.
    m_indicator->setRange(0, 0);
    m_indicator->setTextVisible(false);
    m_indicator->setFixedWidth(60);
    bottom->addWidget(m_indicator);
    m_thanks = new QLabel(loc("Thank you! Your message is on its way."), this);
    m_thanks->setObjectName(QStringLiteral("thanks"));
    bottom->addWidget(m_thanks);
    m_send = new QPushButton(loc("Send"), this);
    m_send->setObjectName(QStringLiteral("sendButton"));
    m_send->setDefault(true);
    bottom->addWidget(m_send);
    layout->addLayout(bottom);

    connect(m_betreff, &QComboBox::currentIndexChanged, m_mailer, &Mailer::setBetreff);
    connect(m_absender, &QLineEdit::textChanged, m_mailer, &Mailer::setAbsender);
    // This textChanged() carries no text, so the lambda fetches it.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] { m_mailer->setText(m_text->toPlainText()); });
    connect(m_send, &QPushButton::clicked, m_mailer, &Mailer::send);
    connect(m_mailer, &Mailer::changed, this, &FeedbackWindow::update);
    // Hiding keeps the window and its connections for the next showWindow().
    connect(m_mailer, &Mailer::closeWindowRequested, this, &QWidget::hide);
    // Brings in the mailer's present state, since changed() has not reached this window yet.
    update();
    resize(620, 440);
}

QString FeedbackWindow::loc(const char* key) const
{
    const QString k = QString::fromUtf8(key);
    return m_s.localizer ? m_s.localizer->text(k) : k;
}

// Null when no button has this name.
QPushButton* FeedbackWindow::button(const QString& objectName) const { return findChild<QPushButton*>(objectName); }

// Hides QWidget's repaint function of the same name; a call on a FeedbackWindow copies the
// mailer's state into the controls.
void FeedbackWindow::update()
{
    if (m_betreff->currentIndex() != m_mailer->betreff())
        m_betreff->setCurrentIndex(m_mailer->betreff());
    if (m_absender->text() != m_mailer->absender())
        m_absender->setText(m_mailer->absender());
    // The comparison matters while typing: setPlainText() moves the cursor to the start, clears
    // the undo history and emits textChanged() again. When the mailer already holds the typed
    // text, nothing is written.
    if (m_text->toPlainText() != m_mailer->text())
        m_text->setPlainText(m_mailer->text());
    m_indicator->setVisible(m_mailer->isIndicatorVisible());
    m_thanks->setVisible(m_mailer->isThanksVisible());
    m_send->setEnabled(m_mailer->isSendEnabled());
}

FeedbackController::FeedbackController(const Services& services, QObject* parent)
    : QObject(parent), m_s(services), m_mailer(new Mailer(services, this))
{
}

// A form built without a main window has no parent to delete it, so it is deleted here, before
// QObject's destructor deletes the controller's children. Deleting null, when no form was made,
// does nothing.
FeedbackController::~FeedbackController() { delete m_window.data(); }

FeedbackWindow* FeedbackController::window()
{
    // The connections are made only together with a new window, so repeated calls do not double
    // them. The main window known at that moment becomes the parent.
    if (!m_window) {
        m_window = new FeedbackWindow(m_mailer, m_s, m_mainWindow);
        connect(m_window, &FeedbackWindow::quickGuideRequested, this, &FeedbackController::openKurzanleitung);
        connect(m_window, &FeedbackWindow::helpRequested, this, &FeedbackController::openHilfe);
        connect(m_window, &FeedbackWindow::manualRequested, this, &FeedbackController::showIBookWindow);
    }
    return m_window;
}

// window() builds the form if needed; without a main window, null is passed for the screen.
void FeedbackController::showWindow() { showCentredInFront(window(), m_mainWindow ? m_mainWindow->screen() : nullptr); }

void FeedbackController::openKurzanleitung()
{
    // Without a workspace the click has no effect.
    if (m_s.workspace)
        m_s.workspace->openUrl(web::page(web::kProgramSite, QStringLiteral("/manual/")));
}

void FeedbackController::openHilfe()
{
    if (m_s.workspace)
        m_s.workspace->openUrl(web::page(web::kProgramSite, QStringLiteral("/help/")));
}

void FeedbackController::showIBookWindow()
{
    // A command that was set takes precedence, and the return keeps the web page from opening as
    // well; an empty one falls through to the page.
    if (m_manualCommand) {
        m_manualCommand();
        return;
    }
    if (m_s.workspace)
        m_s.workspace->openUrl(web::page(web::kProgramSite, QStringLiteral("/ibook/")));
}

} // namespace selvano
