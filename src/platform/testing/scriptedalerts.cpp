#include "platform/testing/scriptedalerts.h"

namespace selvano {

int ScriptedAlerts::nextAnswer()
{
    if (m_answers.empty())
        return m_defaultAnswer;
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

int ScriptedAlerts::runModal(const Alert& alert)
{
    const int answer = nextAnswer();
    m_shown.push_back({alert, false, nullptr, answer, true});
    return answer;
}

void ScriptedAlerts::beginSheet(const Alert& alert, QWidget* window, std::function<void(int)> done)
{
    if (m_holdSheets) {
        m_shown.push_back({alert, true, window, kAlertDefault, false});
        m_held.push_back({m_shown.size() - 1, std::move(done)});
        return;
    }
    const int answer = nextAnswer();
    m_shown.push_back({alert, true, window, answer, true});
    if (done)
        done(answer);
}

bool ScriptedAlerts::answerSheet(int answer)
{
    if (m_held.empty())
        return false;
    Held held = std::move(m_held.front());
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
