/*
 * Queues requests for files until the program is ready and passes them on one at a time, and turns
 * paths into a byte message and back. handOver and setReady both end in drain, which alone takes
 * requests off the queue, so their order holds whichever comes first. commandLinePaths makes the
 * absolute paths encodeHandOver needs, and decodeHandOver takes such a message apart, checking
 * every path before it reports the message complete.
 */
#include "platform/handover.h"

#include <QDir>
#include <QStringDecoder>
#include <QtEndian>

#include <cstring>

namespace selvano {

// Setting the receiver delivers nothing by itself. A request drained while its callback is empty
// is dropped, so this has to come before setReady.
void FileHandOver::setReceiver(std::function<void(const QString&)> openFile, std::function<void()> reopen)
{
    m_openFile = std::move(openFile);
    m_reopen = std::move(reopen);
}

void FileHandOver::setReady()
{
    m_ready = true;
    drain();
}

void FileHandOver::handOver(const QStringList& paths)
{
    m_held.push_back(paths);
    drain();
}

void FileHandOver::drain()
{
    // A request that comes while one is delivered (an alert runs the event
    // loop) waits for it and for everything before it.
    if (!m_ready || m_delivering)
        return;
    m_delivering = true;
    while (!m_held.empty()) {
        // Copied and taken off the list before delivery: a receiver that calls handOver appends to
        // m_held, which could move the elements under a reference.
        const QStringList paths = m_held.front();
        m_held.erase(m_held.begin());
        deliver(paths);
    }
    m_delivering = false;
}

void FileHandOver::deliver(const QStringList& paths)
{
    if (paths.isEmpty()) {
        if (m_reopen)
            m_reopen();
        return;
    }
    for (const QString& path : paths) {
        if (m_openFile)
            m_openFile(path);
    }
}

QStringList commandLinePaths(const QStringList& arguments, const QString& workingFolder)
{
    QStringList paths;
    const QDir folder(workingFolder);
    bool first = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (first && argument == QLatin1String("--")) {
            first = false;
            continue;
        }
        // Only the very first argument can be the separator: "--", "--", "a" in /home/u give
        // /home/u/-- and /home/u/a.
        first = false;
        if (argument.isEmpty())
            continue;
        paths.append(QDir::cleanPath(folder.absoluteFilePath(argument)));
    }
    return paths;
}

QByteArray encodeHandOver(const QStringList& absolutePaths)
{
    QByteArray payload;
    for (const QString& path : absolutePaths) {
        payload += path.toUtf8();
        payload += '\0';
    }
    // For the one path "/a" the payload is 3 bytes, the length field holds 3 and the message takes
    // 11 bytes.
    QByteArray message(handover::kMagic, 4);
    char length[4];
    qToBigEndian<quint32>(quint32(payload.size()), length);
    message.append(length, 4);
    message += payload;
    return message;
}

namespace {
DecodedHandOver refused(const QString& why)
{
    DecodedHandOver d;
    d.state = DecodedHandOver::State::Refused;
    d.error = why;
    return d;
}
} // namespace

DecodedHandOver decodeHandOver(const QByteArray& bytes)
{
    using namespace handover;
    // Comparing only what has arrived refuses a wrong start early: "SL" stays incomplete, "SX" is
    // refused, and no bytes at all are incomplete.
    const qsizetype magicBytes = std::min<qsizetype>(bytes.size(), 4);
    if (std::memcmp(bytes.constData(), kMagic, size_t(magicBytes)) != 0)
        return refused(QStringLiteral("not a hand-over message"));
    if (bytes.size() < kHeaderSize)
        return {};
    const quint32 length = qFromBigEndian<quint32>(bytes.constData() + 4);
    // Checked before waiting for the payload, so an oversized message is refused from its header
    // alone.
    if (length > quint64(kMaxPayload))
        return refused(QStringLiteral("a hand-over message of %1 bytes").arg(length));
    if (bytes.size() < kHeaderSize + qsizetype(length))
        return {};
    const QByteArray payload = bytes.mid(kHeaderSize, qsizetype(length));
    DecodedHandOver d;
    d.size = kHeaderSize + qsizetype(length);
    if (!payload.isEmpty() && !payload.endsWith('\0'))
        return refused(QStringLiteral("a hand-over message whose last path is not ended"));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The last NUL is cut off because split would otherwise add an empty part after it. An empty
    // payload is kept from split for the same reason: it would give one empty path instead of
    // none.
    const QList<QByteArray> parts = payload.isEmpty() ? QList<QByteArray>() : payload.chopped(1).split('\0');
    if (parts.size() > kMaxPaths)
        return refused(QStringLiteral("a hand-over message of %1 paths").arg(parts.size()));
    for (const QByteArray& part : parts) {
        if (part.isEmpty())
            return refused(QStringLiteral("a hand-over message with an empty path"));
        if (part.size() > kMaxPathBytes)
            return refused(QStringLiteral("a hand-over message with a path of %1 bytes").arg(part.size()));
        // The conversion to QString does the decoding, so hasError can only be asked after it.
        // Being stateless, the decoder counts a character cut off at the end of a path as an error
        // and carries nothing into the next path.
        const QString path = utf8.decode(part);
        if (utf8.hasError())
            return refused(QStringLiteral("a hand-over message with a path that is not UTF-8"));
        if (!path.startsWith(QLatin1Char('/')))
            return refused(QStringLiteral("a hand-over message with a relative path"));
        d.paths.append(path);
    }
    d.state = DecodedHandOver::State::Complete;
    return d;
}

} // namespace selvano
