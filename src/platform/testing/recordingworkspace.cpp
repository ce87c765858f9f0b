/*
 * Stands in for the desktop by noting each request in one list and answering from what the test
 * has set, without opening or launching anything. An answer comes from the result stored for the
 * kind of request, and for launches also from the set of launchable identifiers. A request is
 * recorded before its answer is worked out, so refused ones appear in the list too.
 */
#include "platform/testing/recordingworkspace.h"

#include <QFileInfo>

namespace selvano {

void RecordingWorkspace::setResult(Call::Kind kind, bool result)
{
    m_results.insert(int(kind), result);
}

void RecordingWorkspace::setLaunchable(const QString& identifier, bool launchable)
{
    if (launchable)
        m_launchable.insert(identifier);
    else
        m_launchable.remove(identifier);
}

QStringList RecordingWorkspace::arguments(Call::Kind kind) const
{
    QStringList out;
    for (const Call& call : m_calls) {
        if (call.kind == kind)
            out << call.argument;
    }
    return out;
}

bool RecordingWorkspace::record(Call::Kind kind, const QString& argument)
{
    m_calls.push_back({kind, argument, {}, {}});
    // A kind that was never set answers true.
    return m_results.value(int(kind), true);
}

bool RecordingWorkspace::openFile(const QString& path)
{
    return record(Call::Kind::OpenFile, path);
}

bool RecordingWorkspace::openUrl(const QUrl& url)
{
    return record(Call::Kind::OpenUrl, url.toString());
}

bool RecordingWorkspace::revealInFileManager(const QString& path)
{
    return record(Call::Kind::Reveal, path);
}

bool RecordingWorkspace::launchApplication(const QString& identifier)
{
    const bool result = record(Call::Kind::Launch, identifier);
    return result && m_launchable.contains(identifier);
}

bool RecordingWorkspace::openFileWithApplication(const QString& path, const QString& identifier)
{
    m_calls.push_back({Call::Kind::OpenWith, path, identifier});
    // All three must hold; the file check looks at the real disk, and a directory does not count.
    return m_results.value(int(Call::Kind::OpenWith), true) && m_launchable.contains(identifier) && QFileInfo(path).isFile();
}

bool RecordingWorkspace::composeMail(const QString& body, const QStringList& attachments)
{
    m_calls.push_back({Call::Kind::Mail, body, {}, attachments});
    return m_results.value(int(Call::Kind::Mail), true);
}

} // namespace selvano
