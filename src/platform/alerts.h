#pragma once
// Alert panels: a title, a message and one to three buttons, shown either
// application-modally (runModal) or as a sheet on one window (beginSheet).
//
// Buttons are given in the platform's order: the first is the default button
// and answers kAlertDefault (1), the second the alternate button answering
// kAlertAlternate (0), the third the other button answering kAlertOther (-1).
// An alert without buttons gets one "OK" button (answering 1).
//
// Escape and the window's close button give the alert's cancelling answer: the
// answer that changes nothing. Every alert with more than one button names its
// cancelling button (cancelButton), or says it has none (kNoCancelButton, the
// default); such an alert can only be answered with one of its buttons, and
// Escape and closing do nothing. An alert with a single button needs no
// declaration: that button changes nothing.
//
// Texts are always shown as plain text: a message holding "<b>" shows the
// angle brackets. Callers pass texts that have already gone through the
// Localizer where the texts are to be looked up.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace selvano {

class Scheduler;

inline constexpr int kAlertDefault = 1;
inline constexpr int kAlertAlternate = 0;
inline constexpr int kAlertOther = -1;
// The answer of an alert without a cancelling answer that ended without any
// button pressed (the program ended under it). It is none of the buttons.
inline constexpr int kAlertNotAnswered = -2;
// Alert::cancelButton of an alert none of whose answers leaves everything as it was.
inline constexpr int kNoCancelButton = -1;

struct Alert {
    enum class Style { Informational, Warning, Critical };
    Style style = Style::Warning;
    QString title;       // the alert's headline
    QString message;     // the explanation below it; may be empty
    QStringList buttons; // default, alternate, other; empty: one "OK"
    // The index in `buttons` of the button that changes nothing, or kNoCancelButton.
    int cancelButton = kNoCancelButton;

    // The buttons as shown: at most three, "OK" when none were given.
    QStringList effectiveButtons() const;
    // The index of the button Escape and closing answer with; none when the
    // alert has no cancelling answer. A single button always is the cancelling one.
    std::optional<int> escapeButtonIndex() const;
    // The answer Escape and closing give, or none.
    std::optional<int> cancelAnswer() const;
    friend bool operator==(const Alert&, const Alert&) = default;
};

// Maps the index of a button in Alert::buttons to its answer (0 -> 1, 1 -> 0, 2 -> -1).
int alertResultForButtonIndex(int index);

class AlertService {
public:
    virtual ~AlertService() = default;
    // Shows the alert application-modally and returns the answer of the button pressed.
    virtual int runModal(const Alert& alert) = 0;
    // Shows the alert as a sheet on the window without blocking; `done` gets the
    // answer once the user has pressed a button.
    virtual void beginSheet(const Alert& alert, QWidget* window, std::function<void(int)> done) = 0;
    // The short warning sound, for an action that needs a selection when there is none.
    virtual void beep() = 0;
};

// Runs a warning alert with these buttons on `alerts`; without a service it
// answers kAlertDefault, as a user pressing Return would.
int runWarning(AlertService* alerts, const QString& title, const QString& message, const QStringList& buttons,
               int cancelButton = kNoCancelButton);

// Runs an alert of this style with a single button (`okText`, "OK" unless
// given), which Escape and closing also give; without a service nothing is shown.
void runNotice(AlertService* alerts, Alert::Style style, const QString& title, const QString& message,
               const QString& okText = QStringLiteral("OK"));

// Alerts as QMessageBox. runModal holds the scheduler modal while the box runs,
// so no delayed call runs underneath it; a sheet is a window-modal box and does
// not hold the scheduler. With no window a sheet shows as a free-standing box.
// If the window is destroyed before the sheet is answered, `done` is not called.
class QtAlertService : public AlertService {
public:
    explicit QtAlertService(Scheduler* scheduler);
    int runModal(const Alert& alert) override;
    void beginSheet(const Alert& alert, QWidget* window, std::function<void(int)> done) override;
    void beep() override;

private:
    Scheduler* m_scheduler;
};

} // namespace selvano
