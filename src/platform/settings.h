#pragma once
// The user-defaults store: the program's settings, label texts, remembered
// selections and shared state, as one XML property-list file
// ($XDG_CONFIG_HOME/brevalo/brevalo.plist).
//
// Keys are opaque texts ("loc(net)", "loadInPreview.app", "1winston" are all
// just keys). Values keep their types. What a value reads back as is what the
// file will give after a restart: integers are stored as the file reads them
// (int32 when they fit, else int64), floats and doubles as reals, dates to the
// whole second (at any date), images as their name; a null inside an array or
// dictionary becomes an empty text; texts lose NUL characters, which a property
// list cannot hold.
//
// Reading is SettingsValues' (platform/settingsvalues.h): an absent key reads
// as its registered default, and the typed getters convert as the platform does.
//
// Writing: every change marks the store dirty and writes the file about a
// second later (when an event loop runs), atomically, on a thread of the store's
// own: the file's sync waits for the disk, which a large database being saved at
// the same time keeps busy, and the window would stand still meanwhile.
// synchronize() and the destructor write at once, on the caller's thread, after
// a write under way (the last write always holds the latest values). A file that cannot be read is never overwritten:
// load() reports it, the store starts empty, and the first write moves the
// broken file aside to "brevalo.plist.broken" first. The store never writes a
// file that load() would refuse (one larger than 64 MB, say, after a huge
// text was stored): the write fails and the file keeps its earlier content.
//
// changed(key) is emitted on the store's (the main) thread after a key's value
// changed; not for registerDefaults() or load(). Every method may be called
// from any thread.
#include "platform/result.h"
#include "platform/settingkey.h"
#include "platform/settingsvalues.h"
#include "platform/value.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace selvano {

class SettingsStore : public QObject, public SettingsValues {
    Q_OBJECT
public:
    // The store of this user, at defaultFilePath(). Nothing is read before load().
    explicit SettingsStore(QObject* parent = nullptr);
    // A store at the given file; an empty path keeps everything in memory only.
    explicit SettingsStore(const QString& filePath, QObject* parent = nullptr);
    // Writes pending changes.
    ~SettingsStore() override;

    static QString defaultFilePath();
    QString filePath() const { return m_path; }

    // Reads the file. A missing file is an empty store. A file that cannot be
    // read gives an error message to show; the store is then empty.
    Status load();
    // Writes pending changes now.
    Status synchronize();
    // How long after a change the file is written (default 1000 ms).
    void setWriteDelay(int milliseconds);
    // What writes the file's bytes (writeFileAtomically; tests watch or hold it up).
    using FileWriter = std::function<Status(const QString& path, const QByteArray& bytes)>;
    void setFileWriter(FileWriter writer);

    // Writing. A null value removes the key.
    void setValue(const QString& key, const Value& value);
    void setBool(const QString& key, bool value) { setValue(key, Value::boolean(value)); }
    void setInteger(const QString& key, qint64 value) { setValue(key, Value::int64(value)); }
    void setDouble(const QString& key, double value) { setValue(key, Value::real(value)); }
    void setFloat(const QString& key, float value) { setValue(key, Value::real(double(value))); }
    void setString(const QString& key, const QString& value) { setValue(key, Value::string(value)); }
    void remove(const QString& key) { setValue(key, Value()); }

    // Typed access through the keys of the table (platform/settingkeys.h); get() is SettingsValues'.
    void set(const BoolSetting& key, bool v) { setBool(key.name(), v); }
    void set(const IntSetting& key, qint64 v) { setInteger(key.name(), v); }
    void set(const DoubleSetting& key, double v) { setDouble(key.name(), v); }
    void set(const FloatSetting& key, float v) { setFloat(key.name(), v); }
    void set(const StringSetting& key, const QString& v) { setString(key.name(), v); }
    void set(const DateSetting& key, Date v) { setValue(key.name(), Value::date(v)); }
    void set(const ArraySetting& key, const Array& v) { setValue(key.name(), Value::array(v)); }
    void set(const DictSetting& key, const Dict& v) { setValue(key.name(), Value::dict(v)); }
    void set(const ValueSetting& key, const Value& v) { setValue(key.name(), v); }
    template <typename T>
    void remove(const Setting<T>& key) { remove(key.name()); }

    // Values that absent keys read as; kept in memory, never written.
    void registerDefaults(const Dict& defaults);

signals:
    void changed(const QString& key);
    // A write after a change failed (full disk, folder not writable, settings
    // too large to read back); the changes stay pending and the next change or
    // synchronize() tries again.
    void writeFailed(const QString& message);
    // A write after a change succeeded.
    void written();

private:
    void afterChange(const QString& key);
    void startWriteTimer();
    Status writeNow(bool* wrote = nullptr);
    // The write after a change, on the writer thread (started at the first one).
    void writeInBackground();
    void writerLoop();

    const QString m_path;
    // These two are guarded by m_mutex, as the values are.
    bool m_dirty = false;
    bool m_setBrokenFileAside = false;
    QMutex m_writeMutex;        // one write at a time
    QTimer m_writeTimer;
    FileWriter m_fileWriter;    // guarded by m_writeMutex
    // The writer thread and what it is asked to do.
    std::mutex m_writerMutex;
    std::condition_variable m_writerWake;
    bool m_writeAsked = false;
    bool m_writerEnds = false;
    std::thread m_writer;
};

} // namespace selvano
