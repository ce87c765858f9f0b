#pragma once
// Test double of the alert service: answers alerts from a script and records
// every alert shown, so a test can say "the next alert is answered with the
// alternate button" and check the texts that were shown.
//
// Modal alerts take the next scripted answer; when the script is empty they
// answer the default answer (kAlertDefault unless changed).
//
// A scripted kEscape stands for the user pressing Escape: the alert gets its
// cancelling answer. An alert that has none ignores Escape, as the real one
// does; it is recorded (Shown::escapeIgnored) and takes the next answer.
//
// Sheets: by default a sheet is answered at once, inside beginSheet, from the
// same script, and its end handler runs before beginSheet returns. A test that
// needs to look at the state while a sheet is open calls holdSheets(true); held
// sheets wait until the test calls answerSheet(result), which answers the
// oldest open sheet.
#include "platform/alerts.h"

#include <deque>
#include <functional>
#include <vector>

namespace selvano {

class ScriptedAlerts : public AlertService {
public:
    // A scripted answer: the user presses Escape.
    static constexpr int kEscape = -100;

    struct Shown {
        Alert alert;
        bool sheet = false;        // shown as a sheet, not application-modally
        QWidget* window = nullptr; // the sheet's window
        int answer = kAlertDefault; // the answer given; for a held sheet once answered
        bool answered = false;
        bool escapeIgnored = false; // Escape was scripted, but the alert has no cancelling answer
    };

    // Queues answers, taken in order by the alerts that follow.
    void queueAnswer(int answer) { m_answers.push_back(answer); }
    void queueAnswers(std::initializer_list<int> answers) { m_answers.insert(m_answers.end(), answers); }
    // The answer used when the script is empty.
    void setDefaultAnswer(int answer) { m_defaultAnswer = answer; }
    int pendingAnswers() const { return int(m_answers.size()); }

    // Holds sheets open until answerSheet is called.
    void holdSheets(bool hold) { m_holdSheets = hold; }
    int openSheets() const { return int(m_held.size()); }
    // Answers the oldest held sheet and runs its end handler; false when none is
    // open. kEscape answers the sheet's cancelling answer; a sheet without one stays open.
    bool answerSheet(int answer);

    const std::vector<Shown>& shown() const { return m_shown; }
    int count() const { return int(m_shown.size()); }
    // The last alert shown; only valid when count() > 0.
    const Alert& last() const { return m_shown.back().alert; }
    int beeps() const { return m_beeps; }
    void clear();

    int runModal(const Alert& alert) override;
    void beginSheet(const Alert& alert, QWidget* window, std::function<void(int)> done) override;
    void beep() override { ++m_beeps; }

private:
    // The next answer for the alert; marks an ignored Escape in `shown`.
    int nextAnswer(const Alert& alert, bool* escapeIgnored);

    struct Held {
        size_t shownIndex;
        std::function<void(int)> done;
    };
    std::deque<int> m_answers;
    int m_defaultAnswer = kAlertDefault;
    bool m_holdSheets = false;
    std::deque<Held> m_held;
    std::vector<Shown> m_shown;
    int m_beeps = 0;
};

} // namespace selvano
