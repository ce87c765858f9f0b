#pragma once
// Where the user reaches feedback and the newsletter: the Help menu's "Send
// Feedback…" (the feedback window) and "Newsletter…" (the newsletter window),
// the title bar's newsletter button, and the subscribe panel the start-up
// shows. The Help menu's older contact-page item keeps its command and is
// named for what it opens.
#include <QStringList>

namespace selvano {

class FeedbackController;
class Localizer;
class MainWindow;
class NewsletterSubscriptions;

void installFeedbackCommands(MainWindow& window, FeedbackController& feedback, NewsletterSubscriptions& newsletter,
                             const Localizer* localizer);

// The object names of the Help menu items added, in menu order.
QStringList feedbackMenuCommands();

} // namespace selvano
