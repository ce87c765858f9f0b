#pragma once
// Test doubles of the workspace and the clipboard.
//
// RecordingWorkspace records every request in order and answers with scripted
// results: every request succeeds unless the test said otherwise, except that
// launchApplication succeeds only for identifiers the test declared with
// setLaunchable (like the real one, which launches only configured programs);
// openFileWithApplication succeeds for those identifiers and a file that exists.
#include "platform/workspace.h"

#include <QSet>

#include <vector>

namespace selvano {

class RecordingWorkspace : public Workspace {
public:
    struct Call {
        enum class Kind { OpenFile, OpenUrl, Reveal, Launch, OpenWith, Mail };
        Kind kind;
        QString argument; // the path, URL text or identifier
        QString application = {}; // OpenWith: the identifier (argument is the path)
        QStringList attachments = {}; // Mail: the files (argument is the body)
        friend bool operator==(const Call&, const Call&) = default;
    };

    // The answer of every request of this kind (true unless set).
    void setResult(Call::Kind kind, bool result);
    void setLaunchable(const QString& identifier, bool launchable = true);
    void setTypeDescription(const QString& path, const QString& description) { m_descriptions.insert(path, description); }

    const std::vector<Call>& calls() const { return m_calls; }
    // The arguments of the calls of one kind, in order.
    QStringList arguments(Call::Kind kind) const;
    void clear() { m_calls.clear(); }

    bool openFile(const QString& path) override;
    bool openUrl(const QUrl& url) override;
    bool revealInFileManager(const QString& path) override;
    bool launchApplication(const QString& identifier) override;
    bool openFileWithApplication(const QString& path, const QString& identifier) override;
    bool composeMail(const QString& body, const QStringList& attachments) override;
    QString fileTypeDescription(const QString& path) const override { return m_descriptions.value(path); }
    QIcon fileIcon(const QString&) const override { return {}; }

private:
    bool record(Call::Kind kind, const QString& argument);

    std::vector<Call> m_calls;
    QHash<int, bool> m_results;
    QSet<QString> m_launchable;
    QHash<QString, QString> m_descriptions;
};

// A clipboard in memory; counts how often text was put on it.
class MemoryClipboard : public Clipboard {
public:
    void setText(const QString& text) override
    {
        m_text = text;
        ++m_writes;
    }
    QString text() const override { return m_text; }
    int writes() const { return m_writes; }

private:
    QString m_text;
    int m_writes = 0;
};

} // namespace selvano
