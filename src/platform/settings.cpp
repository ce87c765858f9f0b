/*
 * Keeps settings in a map in memory and mirrors them to one property-list file. A new value is
 * first brought to the form the file would give back, then stored and marked dirty under m_mutex;
 * a timer later wakes a writer thread, which takes a snapshot and writes it. Direct callers and
 * the destructor use the same writeNow(), which m_writeMutex limits to one run at a time. Where
 * both locks are needed, m_writeMutex comes first, and m_mutex is released before the disk work so
 * setters don't wait for it. load() replaces the whole map, so it belongs before the first change.
 */
#include "platform/settings.h"

#include "platform/fileio.h"
#include "platform/plist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QThread>

#include <cmath>
#include <limits>

namespace selvano {

namespace {

constexpr qint64 kMaxFileBytes = qint64(64) << 20;

// Declared ahead because normalized() and normalizedElement() call each other for nested
// containers.
Value normalizedElement(const Value& v);

// A text as the file keeps it: a property list holds no NUL or other control character.
QString withoutNul(QString text)
{
    return xmlText(std::move(text));
}

// The value as it will read back from the file (see the header).
Value normalized(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::String: {
        QString text = withoutNul(v.toString());
        return text.size() != v.toString().size() ? Value::string(std::move(text)) : v;
    }
    case Value::Kind::Null:
    case Value::Kind::Bool:
    case Value::Kind::Data:
        return v;
    case Value::Kind::Float:
    case Value::Kind::Double:
        return Value::real(v.toDouble());
    case Value::Kind::Int32:
    case Value::Kind::Int64:
    case Value::Kind::Uid: {
        const qint64 i = v.kind() == Value::Kind::Uid ? qint64(v.uidIndex()) : v.toInt64();
        // 2147483647 still becomes an int32, 2147483648 an int64; a Uid loses its kind and follows
        // the same rule.
        if (i >= std::numeric_limits<qint32>::min() && i <= std::numeric_limits<qint32>::max())
            return Value::int32(qint32(i));
        return Value::int64(i);
    }
    // Rounding first keeps a time a hair below a whole second from losing that second: 12.9999996
    // gives 13, while 12.7 gives 12 and -1.5 gives -1.
    case Value::Kind::Date:
        // The file keeps whole seconds (to the microsecond, then towards zero).
        return Value::date(Date{std::trunc(std::round(v.toDate()->seconds * 1e6) / 1e6)});
    case Value::Kind::Image:
        return Value::string(withoutNul(v.imageName()));
    case Value::Kind::Array: {
        Array out;
        out.reserve(v.toArray().size());
        for (const auto& e : v.toArray())
            out.append(normalizedElement(e));
        return Value::array(std::move(out));
    }
    case Value::Kind::Dict: {
        Dict out;
        out.reserve(v.toDict().size());
        for (const auto& [k, e] : v.toDict())
            out.append(withoutNul(k), normalizedElement(e));
        return Value::dict(std::move(out));
    }
    }
    return v;
}

Value normalizedElement(const Value& v)
{
    // Only nulls inside a container become text. A null at the top level stays null, which
    // setValue() relies on to remove a key.
    return v.isNull() ? Value::string(QString()) : normalized(v);
}

// The settings dictionary in the bytes of a settings file, as load() takes it.
Result<Value> readSettings(const QByteArray& bytes)
{
    // Exactly 64 MB (67108864 bytes) passes, one byte more is refused. load() already limits its
    // read, but bytes about to be written meet the limit only here.
    if (bytes.size() > kMaxFileBytes)
        return Result<Value>::failure(QStringLiteral("the file is larger than %1 MB").arg(kMaxFileBytes >> 20));
    auto root = readPlist(bytes);
    if (!root)
        return root;
    if (!root->isDict())
        return Result<Value>::failure(QStringLiteral("it holds no dictionary of settings"));
    return root;
}

// Why load() would refuse these bytes; empty when it would take them.
QString refusalOf(const QByteArray& bytes)
{
    const auto root = readSettings(bytes);
    return root ? QString() : root.error();
}

// A free name beside the settings file for an unreadable copy of it.
QString brokenFileName(const QString& path)
{
    const QString base = path + QStringLiteral(".broken");
    // With ".broken" and ".broken-2" present the result ends in ".broken-3". The name is only
    // looked up; nothing is created.
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

} // namespace

SettingsStore::SettingsStore(QObject* parent) : SettingsStore(defaultFilePath(), parent) {}

SettingsStore::SettingsStore(const QString& filePath, QObject* parent) : QObject(parent), m_path(filePath)
{
    m_writeTimer.setSingleShot(true);
    m_writeTimer.setInterval(1000);
    connect(&m_writeTimer, &QTimer::timeout, this, &SettingsStore::writeInBackground);
}

SettingsStore::~SettingsStore()
{
    // The thread exists only once a timed write has been asked for. It must be joined before the
    // last writeNow(), so that a write that fails on the thread has marked the store dirty again
    // and gets one more try here.
    if (m_writer.joinable()) {
        {
            // Set under the mutex so the change cannot fall between the thread's check of the flag
            // and its sleep, where the wake would be lost.
            const std::lock_guard lock(m_writerMutex);
            m_writerEnds = true;
        }
        m_writerWake.notify_one();
        m_writer.join();
    }
    // What is still pending is written here, before the program ends.
    const Status s = writeNow();
    if (!s)
        qWarning("%s", qUtf8Printable(s.error));
}

QString SettingsStore::defaultFilePath()
{
    // Honours XDG_CONFIG_HOME, falls back to ~/.config.
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/brevalo/brevalo.plist");
}

Status SettingsStore::load()
{
    if (m_path.isEmpty())
        return Status::success();

    // Read and parsed into locals without the lock; the finished map is then swapped in at once,
    // so other threads don't see a half-loaded store.
    QString problem;
    QMap<QString, Value> values;
    if (QFileInfo::exists(m_path)) {
        const auto bytes = readWholeFile(m_path, kMaxFileBytes);
        if (!bytes) {
            problem = bytes.error();
        } else {
            const auto root = readSettings(*bytes);
            if (!root)
                problem = root.error();
            else
                for (const auto& [k, v] : root->toDict())
                    values.insert(k, normalized(v));
        }
    }

    QMutexLocker lock(&m_mutex);
    m_values = problem.isEmpty() ? std::move(values) : QMap<QString, Value>();
    // Changes made before load() and not yet written are dropped with the old map.
    m_dirty = false;
    m_setBrokenFileAside = !problem.isEmpty();
    if (problem.isEmpty())
        return Status::success();
    // In a form the alert finds in platform/reasontexts.cpp, to show it in the user's language.
    return Status::failure(QStringLiteral("The settings file \"%1\" could not be read (%2). "
                                          "The unreadable file is kept as \"%3\".")
                               .arg(m_path, problem, brokenFileName(m_path)));
}

Status SettingsStore::synchronize()
{
    // The result goes to the caller alone; neither written() nor writeFailed() is emitted on this
    // path.
    return writeNow(); // a write timer still running finds nothing left to do
}

void SettingsStore::setFileWriter(FileWriter writer)
{
    // Waits for a write under way. The function is called with this mutex held, so it must not
    // itself call synchronize() or setFileWriter().
    QMutexLocker writeLock(&m_writeMutex);
    m_fileWriter = std::move(writer);
}

void SettingsStore::writeInBackground()
{
    {
        // A flag, not a queue: requests that arrive before the thread gets to them merge into one
        // write. It is set before the thread starts, so a new thread finds it without needing the
        // wake.
        const std::lock_guard lock(m_writerMutex);
        m_writeAsked = true;
    }
    if (!m_writer.joinable())
        m_writer = std::thread([this] { writerLoop(); });
    m_writerWake.notify_one();
}

void SettingsStore::writerLoop()
{
    std::unique_lock lock(m_writerMutex);
    for (;;) {
        m_writerWake.wait(lock, [this] { return m_writeAsked || m_writerEnds; });
        if (m_writerEnds)
            return; // the destructor writes what is pending
        // Cleared before the write, so a request arriving during it leads to another round.
        m_writeAsked = false;
        // Released while writing, otherwise writeInBackground() would hold up the store's thread
        // until the disk is done.
        lock.unlock();
        bool wrote = false;
        // wrote stays false when nothing was pending, for example after a synchronize() got there
        // first; then no signal is sent.
        const Status s = writeNow(&wrote);
        // Told on the store's thread, as before.
        QMetaObject::invokeMethod(
            this,
            [this, s, wrote] {
                if (!s)
                    emit writeFailed(s.error);
                else if (wrote)
                    emit written();
            },
            Qt::QueuedConnection);
        lock.lock();
    }
}

Status SettingsStore::writeNow(bool* wrote)
{
    QMutexLocker writeLock(&m_writeMutex);
    Dict root;
    bool setAside = false;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_dirty || m_path.isEmpty())
            return Status::success();
        root.reserve(m_values.size());
        for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
            root.append(it.key(), it.value());
        setAside = m_setBrokenFileAside;
        // Cleared with the snapshot, not after the write: a change made meanwhile sets it again
        // and is not lost.
        m_dirty = false;
    }
    auto failed = [this](const QString& message) {
        QMutexLocker lock(&m_mutex);
        m_dirty = true; // the next change or synchronize() tries again
        return Status::failure(message);
    };

    // If the rename fails the flag stays set, so the next attempt tries the rename again before
    // anything is written.
    if (setAside && QFileInfo::exists(m_path)) {
        const QString aside = brokenFileName(m_path);
        if (!QFile::rename(m_path, aside))
            return failed(QStringLiteral("The settings were not saved: the unreadable settings file \"%1\" "
                                         "could not be renamed to \"%2\", and it is not overwritten.")
                              .arg(m_path, aside));
    }
    {
        QMutexLocker lock(&m_mutex);
        // Cleared even if the write below fails, since the broken file is already out of the way.
        // Left set, it would make a later write move a good file aside.
        m_setBrokenFileAside = false;
    }

    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        return failed(QStringLiteral("The settings were not saved: the folder \"%1\" cannot be created.").arg(folder));
    // A file that load() would refuse would cost every setting at the next start:
    // the file that is there stays instead.
    const QByteArray bytes = writeXmlPlist(Value::dict(std::move(root)));
    if (const QString refusal = refusalOf(bytes); !refusal.isEmpty())
        return failed(QStringLiteral("The settings were not saved, because the settings file could not be read "
                                     "back (%1). The settings file keeps its earlier content.")
                          .arg(refusal));
    const Status s = m_fileWriter ? m_fileWriter(m_path, bytes) : writeFileAtomically(m_path, bytes);
    if (!s)
        return failed(QStringLiteral("The settings were not saved. %1").arg(s.error));
    if (wrote)
        *wrote = true;
    return Status::success();
}

