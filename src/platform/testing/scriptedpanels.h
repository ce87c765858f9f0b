#pragma once
// Test double of the panel service: answers open and save panels from one
// script and records every request.
//
// Each panel, open or save, modal or sheet, takes the next scripted answer:
// a list of paths (an open panel answers all of them, a save panel the first)
// or a cancel. An empty script answers cancel, so nothing acts by accident.
// Sheets are answered at once: the completion handler runs before beginOpen or
// beginSave returns. A save answer gets the required extension appended when
// missing, as the real panel does.
#include "platform/panels.h"

#include <deque>
#include <vector>

namespace selvano {

class ScriptedPanels : public PanelService {
public:
    struct Request {
        enum class Kind { Open, Save };
        Kind kind = Kind::Open;
        bool sheet = false;
        QWidget* window = nullptr;
        OpenPanelOptions open; // for Kind::Open
        SavePanelOptions save; // for Kind::Save
    };

    void queuePaths(const QStringList& paths) { m_answers.push_back(paths); }
    void queuePath(const QString& path) { m_answers.push_back(QStringList{path}); }
    void queueCancel() { m_answers.push_back(std::nullopt); }
    int pendingAnswers() const { return int(m_answers.size()); }

    const std::vector<Request>& requests() const { return m_requests; }
    int count() const { return int(m_requests.size()); }
    // The last request; only valid when count() > 0.
    const Request& last() const { return m_requests.back(); }

    std::optional<QStringList> runOpen(const OpenPanelOptions& options) override;
    void beginOpen(const OpenPanelOptions& options, QWidget* window,
                   std::function<void(std::optional<QStringList>)> done) override;
    std::optional<QString> runSave(const SavePanelOptions& options) override;
    void beginSave(const SavePanelOptions& options, QWidget* window,
                   std::function<void(std::optional<QString>)> done) override;

private:
    std::optional<QStringList> next();
    std::optional<QString> nextSave(const SavePanelOptions& options);

    std::deque<std::optional<QStringList>> m_answers;
    std::vector<Request> m_requests;
};

} // namespace selvano
