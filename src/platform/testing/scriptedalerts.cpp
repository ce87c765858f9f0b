/*
 * Answers each alert from a queue of scripted answers and keeps a record of it with the answer
 * given. Modal alerts and sheets share that queue, while held sheets bypass it and wait in their
 * own line for answerSheet().
 */
#include "platform/testing/scriptedalerts.h"

namespace selvano {

int ScriptedAlerts::nextAnswer(const Alert& alert, bool* escapeIgnored)
{
    for (;;) {
        if (m_answers.empty())
            return m_defaultAnswer;
        const int answer = m_answers.front();
        m_answers.pop_front();
        if (answer != kEscape)
            return answer;
        // An Escape the alert cannot take is used up all the same, and the loop goes on to the
        // next answer.
        if (const std::optional<int> cancel = alert.cancelAnswer())
            return *cancel;
        *escapeIgnored = true;
    }
}

int ScriptedAlerts::runModal(const Alert& alert)
{
    bool ignored = false;
    const int answer = nextAnswer(alert, &ignored);
    m_shown.push_back({alert, false, nullptr, answer, true, ignored});
    return answer;
}

void ScriptedAlerts::beginSheet(const Alert& alert, QWidget* window, std::function<void(int)> done)
{
    if (m_holdSheets) {
        m_shown.push_back({alert, true, window, kAlertDefault, false});
        // An index stays right when m_shown grows, where a pointer could dangle.
        m_held.push_back({m_shown.size() - 1, std::move(done)});
        return;
    }
    bool ignored = false;
    const int answer = nextAnswer(alert, &ignored);
    // Recorded before the handler runs, so alerts the handler shows come after this one.
    m_shown.push_back({alert, true, window, answer, true, ignored});
    if (done)
        done(answer);
}

bool ScriptedAlerts::answerSheet(int answer)
{
    if (m_held.empty())
        return false;
    if (answer == kEscape) {
        Shown& shown = m_shown[m_held.front().shownIndex];
        const std::optional<int> cancel = shown.alert.cancelAnswer();
        if (!cancel) {
            shown.escapeIgnored = true;
            return true;
        }
        answer = *cancel;
    }
    Held held = std::move(m_held.front());
    // Removed first, so the handler may open or answer other sheets.
    m_held.pop_front();
    m_shown[held.shownIndex].answer = answer;
    m_shown[held.shownIndex].answered = true;
    if (held.done)
        held.done(answer);
    return true;
}

void ScriptedAlerts::clear()
{
    m_answers.clear();
    m_held.clear();
    m_shown.clear();
    m_beeps = 0;
}

} // namespace selvano
