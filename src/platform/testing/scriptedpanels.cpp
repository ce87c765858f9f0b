/*
 * Answers file panels from one queue, recording each request before it takes an answer. Sheets and
 * modal panels differ only in how the answer is handed over: to a handler or as the return value.
 */
#include "platform/testing/scriptedpanels.h"

namespace selvano {

std::optional<QStringList> ScriptedPanels::next()
{
    if (m_answers.empty())
        return std::nullopt;
    // An empty list counts as a cancel like a missing one, so a returned list has at least one
    // path and nextSave() may take its first.
    const bool cancelled = !m_answers.front().has_value() || m_answers.front()->isEmpty();
    QStringList paths = cancelled ? QStringList() : *m_answers.front();
    m_answers.pop_front();
    if (cancelled)
        return std::nullopt;
    return paths;
}

std::optional<QString> ScriptedPanels::nextSave(const SavePanelOptions& options)
{
    const auto answer = next();
    if (!answer)
        return std::nullopt;
    return withRequiredExtension(answer->front(), options.requiredExtension);
}

std::optional<QStringList> ScriptedPanels::runOpen(const OpenPanelOptions& options)
{
    m_requests.push_back({Request::Kind::Open, false, nullptr, options, {}});
    return next();
}

void ScriptedPanels::beginOpen(const OpenPanelOptions& options, QWidget* window,
                               std::function<void(std::optional<QStringList>)> done)
{
    m_requests.push_back({Request::Kind::Open, true, window, options, {}});
    // Taken off the queue before the handler runs, so a panel opened by the handler gets the
    // following answer.
    auto answer = next();
    if (done)
        done(std::move(answer));
}

std::optional<QString> ScriptedPanels::runSave(const SavePanelOptions& options)
{
    m_requests.push_back({Request::Kind::Save, false, nullptr, {}, options});
    return nextSave(options);
}

void ScriptedPanels::beginSave(const SavePanelOptions& options, QWidget* window,
                               std::function<void(std::optional<QString>)> done)
{
    m_requests.push_back({Request::Kind::Save, true, window, {}, options});
    auto answer = nextSave(options);
    if (done)
        done(std::move(answer));
}

} // namespace selvano