void SettingsStore::setWriteDelay(int milliseconds)
{
    // A timer may only be changed on its own thread: the call runs at once there and is queued
    // from any other. A negative delay counts as 0.
    QMetaObject::invokeMethod(
        this, [this, milliseconds] { m_writeTimer.setInterval(qMax(0, milliseconds)); }, Qt::AutoConnection);
}

// ---- writing ------------------------------------------------------------------

void SettingsStore::setValue(const QString& key, const Value& v)
{
    // Normalized before the comparison, so storing the int64 5 over a loaded int32 5 is no change
    // and causes no write.
    const Value n = normalized(v);
    bool changedValue = false;
    {
        QMutexLocker lock(&m_mutex);
        if (n.isNull()) {
            changedValue = m_values.remove(key) > 0;
        } else {
            auto it = m_values.find(key);
            if (it == m_values.end())
                m_values.insert(key, n);
            else if (*it != n)
                *it = n;
            else
                return;
            changedValue = true;
        }
        // Removing an absent key changes nothing, but must not clear the mark of an earlier change
        // still pending.
        m_dirty = m_dirty || changedValue;
    }
    // Called after the lock is released, because a slot on changed() may run directly and use the
    // store again.
    if (changedValue)
        afterChange(key);
}

void SettingsStore::registerDefaults(const Dict& defaults)
{
    QMutexLocker lock(&m_mutex);
    // Merged into the defaults already registered; a null takes one out.
    for (const auto& [k, v] : defaults) {
        if (v.isNull())
            m_defaults.remove(k);
        else
            m_defaults.insert(k, normalized(v));
    }
}

void SettingsStore::afterChange(const QString& key)
{
    auto notify = [this, key] {
        startWriteTimer();
        emit changed(key);
    };
    // The timer belongs to the store's thread, so a change from another thread is queued to it and
    // needs an event loop there. Until then the value is already stored and dirty, and
    // synchronize() would write it.
    if (QThread::currentThread() == thread())
        notify();
    else
        QMetaObject::invokeMethod(this, notify, Qt::QueuedConnection);
}

void SettingsStore::startWriteTimer()
{
    if (m_path.isEmpty() || !QCoreApplication::instance())
        return;
    // A running timer is not restarted: with a 1000 ms delay, changes at 0, 400 and 900 ms share
    // one write at 1000 ms. Restarting would let a steady stream of changes put the write off
    // without end.
    if (!m_writeTimer.isActive())
        m_writeTimer.start();
}

} // namespace selvano
