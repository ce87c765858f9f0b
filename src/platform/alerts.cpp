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

// The index of the button that Escape and closing the box answer.
int escapeIndex(const Alert& alert, int buttonCount)
{
    if (alert.escapeButton >= 0 && alert.escapeButton < buttonCount)
        return alert.escapeButton;
    return buttonCount > 1 ? 1 : 0;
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

    static const QMessageBox::ButtonRole roles[] = {QMessageBox::AcceptRole, QMessageBox::RejectRole,
                                                     QMessageBox::ActionRole};
    std::vector<QAbstractButton*> result;
    const QStringList texts = alert.effectiveButtons();
    for (int i = 0; i < texts.size(); ++i)
        result.push_back(box.addButton(texts[i], roles[i]));
    box.setDefaultButton(static_cast<QPushButton*>(result.front()));
    box.setEscapeButton(result[size_t(escapeIndex(alert, int(result.size())))]);
    return result;
}

int answerOf(const QMessageBox& box, const Alert& alert, const std::vector<QAbstractButton*>& buttons)
{
    const QAbstractButton* clicked = box.clickedButton();
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i] == clicked)
            return alertResultForButtonIndex(int(i));
    }
    // Closed without a button: the escape answer.
    return alertResultForButtonIndex(escapeIndex(alert, int(buttons.size())));
}

} // namespace

QtAlertService::QtAlertService(Scheduler* scheduler) : m_scheduler(scheduler) {}

int QtAlertService::runModal(const Alert& alert)
{
    QMessageBox box(QApplication::activeWindow());
    const auto buttons = setUp(box, alert);
    box.setWindowModality(Qt::ApplicationModal);
    ModalGuard guard(m_scheduler);
    box.exec();
    return answerOf(box, alert, buttons);
}

void QtAlertService::beginSheet(const Alert& alert, QWidget* window, std::function<void(int)> done)
{
    auto* box = new QMessageBox(window);
    const auto buttons = setUp(*box, alert);
    QObject::connect(box, &QDialog::finished, box, [box, alert, buttons, done = std::move(done)](int) {
        const int answer = answerOf(*box, alert, buttons);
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

} // namespace selvano
