#pragma once
// The program's diagnostics: plain lines, kept in memory so tests can read
// them back; the program's own log also writes each line to stderr.
// Safe to use from any thread.
#include <QMutex>
#include <QString>
#include <QStringList>

namespace selvano {

class Log {
public:
    explicit Log(bool echoToStderr = false);

    void line(const QString& text);
    // The lines written so far, oldest first (the latest kMaxKept of them).
    QStringList lines() const;
    void clear();

    static constexpr int kMaxKept = 10000;

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
    bool m_echo;
};

} // namespace selvano
