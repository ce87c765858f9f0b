/*
 * Adds two actions to the Help menu and wires them, together with the title bar's button, to the
 * feedback and newsletter objects. A single call does the whole set-up: texts, place in the menu,
 * connections, and last the main window handed to both objects. The windows themselves are made
 * later, when a command first needs them.
 */
#include "shell/services/feedbackmenu.h"

#include "platform/localization.h"
#include "shell/mainwindow.h"
#include "shell/menuitems.h"
#include "shell/services/feedbackcontroller.h"
#include "shell/services/newsletter.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace selvano {

// These names must match the object names set in installFeedbackCommands(), in the same order.
QStringList feedbackMenuCommands()
{
    return {QStringLiteral("feedbackWindowAction"), QStringLiteral("newsletterAction")};
}

void installFeedbackCommands(MainWindow& window, FeedbackController& feedback, NewsletterSubscriptions& newsletter,
                             const Localizer* localizer)
{
    const auto text = [localizer](const char* key) {
        const QString k = QString::fromUtf8(key);
        return localizer ? localizer->text(k) : k;
    };
    auto* sendFeedback = new QAction(text("Send Feedback…"), &window);
    sendFeedback->setObjectName(QStringLiteral("feedbackWindowAction"));
    QObject::connect(sendFeedback, &QAction::triggered, &feedback, &FeedbackController::showWindow);
    auto* openNewsletter = new QAction(text("Newsletter…"), &window);
    openNewsletter->setObjectName(QStringLiteral("newsletterAction"));
    QObject::connect(openNewsletter, &QAction::triggered, &newsletter, &NewsletterSubscriptions::openNewsletter);

    QMenu* help = namedMenu(window.menuBar(), QStringLiteral("helpMenu"), QStringLiteral("Help"), localizer);
    // In place of the contact-page item, which moves below them under its own name.
    QAction* contact = nullptr;
    for (QAction* action : help->actions())
        if (action->objectName() == QLatin1String("feedbackAction"))
            contact = action;
    // insertAction() puts an item before the given one, so two inserts before the contact item
    // give feedback, newsletter, contact. Without that item both go to the end of the menu.
    if (contact) {
        contact->setText(text("Contact Page"));
        help->insertAction(contact, sendFeedback);
        help->insertAction(contact, openNewsletter);
    } else {
        help->addAction(sendFeedback);
        help->addAction(openNewsletter);
    }

    if (QToolButton* button = window.newsletterViewButton())
        QObject::connect(button, &QToolButton::clicked, &newsletter, &NewsletterSubscriptions::openNewsletter);
    // Their windows float above the main window only, never above an alert or other programs.
    feedback.setMainWindow(&window);
    // Must come before the first opening: the newsletter windows take their parent when they are
    // made.
    newsletter.setMainWindow(&window);
    // The handler holds a reference, so the newsletter object has to outlive every call of it.
    window.setSubscribePanelHandler([&newsletter] { newsletter.showSubscribePanel(); });
}

} // namespace selvano
