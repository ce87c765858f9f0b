#include "platform/alerts.h"

#include "platform/mainloop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <memory>
#include <vector>

namespace selvano {

QStringList Alert::effectiveButtons() const
{
    if (buttons.isEmpty())
        return {QStringLiteral("OK")};
    return buttons.mid(0, 3);
}

std::optional<int> Alert::escapeButtonIndex() const
{
    const qsizetype count = effectiveButtons().size();
    if (count == 1)
        return 0;
    if (cancelButton >= 0 && cancelButton < count)
        return cancelButton;
    return std::nullopt;
}

std::optional<int> Alert::cancelAnswer() const
{
    const std::optional<int> index = escapeButtonIndex();
    if (!index)
        return std::nullopt;
    return alertResultForButtonIndex(*index);
}

int alertResultForButtonIndex(int index)
{
    return 1 - index;
}

namespace {

QMessageBox::Icon iconFor(Alert::Style style)
{
    switch (style) {
    case Alert::Style::Informational:
        return QMessageBox::Information;
    case Alert::Style::Warning:
        return QMessageBox::Warning;
    case Alert::Style::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::Warning;
}

// Fills the box and returns its buttons in the order of Alert::buttons.
std::vector<QAbstractButton*> setUp(QMessageBox& box, const Alert& alert)
{
    box.setIcon(iconFor(alert.style));
    box.setTextFormat(Qt::PlainText);
    const QString appName = QGuiApplication::applicationDisplayName();
    box.setWindowTitle(appName.isEmpty() ? alert.title : appName);
    if (alert.title.isEmpty()) {
        box.setText(alert.message);
    } else {
        box.setText(alert.title);
        box.setInformativeText(alert.message);
    }
    // The informative text has a label of its own, which does not follow
    // setTextFormat: make every label of the box plain.
    for (QLabel* label : box.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);

    // Only the cancelling button has the reject role: the box would take a
    // single reject (or "no") button as its escape button by itself.
    const std::optional<int> escape = alert.escapeButtonIndex();
    std::vector<QAbstractButton*> result;
    const QStringList texts = alert.effectiveButtons();
    for (int i = 0; i < texts.size(); ++i) {
        const QMessageBox::ButtonRole role = escape == i ? QMessageBox::RejectRole
                                             : i == 0    ? QMessageBox::AcceptRole
                                                         : QMessageBox::ActionRole;
        result.push_back(box.addButton(texts[i], role));
    }
    box.setDefaultButton(static_cast<QPushButton*>(result.front()));
    // Without an escape button Escape does nothing and the box refuses to close.
    box.setEscapeButton(escape ? result[size_t(*escape)] : nullptr);
    return result;
}

int answerOf(const QMessageBox& box, const std::vector<QAbstractButton*>& buttons, const Alert& alert)
{
    const QAbstractButton* clicked = box.clickedButton();
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i] == clicked)
            return alertResultForButtonIndex(int(i));
    }
    // Ended without a button: the answer that changes nothing.
    return alert.cancelAnswer().value_or(kAlertNotAnswered);
}

} // namespace

QtAlertService::QtAlertService(Scheduler* scheduler) : m_scheduler(scheduler) {}

int QtAlertService::runModal(const Alert& alert)
{
    // The window the alert stands over, and the field that had the keyboard in it.
    const QPointer<QWidget> window = QApplication::activeWindow();
    const QPointer<QWidget> focus = window ? window->focusWidget() : nullptr;
    QMessageBox box(window);
    const auto buttons = setUp(box, alert);
    box.setWindowModality(Qt::ApplicationModal);
    {
        ModalGuard guard(m_scheduler);
        box.exec();
    }
    const int answer = answerOf(box, buttons, alert);
    box.hide();
    // The keyboard goes back to where it was: a window manager may hand it to another window
    // of the program (a tool window's main window) or to none at all.
    if (window && window->isVisible() && !QApplication::activeModalWidget()) {
        window->activateWindow();
        if (focus && focus->window() == window && focus->isVisible() && focus->isEnabled())
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    return answer;
}

void QtAlertService::beginSheet(const Alert& alert, QWidget* window, std::function<void(int)> done)
{
    auto* box = new QMessageBox(window);
    const auto buttons = setUp(*box, alert);
    QObject::connect(box, &QDialog::finished, box, [box, buttons, alert, done = std::move(done)](int) {
        const int answer = answerOf(*box, buttons, alert);
        box->deleteLater();
        if (done)
            done(answer);
    });
    if (window)
        box->open(); // window-modal
    else
        box->show();
}

void QtAlertService::beep()
{
    QApplication::beep();
}

int runWarning(AlertService* alerts, const QString& title, const QString& message, const QStringList& buttons,
               int cancelButton)
{
    Alert alert;
    alert.style = Alert::Style::Warning;
    alert.title = title;
    alert.message = message;
    alert.buttons = buttons;
    alert.cancelButton = cancelButton;
    return alerts ? alerts->runModal(alert) : kAlertDefault;
}

void runNotice(AlertService* alerts, Alert::Style style, const QString& title, const QString& message,
               const QString& okText)
{
    if (!alerts)
        return;
    Alert alert;
    alert.style = style;
    alert.title = title;
    alert.message = message;
    alert.buttons = {okText};
    alert.cancelButton = 0;
    alerts->runModal(alert);
}

} // namespace selvano
