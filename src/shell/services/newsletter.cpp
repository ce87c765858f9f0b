/*
 * Builds the subscribe form and the two windows that carry it, and decides when each is made and
 * shown. A form keeps no address of its own: typing goes to its NewsletterSender, and the sender's
 * changed() brings address, spinner and button state back. NewsletterSubscriptions owns the
 * panel's sender from the start but makes the panel on demand. The newsletter window comes with a
 * controller and a second sender, so the two forms do not share state.
 */
#include "shell/services/newsletter.h"

#include "platform/localization.h"
#include "platform/settingkeys.h"
#include "platform/windowing.h"
#include "shell/services/newslettersender.h"
#include "shell/settingbinding.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvano {

namespace {

QString loc(const Services& s, const char* key)
{
    const QString k = QString::fromUtf8(key);
    return s.localizer ? s.localizer->text(k) : k;
}

} // namespace

NewsletterForm::NewsletterForm(NewsletterSender* sender, const Services& services, QWidget* parent)
    : QWidget(parent), m_sender(sender)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("assiSubscribeField"));
    m_field->setPlaceholderText(loc(services, "Your email address"));
    m_field->setMinimumWidth(220);
    layout->addWidget(m_field, 1);
    m_spinner = new QProgressBar(this);
    m_spinner->setObjectName(QStringLiteral("subscribeSpinner"));
    // An empty range makes the bar a busy indicator without a percentage.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedWidth(40);
    layout->addWidget(m_spinner);
    m_button = new QPushButton(loc(services, "Subscribe"), this);
    m_button->setObjectName(QStringLiteral("subscribeButton"));
    m_button->setDefault(true);
    layout->addWidget(m_button);

    connect(m_field, &QLineEdit::textChanged, m_sender, &NewsletterSender::setAddress);
    // The windows here are plain widgets, not dialogs, so Return in the field is connected
    // directly.
    connect(m_field, &QLineEdit::returnPressed, m_sender, &NewsletterSender::subscribeAction);
    connect(m_button, &QPushButton::clicked, m_sender, &NewsletterSender::subscribeAction);
    connect(m_sender, &NewsletterSender::changed, this, &NewsletterForm::update);
    // The sender may already hold an address or be busy, and no signal has announced that to this
    // new form.
    update();
}

// Copies the sender's state into the widgets. It hides QWidget::update(), so within this class the
// name means this method and not a repaint.
void NewsletterForm::update()
{
    // While the user types, the sender already has the same text. Setting it again would move the
    // cursor to the end, so an edit in the middle would jump.
    if (m_field->text() != m_sender->address())
        m_field->setText(m_sender->address());
    // The spinner keeps its place, so the row does not jump.
    QSizePolicy policy = m_spinner->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_spinner->setSizePolicy(policy);
    m_spinner->setVisible(m_sender->isSpinning());
    m_button->setEnabled(m_sender->isSubscribeEnabled());
}

void NewsletterForm::focusField()
{
    m_field->setFocus(Qt::OtherFocusReason);
    m_field->selectAll();
}

NewsletterWindow::NewsletterWindow(Kind kind, NewsletterSender* sender, const Services& services, QWidget* parent)
    : QWidget(parent, kind == Kind::StartPanel ? Qt::Tool : Qt::Window)
{
    setObjectName(kind == Kind::StartPanel ? QStringLiteral("subscribePanel") : QStringLiteral("newsletterWindow"));
    setWindowTitle(loc(services, "Dravik News"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(loc(services, "Dravik News"), this);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    heading->setFont(font);
    layout->addWidget(heading);
    auto* about = new QLabel(loc(services, "News about Selvano, tips for your bookkeeping and the odd offer, a few "
                                           "times a year. Type your email address and subscribe."),
                             this);
    about->setWordWrap(true);
    layout->addWidget(about);
    m_form = new NewsletterForm(sender, services, this);
    layout->addWidget(m_form);
    // Only the start panel gets the box; for the other kind dontShowAgainBox() returns null.
    // Without a settings store the box appears but is bound to nothing.
    if (kind == Kind::StartPanel) {
        m_dontShow = new QCheckBox(loc(services, "Don't show again"), this);
        m_dontShow->setObjectName(QStringLiteral("dontShowAgainBox"));
        if (services.settings)
            bindSetting(m_dontShow, services.settings, settingkeys::welcomerShown);
        layout->addWidget(m_dontShow);
    }
    // The width is fixed first, so that adjustSize() works out the height of the wrapped text for
    // 460 pixels.
    setFixedWidth(460);
    adjustSize();
}

void NewsletterWindow::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Escape closes; with a modifier held the key goes on to the base class like the
    // others.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

NewsletterControllerWindowController::NewsletterControllerWindowController(const Services& services, QWidget* mainWindow,
                                                                           QObject* parent)
    : QObject(parent), m_sender(new NewsletterSender(services, NewsletterSender::windowTexts(), this))
{
    m_window = new NewsletterWindow(NewsletterWindow::Kind::Window, m_sender, services, mainWindow);
}

// With a main window as parent, Qt may have deleted the window already; the guarded pointer is
// then null and the delete does nothing. Otherwise the window goes here, before the base class
// deletes the sender its form points to.
NewsletterControllerWindowController::~NewsletterControllerWindowController() { delete m_window.data(); }

void NewsletterControllerWindowController::showWindow()
{
    showCentredInFront(m_window);
    m_window->form()->focusField();
}

void NewsletterControllerWindowController::subscribeAction() { m_sender->subscribeAction(); }

// The panel's sender exists from the start, so subscribeAction() and panelSender() work before a
// panel has been made.
NewsletterSubscriptions::NewsletterSubscriptions(const Services& services, QObject* parent)
    : QObject(parent), m_s(services), m_panelSender(new NewsletterSender(services, NewsletterSender::panelTexts(), this))
{
}

NewsletterSubscriptions::~NewsletterSubscriptions() { delete m_panel.data(); }

NewsletterWindow* NewsletterSubscriptions::subscribePanel()
{
    // The main window is read at this moment, and a later setMainWindow() does not move an
    // existing panel. If the parent took the panel down with it, the guarded pointer is null and
    // the next call makes a new one.
    if (!m_panel)
        m_panel = new NewsletterWindow(NewsletterWindow::Kind::StartPanel, m_panelSender, m_s, m_mainWindow);
    return m_panel;
}

// Does not look at the "Don't show again" setting; whether to show the panel is the caller's
// decision.
void NewsletterSubscriptions::showSubscribePanel()
{
    runWhenNoModalWindow(m_s.scheduler, this, [this] {
        // Fetched inside the callback, which may run later, so that panel, main window and screen
        // are those of the moment of showing.
        NewsletterWindow* panel = subscribePanel();
        showCentredInFront(panel, m_mainWindow ? m_mainWindow->screen() : nullptr);
        panel->form()->focusField();
    });
}

void NewsletterSubscriptions::subscribeAction() { m_panelSender->subscribeAction(); }

void NewsletterSubscriptions::openNewsletter()
{
    // A plain pointer is enough, as the controller is a child of this object and lives as long.
    // Later calls reuse its window and sender.
    if (!m_newsletterController)
        m_newsletterController = new NewsletterControllerWindowController(m_s, m_mainWindow, this);
    m_newsletterController->showWindow();
}

} // namespace selvano
