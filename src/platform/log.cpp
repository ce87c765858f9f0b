/*
 * Keeps a bounded list of lines behind one mutex, which writing, reading and clearing all take.
 */
#include "platform/log.h"

#include <QMutexLocker>

#include <cstdio>

namespace selvano {

Log::Log(bool echoToStderr) : m_echo(echoToStderr) {}

void Log::line(const QString& text)
{
    QMutexLocker lock(&m_mutex);
    // Dropping the oldest line first keeps the list at 10000 at most.
    if (m_lines.size() >= kMaxKept)
        m_lines.removeFirst();
    m_lines.append(text);
    if (m_echo) {
        // Still under the lock, so echoed lines keep the list's order.
        const QByteArray bytes = text.toUtf8() + '\n';
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
    }
}

QStringList Log::lines() const
{
    QMutexLocker lock(&m_mutex);
    return m_lines;
}

void Log::clear()
{
    QMutexLocker lock(&m_mutex);
    m_lines.clear();
}

} // namespace selvano
