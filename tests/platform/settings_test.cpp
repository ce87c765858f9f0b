/*
 * Checks a settings store against real property list files: values go in through typed setters,
 * read back at once, reach the disk by synchronize, by a delayed write or by the destructor, and
 * are then read by a second store on the same path, which plays the program's next start. Broken,
 * oversized and unwritable files show how a failure comes back in a Status while the earlier file
 * or the pending change survives. Later tests follow the signals, the writing thread and the
 * alerts built from the store's errors. Where two stores share a path, the first has ended or
 * synchronized before the next loads, because a store still holding a change writes it when it
 * ends.
 */
#include "platform/localization.h"
#include "platform/settings.h"
#include "platform/fileio.h"
#include "platform/settingsalerts.h"
#include "platform/testing/scriptedalerts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include "support/testsupport.h"

using namespace selvano;

namespace {

// A fresh settings file path in the test's private home.
QString freshPath()
{
    // The UUID gives each call a folder of its own, so files set aside beside the settings file,
    // such as ".broken", cannot mix between tests. The folder is not made here: the store or
    // testsupport::writeFile creates it when something is first written.
    return testsupport::home() + QStringLiteral("/settings-") + QUuid::createUuid().toString(QUuid::Id128) +
           QStringLiteral("/brevalo.plist");
}

// Runs the event loop until the condition holds or 10 s have passed.
bool processEventsUntil(const std::function<bool()>& condition)
{
    // Timers and queued signals arrive through the event loop, so a test that waits for them has
    // to turn it itself. The limit makes a missing signal a failed expectation instead of a hang.
    QDeadlineTimer deadline(10000);
    // The condition is asked before each pass, so one that already holds costs no waiting. It runs
    // many times and therefore must not change anything.
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, because the last pass may have fulfilled the condition just as the deadline
    // ran out.
    return condition();
}

} // namespace

TEST(SettingsStore, DefaultFileIsInTheConfigFolder)
{
    // The expected path is built from XDG_CONFIG_HOME, so the variable has to be set in the test's
    // environment; unset it would read as an empty text and the expected path would begin at the
    // root.
    EXPECT_EQ(SettingsStore::defaultFilePath(),
              qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/brevalo/brevalo.plist"));
}

TEST(SettingsStore, ValuesKeepTheirTypesThroughTheFile)
{
    const QString path = freshPath();
    Dict nested{{QStringLiteral("n"), Value::int32(-5)}, {QStringLiteral("t"), Value::string(QStringLiteral("ä"))}};
    // Each row holds what is stored and what reads back. An integer that fits 32 bits comes back
    // as one, so int64 20 reads as int32 20, while -9000000000 lies below -2147483648 and stays 64
    // bits wide. A float widens to a double, a date loses its fraction of a second (446904000.75
    // becomes 446904000.0), and a null inside an array turns into an empty text.
    const struct { const char* key; Value stored; Value reads; } rows[] = {
        {"prefs1Rate", Value::int64(20), Value::int32(20)},
        {"big", Value::int64(-9000000000LL), Value::int64(-9000000000LL)},
        {"real", Value::real(0.1), Value::real(0.1)},
        {"float", Value::float32(0.1f), Value::real(double(0.1f))},
        {"flag", Value::boolean(true), Value::boolean(true)},
        {"off", Value::boolean(false), Value::boolean(false)},
        {"loc(net)", Value::string(QStringLiteral("Netto € Grüße")), Value::string(QStringLiteral("Netto € Grüße"))},
        {"empty", Value::string(QString()), Value::string(QString())},
        {"loadInPreview.app", Value::date(Date{446904000.75}), Value::date(Date{446904000.0})},
        {"1winston", Value::data(QByteArray("\x00\x01\xff", 3)), Value::data(QByteArray("\x00\x01\xff", 3))},
        {"WyUpdateChecker:CheckAtStartup", Value::array({Value::int32(1), Value::string(QStringLiteral("x")), Value()}),
         Value::array({Value::int32(1), Value::string(QStringLiteral("x")), Value::string(QString())})},
        {"dict", Value::dict(nested), Value::dict(nested)},
    };
    {
        SettingsStore store(path);
        ASSERT_TRUE(store.load().ok);
        for (const auto& r : rows)
            store.setValue(QString::fromLatin1(r.key), r.stored);
        // What reads back now is what the file will give after a restart.
        for (const auto& r : rows)
            EXPECT_EQ(store.value(QString::fromLatin1(r.key)), r.reads) << r.key;
        // Written explicitly rather than left to the destructor, because only synchronize hands
        // back a Status that can be checked.
        const Status s = store.synchronize();
        ASSERT_TRUE(s.ok) << s.error.toStdString();
    }
    SettingsStore again(path);
    const Status s = again.load();
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    for (const auto& r : rows)
        EXPECT_EQ(again.value(QString::fromLatin1(r.key)), r.reads) << r.key;
    // The file holds the float widened to a double. A double represents every float exactly, so
    // narrowing it again gives 0.1f back and an exact comparison is right.
    EXPECT_EQ(again.floatValue(QStringLiteral("float")), 0.1f);
    EXPECT_EQ(again.get(DateSetting(QStringLiteral("loadInPreview.app")))->seconds, 446904000.0);
}

TEST(SettingsStore, GettersConvertLikeThePlatform)
{
    // One stored value with the answers of the four getters; text is UTF-8 and is compared with
    // what stringValue gives.
    struct Row { Value stored; bool flag; qint64 integer; double real; const char* text; };
    // A text is read by its leading number: " 12.7 EUR" skips the blank and ignores the rest,
    // giving 12 and 12.7. As a flag, "0.5" is true although its integer is 0. Reals are cut
    // towards zero, so -2.7 gives -2. Booleans read as the texts "1" and "0". Dates, data, arrays
    // and dictionaries read as false, 0 and an empty text, even an array that holds a 1.
    const Row rows[] = {
        {Value(), false, 0, 0.0, ""},
        {Value::string(QStringLiteral("YES")), true, 0, 0.0, "YES"},
        {Value::string(QStringLiteral("yes")), true, 0, 0.0, "yes"},
        {Value::string(QStringLiteral("true")), true, 0, 0.0, "true"},
        {Value::string(QStringLiteral("T")), true, 0, 0.0, "T"},
        {Value::string(QStringLiteral("1")), true, 1, 1.0, "1"},
        {Value::string(QStringLiteral("NO")), false, 0, 0.0, "NO"},
        {Value::string(QStringLiteral("false")), false, 0, 0.0, "false"},
        {Value::string(QStringLiteral("0")), false, 0, 0.0, "0"},
        {Value::string(QStringLiteral(" 12.7 EUR")), true, 12, 12.7, " 12.7 EUR"},
        {Value::string(QStringLiteral("-3")), true, -3, -3.0, "-3"},
        {Value::string(QStringLiteral("0.5")), true, 0, 0.5, "0.5"},
        {Value::string(QStringLiteral("abc")), false, 0, 0.0, "abc"},
        {Value::boolean(true), true, 1, 1.0, "1"},
        {Value::boolean(false), false, 0, 0.0, "0"},
        {Value::int32(0), false, 0, 0.0, "0"},
        {Value::int32(20), true, 20, 20.0, "20"},
        {Value::int64(-9000000000LL), true, -9000000000LL, -9e9, "-9000000000"},
        {Value::real(2.5), true, 2, 2.5, "2.5"},
        {Value::real(0.1), true, 0, 0.1, "0.1"},
        {Value::real(-2.7), true, -2, -2.7, "-2.7"},
        {Value::date(Date{100}), false, 0, 0.0, ""},
        {Value::data(QByteArray("1")), false, 0, 0.0, ""},
        {Value::array({Value::int32(1)}), false, 0, 0.0, ""},
        {Value::dict({{QStringLiteral("a"), Value::int32(1)}}), false, 0, 0.0, ""},
    };
    SettingsStore store{QString()};
    const QString key = QStringLiteral("k");
    for (const auto& r : rows) {
        // The same key serves all rows, each value replacing the one before. The null of the first
        // row leaves the key absent, so that row shows what the getters give for a missing key.
        store.setValue(key, r.stored);
        // The value is named in each message, because the line number of a failure is the same for
        // all rows.
        const std::string what = debugString(r.stored).toStdString();
        EXPECT_EQ(store.boolValue(key), r.flag) << what;
        EXPECT_EQ(store.integerValue(key), r.integer) << what;
        // Compared within a few units in the last place, since some of these doubles are parsed
        // from texts.
        EXPECT_DOUBLE_EQ(store.doubleValue(key), r.real) << what;
        EXPECT_EQ(store.stringValue(key), QString::fromUtf8(r.text)) << what;
    }
    // Typed readers of the wrong type read as empty.
    store.setInteger(key, 5);
    EXPECT_FALSE(store.get(DateSetting(key)).has_value());
    EXPECT_TRUE(store.get(ArraySetting(key)).isEmpty());
    EXPECT_TRUE(store.get(DictSetting(key)).isEmpty());
    EXPECT_TRUE(store.value(key).toData().isEmpty());
}

TEST(SettingsStore, RegisteredDefaultsFillAbsentKeysAndAreNeverWritten)
{
    const QString path = freshPath();
    {
        // Nothing is loaded and the path is new, so what the getters give next can come only from
        // the registered defaults.
        SettingsStore store(path);
        store.registerDefaults({{QStringLiteral("prefsTabSortOrder"), Value::int32(3)},
                                {QStringLiteral("prefsCompany"), Value::string(QStringLiteral("Muster"))}});
        // contains counts a registered default as present, so it cannot tell a value the user set
        // from a default.
        EXPECT_TRUE(store.contains(QStringLiteral("prefsTabSortOrder")));
        EXPECT_EQ(store.integerValue(QStringLiteral("prefsTabSortOrder")), 3);
        EXPECT_EQ(store.stringValue(QStringLiteral("prefsCompany")), QStringLiteral("Muster"));

        // A stored 0 must hide the default 3: the lookup goes by whether the key is stored, not by
        // whether its value is zero.
        store.setInteger(QStringLiteral("prefsTabSortOrder"), 0);
        EXPECT_EQ(store.integerValue(QStringLiteral("prefsTabSortOrder")), 0);
        // Removing the stored value uncovers the default again, so the key still reads as 3
        // instead of 0.
        store.remove(QStringLiteral("prefsTabSortOrder"));
        EXPECT_EQ(store.integerValue(QStringLiteral("prefsTabSortOrder")), 3);
        EXPECT_FALSE(store.contains(QStringLiteral("never")));

        // Gives the store something to write, so that a file exists and the missing defaults in it
        // prove something.
        store.setBool(QStringLiteral("written"), true);
        ASSERT_TRUE(store.synchronize().ok);
    }
    // This store registers no defaults, so whatever it finds was read from the file.
    SettingsStore again(path);
    ASSERT_TRUE(again.load().ok);
    EXPECT_TRUE(again.boolValue(QStringLiteral("written")));
    EXPECT_FALSE(again.contains(QStringLiteral("prefsTabSortOrder")));
    EXPECT_FALSE(again.contains(QStringLiteral("prefsCompany")));
}

TEST(SettingsStore, NullValueAndRemoveDeleteTheKeyFromTheFile)
{
    const QString path = freshPath();
    SettingsStore store(path);
    store.setString(QStringLiteral("prefsCurrency"), QStringLiteral("EUR"));
    store.setString(QStringLiteral("importFilePath"), QStringLiteral("/tmp/a.brevo"));
    // A key that stays, so that the check after reloading can tell two deleted keys from a file
    // that lost everything.
    store.setInteger(QStringLiteral("keep"), 1);
    // Setting a null value is a way of removing the key, equal in effect to the remove on the next
    // line; no null is stored.
    store.setValue(QStringLiteral("prefsCurrency"), Value());
    store.remove(QStringLiteral("importFilePath"));
    EXPECT_FALSE(store.contains(QStringLiteral("prefsCurrency")));
    ASSERT_TRUE(store.synchronize().ok);

    SettingsStore again(path);
    ASSERT_TRUE(again.load().ok);
    EXPECT_FALSE(again.contains(QStringLiteral("prefsCurrency")));
    EXPECT_FALSE(again.contains(QStringLiteral("importFilePath")));
    EXPECT_EQ(again.integerValue(QStringLiteral("keep")), 1);
}

TEST(SettingsStore, BrokenFileIsReportedAndKeptAside)
{
    const QString path = freshPath();
    // The text breaks off inside the number, with the dictionary and the list still open. It
    // already names prefs1Rate, so a store that kept what it had read up to the break would be
    // noticed by the contains check.
    const QByteArray garbage("<plist><dict><key>prefs1Rate</key><integer>1");
    ASSERT_TRUE(testsupport::writeFile(path, garbage));

    {
        SettingsStore store(path);
        const Status s = store.load();
        EXPECT_FALSE(s.ok);
        EXPECT_TRUE(s.error.contains(path)) << s.error.toStdString();
        EXPECT_FALSE(store.contains(QStringLiteral("prefs1Rate")));
        // Closing without a change leaves the file alone.
    }
    EXPECT_EQ(testsupport::readFile(path), garbage);

    {
        SettingsStore store(path);
        EXPECT_FALSE(store.load().ok);
        // A change after the failed load is what leads to a write. That write moves the unreadable
        // file to ".broken" before the new one takes its place, so the user's old bytes are not
        // lost.
        store.setInteger(QStringLiteral("prefs1Rate"), 19);
        ASSERT_TRUE(store.synchronize().ok);
    }
    EXPECT_EQ(testsupport::readFile(path + QStringLiteral(".broken")), garbage);
    SettingsStore fresh(path);
    ASSERT_TRUE(fresh.load().ok);
    // The new file holds the 19 set after the failed load, not the 1 at which the broken text
    // ended.
    EXPECT_EQ(fresh.integerValue(QStringLiteral("prefs1Rate")), 19);

    // A second broken file does not replace the first one set aside; a
    // property list that is not a dictionary counts as broken too.
    const QByteArray notADict("<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>");
    ASSERT_TRUE(testsupport::writeFile(path, notADict));
    {
        SettingsStore store(path);
        EXPECT_FALSE(store.load().ok);
        // No synchronize here: the destructor writes the change, and setting the broken file aside
        // has to work on that way too.
        store.setBool(QStringLiteral("x"), true);
    }
    EXPECT_EQ(testsupport::readFile(path + QStringLiteral(".broken")), garbage);
    // The name ".broken" is taken, so the second file gets a number, starting with 2, and both are
    // kept.
    EXPECT_EQ(testsupport::readFile(path + QStringLiteral(".broken-2")), notADict);
}

TEST(SettingsStore, FailedWriteIsReportedAndStaysPending)
{
    // A plain file where the settings folder should be: the folder cannot be made.
    const QString blocker = freshPath();
    // Writing "blocker" creates the fresh folder with a plain file in it. The settings path below
    // runs through that file as if it were a folder, so creating the folder fails on any user
    // account, whatever its rights.
    ASSERT_TRUE(testsupport::writeFile(QFileInfo(blocker).absolutePath() + QStringLiteral("/blocker"), "x"));
    const QString path = QFileInfo(blocker).absolutePath() + QStringLiteral("/blocker/brevalo.plist");
    SettingsStore store(path);
    store.setBool(QStringLiteral("a"), true);
    const Status s = store.synchronize();
    EXPECT_FALSE(s.ok);
    EXPECT_FALSE(s.error.isEmpty());
    // The failed write does not undo the change in memory; the program goes on with the new value.
    EXPECT_TRUE(store.boolValue(QStringLiteral("a")));
    // Once the way is clear the pending change is written.
    QFile::remove(QFileInfo(path).absolutePath());
    // Nothing was set since the failure, so this can bring the value to the file only if the
    // failed write left the change pending.
    ASSERT_TRUE(store.synchronize().ok);
    SettingsStore again(path);
    ASSERT_TRUE(again.load().ok);
    EXPECT_TRUE(again.boolValue(QStringLiteral("a")));
}

TEST(SettingsStore, ChangedSignalOnlyForRealChanges)
{
    SettingsStore store{QString()};
    QStringList heard;
    QObject::connect(&store, &SettingsStore::changed, [&](const QString& key) { heard << key; });

    // The first value for an absent key counts as a change, the second 19 does not.
    // Value::int32(19) is equal too, because setInteger's 19 is kept as a 32 bit integer. 19.0 has
    // the same amount but another kind, so it is heard.
    store.setInteger(QStringLiteral("prefs1Rate"), 19);
    store.setInteger(QStringLiteral("prefs1Rate"), 19);    // same value
    store.setValue(QStringLiteral("prefs1Rate"), Value::int32(19)); // same after storing
    store.setDouble(QStringLiteral("prefs1Rate"), 19.0);   // a real is another value
    store.remove(QStringLiteral("absent"));
    store.registerDefaults({{QStringLiteral("d"), Value::int32(1)}});
    store.remove(QStringLiteral("prefs1Rate"));
    // Three signals for seven calls: the first 19, the change to 19.0 and the removal. They are
    // compared without turning the event loop, so on the main thread the signal has to arrive
    // within the setter itself.
    EXPECT_EQ(heard, QStringList({QStringLiteral("prefs1Rate"), QStringLiteral("prefs1Rate"),
                                  QStringLiteral("prefs1Rate")}));
}

TEST(SettingsStore, WritesFromABackgroundThreadSignalOnTheMainThread)
{
    const QString path = freshPath();
    SettingsStore store(path);
    int heard = 0;
    bool allOnMain = true;
    // A lambda connected without a receiver object runs directly in the thread that emits. The
    // store itself must therefore carry the signal over to the main thread; the connection does
    // not do it.
    QObject::connect(&store, &SettingsStore::changed, [&](const QString&) {
        ++heard;
        allOnMain = allOnMain && QThread::currentThread() == QCoreApplication::instance()->thread();
    });

    std::thread worker([&] {
        for (int i = 0; i < 200; ++i)
            store.setInteger(QStringLiteral("n%1").arg(i), i);
        store.setString(QStringLiteral("defaultDataFolder"), QStringLiteral("/data"));
    });
    // What is read here depends on how far the worker has come: 0 for a key not yet written, i
    // afterwards. The m values are therefore not checked; the loop is there for the simultaneous
    // access and for its 200 signals.
    for (int i = 0; i < 200; ++i) // the main thread reads and writes meanwhile
        store.setInteger(QStringLiteral("m%1").arg(i), store.integerValue(QStringLiteral("n%1").arg(i)));
    // Joined before the event loop turns, so the worker's signals have to wait in the main
    // thread's queue and still arrive after their thread has ended.
    worker.join();

    // 200 integers and one text from the worker plus 200 integers from the main thread make 401.
    // Each key is set once from absent, so even the value 0 counts as a change.
    EXPECT_TRUE(processEventsUntil([&] { return heard == 401; })) << heard;
    EXPECT_TRUE(allOnMain);
    EXPECT_EQ(store.integerValue(QStringLiteral("n199")), 199);
    EXPECT_EQ(store.stringValue(QStringLiteral("defaultDataFolder")), QStringLiteral("/data"));
}

TEST(SettingsStore, ChangesAreWrittenShortlyAfterwardsAndOnDestruction)
{
    const QString path = freshPath();
    {
        SettingsStore store(path);
        store.setWriteDelay(0);
        store.setBool(QStringLiteral("isSaveAllowed"), true);
        EXPECT_FALSE(QFileInfo::exists(path)); // written from the event loop, not at once
        EXPECT_TRUE(processEventsUntil([&] { return QFileInfo::exists(path); }));

        // An hour is far longer than the test runs, so the timer cannot write the second value and
        // the destructor has to.
        store.setWriteDelay(60 * 60 * 1000);
        store.setInteger(QStringLiteral("backupAlertInt"), 4);
    } // destruction writes what is pending
    SettingsStore again(path);
    ASSERT_TRUE(again.load().ok);
    EXPECT_TRUE(again.boolValue(QStringLiteral("isSaveAllowed")));
    EXPECT_EQ(again.integerValue(QStringLiteral("backupAlertInt")), 4);
}

TEST(SettingsStore, EmptyPathKeepsEverythingInMemory)
{
    // Taken before the store exists and compared after its destruction, so that a file left by the
    // final write would show as well.
    const QStringList before = testsupport::entriesIn(testsupport::home());
    {
        SettingsStore store{QString()};
        // With no path there is no file to read or write, and both load and synchronize count that
        // as success.
        EXPECT_TRUE(store.load().ok);
        store.setBool(QStringLiteral("a"), true);
        EXPECT_TRUE(store.synchronize().ok);
        EXPECT_TRUE(store.boolValue(QStringLiteral("a")));
    }
    EXPECT_EQ(testsupport::entriesIn(testsupport::home()), before);
}

// A settings file with a NUL in a text stopped every start on an assertion of
// libplist; now it is an unreadable file like any other.
TEST(SettingsStore, ANulInATextIsABrokenFileNotACrash)
{
    const QString path = freshPath();
    // The NUL stands between "Muster" and "GmbH". The byte array carries its own length, so the
    // comparison with the file set aside further down covers the bytes behind the NUL too.
    const QByteArray file = QByteArrayLiteral("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                              "<key>prefs1Rate</key><integer>19</integer>"
                                              "<key>prefsCompany</key><string>Muster") +
                            QByteArray(1, '\0') + QByteArrayLiteral("GmbH</string></dict></plist>");
    ASSERT_TRUE(testsupport::writeFile(path, file));
    {
        SettingsStore store(path);
        const Status s = store.load();
        EXPECT_FALSE(s.ok);
        EXPECT_TRUE(s.error.contains(QStringLiteral("NUL"))) << s.error.toStdString();
        // The change makes the destructor write, which sets the unreadable file aside and leaves
        // one that the next start can read.
        store.setBool(QStringLiteral("veryFirstAlertDone"), true);
    }
    EXPECT_EQ(testsupport::readFile(path + QStringLiteral(".broken")), file);
    SettingsStore fresh(path);
    EXPECT_TRUE(fresh.load().ok);
    EXPECT_TRUE(fresh.boolValue(QStringLiteral("veryFirstAlertDone")));

    // A text with a NUL given to the store reads as the file will give it.
    fresh.setString(QStringLiteral("prefsCompany"), QStringLiteral("Muster\u0000GmbH"));
    // The character is dropped when the text is stored, not first at writing, so the running
    // program and the next start see the same name.
    EXPECT_EQ(fresh.stringValue(QStringLiteral("prefsCompany")), QStringLiteral("MusterGmbH"));
    // So do the other characters no XML text holds; line ends of every kind stay.
    fresh.setString(QStringLiteral("prefsCompany"), QStringLiteral("Muster\u0001\u001b GmbH\uffff\r\nStr. 1\r"));
    // U+0001, U+001B and U+FFFF go, while the blank behind U+001B, the CR LF pair and the single
    // CR at the end remain.
    EXPECT_EQ(fresh.stringValue(QStringLiteral("prefsCompany")), QStringLiteral("Muster GmbH\r\nStr. 1\r"));
    ASSERT_TRUE(fresh.synchronize().ok);
    SettingsStore again(path);
    ASSERT_TRUE(again.load().ok);
    // An XML reader turns plain carriage returns into line feeds, so this holds only if the file
    // keeps the returns in a form that survives reading.
    EXPECT_EQ(again.stringValue(QStringLiteral("prefsCompany")), QStringLiteral("Muster GmbH\r\nStr. 1\r"));
}

// A settings file nested without end overflowed the stack at every start; now it is an
// unreadable file like any other, closed or not.
TEST(SettingsStore, ADeeplyNestedFileIsABrokenFileNotACrash)
{
    const QByteArray head = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>prefs1Rate</key>";
    // Two files with 200000 levels: in the first every array is closed again, the second stops
    // right after the last opening tag.
    for (const QByteArray& file : {head + QByteArray("<array>").repeated(200000) + QByteArray("</array>").repeated(200000) +
                                       "</dict></plist>",
                                   head + QByteArray("<array>").repeated(200000)}) {
        const QString path = freshPath();
        ASSERT_TRUE(testsupport::writeFile(path, file));
        {
            SettingsStore store(path);
            const Status s = store.load();
            EXPECT_FALSE(s.ok);
            EXPECT_TRUE(s.error.contains(path)) << s.error.toStdString();
            // Both files must be refused for their depth. In the second the missing end tags would
            // be a fault as well, but the reader has to give up at the nesting before it gets that
            // far.
            EXPECT_TRUE(s.error.contains(QStringLiteral("nested"))) << s.error.toStdString();
            store.setBool(QStringLiteral("veryFirstAlertDone"), true);
        }
        EXPECT_EQ(testsupport::readFile(path + QStringLiteral(".broken")), file);
        SettingsStore fresh(path);
        EXPECT_TRUE(fresh.load().ok);
    }
}

TEST(SettingsStore, DatesOfAnyYearSurviveARestart)
{
    const QString path = freshPath();
    // 2100 lies past the reach of signed 32 bit seconds since 1970, which end in 2038, and 1920
    // lies before 1970, where such a count is negative. Both are whole seconds, so the fraction
    // that the file drops does not matter here.
    const Date in2100 = Date::fromDateTime(QDateTime(QDate(2100, 1, 1), QTime(9, 0), Qt::UTC));
    const Date in1920 = Date::fromDateTime(QDateTime(QDate(1920, 5, 1), QTime(0, 0), Qt::UTC));
    {
        SettingsStore store(path);
        store.set(DateSetting(QStringLiteral("rememberDate")), in2100);
        // The same dates inside an array, as values in a list have to survive the file just like
        // those stored directly under a key.
        store.set(ArraySetting(QStringLiteral("dates")), {Value::date(in1920), Value::date(in2100)});
        EXPECT_EQ(store.get(DateSetting(QStringLiteral("rememberDate"))), in2100);
    }
    SettingsStore again(path);
    ASSERT_TRUE(again.load().ok);
    EXPECT_EQ(again.get(DateSetting(QStringLiteral("rememberDate"))), in2100);
    EXPECT_EQ(again.get(ArraySetting(QStringLiteral("dates"))), (Array{Value::date(in1920), Value::date(in2100)}));
}

// A huge text (a company name pasted from somewhere) made a file that the next
// start refused, which reset every setting. The store keeps the good file instead.
TEST(SettingsStore, NeverWritesAFileItCannotReadBack)
{
    const QString path = freshPath();
    {
        SettingsStore store(path);
        store.setDouble(QStringLiteral("prefs1Rate"), 19.0);
        ASSERT_TRUE(store.synchronize().ok);
    }
    // The exact bytes of the last good file, to show later that the refused write did not touch
    // it, not even to write the same settings anew.
    const QByteArray good = testsupport::readFile(path);
    {
        SettingsStore store(path);
        // The load brings the rate of 19 into this store. Without it the later successful write
        // would replace the file with one that lacks the rate.
        ASSERT_TRUE(store.load().ok);
        QSignalSpy failed(&store, &SettingsStore::writeFailed);
        store.setWriteDelay(0);
        // 65 << 20 is 68157440 characters, one byte each in UTF-8, and so more than the 67108864
        // bytes of 64 MB whatever else the file holds.
        store.setString(QStringLiteral("prefsCompany"), QString(65 << 20, QLatin1Char('x')));
        ASSERT_TRUE(processEventsUntil([&] { return failed.count() > 0; }));
        EXPECT_TRUE(failed.front().front().toString().contains(QStringLiteral("64 MB")))
            << failed.front().front().toString().left(200).toStdString();
        EXPECT_EQ(testsupport::readFile(path), good);
        // A direct synchronize meets the same limit and reports it in its Status, so the change is
        // still pending after the failed timed write.
        const Status s = store.synchronize();
        EXPECT_FALSE(s.ok);
        // Once the text is short again the settings are written.
        store.setString(QStringLiteral("prefsCompany"), QStringLiteral("Muster GmbH"));
        // The short text has replaced the huge one in memory, so the pending write now fits and
        // the store recovers without a restart.
        EXPECT_TRUE(store.synchronize().ok);
    }
    SettingsStore again(path);
    ASSERT_TRUE(again.load().ok);
    EXPECT_EQ(again.doubleValue(QStringLiteral("prefs1Rate")), 19.0);
    EXPECT_EQ(again.stringValue(QStringLiteral("prefsCompany")), QStringLiteral("Muster GmbH"));
}

// The store retries a failed write at every change; the user hears of it once,
// and again only after a write succeeded in between.
TEST(SettingsWriteReporter, TellsAFailedWriteOnceUntilAWriteSucceeds)
{
    ScriptedAlerts alerts;
    // Without a store the test calls the reporter's slots by hand, which shows its counting apart
    // from timers and files.
    SettingsWriteReporter reporter(nullptr, &alerts, nullptr);
    reporter.writeFailed(QStringLiteral("disk full"));
    reporter.writeFailed(QStringLiteral("disk full"));
    reporter.writeFailed(QStringLiteral("disk full"));
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, QStringLiteral("Error!"));
    EXPECT_TRUE(alerts.last().message.startsWith(QStringLiteral("The settings could not be saved.")));
    EXPECT_TRUE(alerts.last().message.endsWith(QStringLiteral("disk full")));
    // A successful write makes the reporter ready to speak again; the two failures after it add
    // one alert, which gives 2 in all.
    reporter.written();
    reporter.writeFailed(QStringLiteral("again"));
    reporter.writeFailed(QStringLiteral("again"));
    EXPECT_EQ(alerts.count(), 2);

    // Connected to a store whose folder cannot be made: one alert for many changes.
    const QString blocker = freshPath();
    ASSERT_TRUE(testsupport::writeFile(QFileInfo(blocker).absolutePath() + QStringLiteral("/blocker"), "x"));
    const QString path = QFileInfo(blocker).absolutePath() + QStringLiteral("/blocker/brevalo.plist");
    ScriptedAlerts told;
    SettingsStore store(path);
    store.setWriteDelay(0);
    SettingsWriteReporter connected(&store, &told, nullptr);
    QSignalSpy failed(&store, &SettingsStore::writeFailed);
    QSignalSpy written(&store, &SettingsStore::written);
    // The value differs in each round, since an equal one would start no write. Waiting for the
    // failure before the next change keeps three separate failed writes; otherwise one delayed
    // write could cover several changes.
    for (int i = 0; i < 3; ++i) {
        store.setInteger(QStringLiteral("n"), i);
        ASSERT_TRUE(processEventsUntil([&] { return failed.count() > i; }));
    }
    EXPECT_EQ(told.count(), 1);
    // The parent of the settings path is the plain file "blocker". With it gone the folder can be
    // made and the next write succeeds.
    QFile::remove(QFileInfo(path).absolutePath());
    store.setInteger(QStringLiteral("n"), 10);
    ASSERT_TRUE(processEventsUntil([&] { return written.count() == 1; }));
    // Brings the obstacle back: the settings file and its folder go, and a plain file takes the
    // folder's name, so the following write fails again.
    QFile::remove(path);
    QDir(QFileInfo(path).absolutePath()).removeRecursively();
    ASSERT_TRUE(testsupport::writeFile(QFileInfo(path).absolutePath(), "x"));
    store.setInteger(QStringLiteral("n"), 11);
    // Three failures from the loop and this one make 4. The successful write came in between, so
    // the user is told a second time.
    ASSERT_TRUE(processEventsUntil([&] { return failed.count() == 4; }));
    EXPECT_EQ(told.count(), 2);
}

// A settings file in XML form with a rate such as 7.5, loaded in a German session.
TEST(SettingsStore, XmlRatesKeepTheirFractionsInAGermanSession)
{
    const QString path = QDir(testsupport::home()).filePath(QStringLiteral("german/settings.plist"));
    ASSERT_TRUE(testsupport::writeFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                             "<key>prefs2Rate</key><real>7.5</real>"
                                             "<key>prefs1Rate</key><real>19</real></dict></plist>"));
    // From here to the end of the test C's number functions use the German decimal comma. The file
    // is written before, and the load falls within it.
    testsupport::GermanCNumbers german;
    // A system without the German locale would let the test pass without testing anything, so that
    // ends it with a message about what is missing.
    ASSERT_TRUE(german.active()) << testsupport::germanDesktopMissing().toStdString();
    SettingsStore store(path);
    ASSERT_TRUE(store.load().ok);
    // Under a decimal comma, C's strtod stops at the point and would turn 7.5 into 7. The 19 reads
    // right either way and shows that whole rates are not disturbed.
    EXPECT_EQ(store.floatValue(QStringLiteral("prefs2Rate")), 7.5f);
    EXPECT_EQ(store.doubleValue(QStringLiteral("prefs1Rate")), 19.0);
}

// The write after a change (the one each save makes, with its count and selections) waits for
// the disk in its sync; while the database is saved that can take a tenth of a second. It runs
// on a thread of its own, the window going on meanwhile; the store's end (the program's quit)
// waits for it and writes what changed since, so the file holds the latest values.
TEST(SettingsStore, TheWriteAfterAChangeLeavesTheEventLoopFreeAndTheEndStillWritesEverything)
{
    const QString path = freshPath();
    // The mutex guards held, released and writes, which the writing thread and the test share. All
    // of these stand outside the store's block, because the writer refers to them and is called
    // once more while the store is being destroyed.
    std::mutex mutex;
    std::condition_variable wake;
    bool held = false, released = false;
    std::thread::id writtenOn;
    int writes = 0;
    std::thread letGo;
    {
        SettingsStore store(path);
        store.setFileWriter([&](const QString& p, const QByteArray& bytes) {
            std::unique_lock lock(mutex);
            // Only the first write is held up; the count goes up in either case, so that the
            // number of writes can be checked at the end.
            if (writes++ == 0) {
                // The first write waits until the test lets it go (as a sync waits for a busy disk),
                // at most two seconds.
                writtenOn = std::this_thread::get_id();
                // Set after writtenOn and under the same lock, so the test may read writtenOn once
                // it has seen held.
                held = true;
                wake.notify_all();
                // Waiting gives the mutex up, so the test can look at held and set released
                // meanwhile. The time limit keeps the test from hanging if the store were to write
                // on the main thread, where nobody could release it.
                wake.wait_for(lock, std::chrono::seconds(2), [&] { return released; });
            }
            // The real write runs without the lock, so the main thread does not wait for the disk
            // through the test's own mutex.
            lock.unlock();
            return writeFileAtomically(p, bytes);
        });
        store.setWriteDelay(0);
        store.setInteger(QStringLiteral("backupAlertInt"), 1);
        // The event loop turns while the write is held up.
        int turns = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++turns; });
        ticker.start(5);
        ASSERT_TRUE(processEventsUntil([&] {
            std::lock_guard lock(mutex);
            return held;
        }));
        // Five ticks at 5 ms take about 25 ms, well within the two seconds for which the write can
        // be held.
        ASSERT_TRUE(processEventsUntil([&] { return turns >= 5; }));
        EXPECT_NE(writtenOn, std::this_thread::get_id()) << "the file was written on the main thread";
        {
            std::lock_guard lock(mutex);
            EXPECT_FALSE(released) << "the main thread stood still until the held write gave up";
        }
        // Changed again while the write is held, and the store ends (the program quits) before
        // the write timer could run again.
        store.setWriteDelay(60 * 60 * 1000);
        // The held write already has its bytes, with the value 1, so these two changes can reach
        // the file only through a further write. The hour's delay leaves that one to the
        // destructor.
        store.setInteger(QStringLiteral("backupAlertInt"), 2);
        store.setInteger(QStringLiteral("clientControllerSelectionIndex"), 3);
        // The release has to come from another thread, since the main thread is by then inside the
        // store's destructor waiting for the held write. The 100 ms give it time to get there.
        letGo = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::lock_guard lock(mutex);
            released = true;
            wake.notify_all();
        });
        ticker.stop();
    }
    // Joined after the store has ended: joining inside the block would release the write before
    // the destructor ran. A std::thread destroyed without a join ends the program.
    letGo.join();
    SettingsStore again(path);
    ASSERT_TRUE(again.load().ok);
    EXPECT_EQ(again.integerValue(QStringLiteral("backupAlertInt")), 2);
    EXPECT_EQ(again.integerValue(QStringLiteral("clientControllerSelectionIndex")), 3);
    // The held write with the value 1 and one final write that carries both later changes. A third
    // would mean that the end wrote a change twice.
    EXPECT_EQ(writes, 2);
}

// A real too small for a double reads as 0 and the user's settings stay; one too large still
// makes the file unreadable, kept aside at the next write.
TEST(SettingsStore, ATinyRealReadsAsZeroAndAHugeOneIsRefused)
{
    // Puts the given text in as the real, behind an integer and a text with an umlaut, which show
    // whether the other settings outlive a bad number.
    const auto file = [](const char* real) {
        return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                          "<key>prefs1Rate</key><integer>19</integer><key>prefsCompany</key><string>M\xc3\xbcller</string>"
                          "<key>windowAlpha</key><real>") +
               real + "</real></dict></plist>";
    };
    // The smallest double above zero is about 4.9e-324. 1e-400 lies far below it, and -2e-324 is
    // less than half of it and so rounds to zero.
    for (const char* tiny : {"1e-400", "-2e-324"}) {
        const QString path = freshPath();
        ASSERT_TRUE(testsupport::writeFile(path, file(tiny)));
        SettingsStore store(path);
        const Status s = store.load();
        ASSERT_TRUE(s.ok) << tiny << ": " << s.error.toStdString();
        EXPECT_EQ(store.doubleValue(QStringLiteral("windowAlpha")), 0.0) << tiny;
        EXPECT_EQ(store.integerValue(QStringLiteral("prefs1Rate")), 19) << tiny;
        EXPECT_EQ(store.stringValue(QStringLiteral("prefsCompany")), QStringLiteral("M\u00fcller")) << tiny;
        // The change forces a write. Had the load counted the file as unreadable, this write would
        // have left a ".broken" beside it.
        store.setInteger(QStringLiteral("prefs2Rate"), 7);
        ASSERT_TRUE(store.synchronize().ok);
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".broken"))) << tiny;
    }
    const QString path = freshPath();
    ASSERT_TRUE(testsupport::writeFile(path, file("1e400")));
    SettingsStore store(path);
    EXPECT_FALSE(store.load().ok);
    // One number beyond the range of a double, which ends near 1.8e308, refuses the whole file:
    // not even the valid 19 in front of it is taken over.
    EXPECT_FALSE(store.contains(QStringLiteral("prefs1Rate")));
}

// A real of -0 keeps its sign through the file, stored as such or read as one from a real too
// small for a double, at the top, in a list or in a dictionary, beside zeros, whole numbers and
// texts that look like reals; the file is written and read twice.
TEST(SettingsStore, ANegativeZeroKeepsItsSignThroughTheFile)
{
    const QString path = freshPath();
    ASSERT_TRUE(testsupport::writeFile(
        path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
              "<key>underflow</key><real>-1e-400</real><key>positiveUnderflow</key><real>1e-400</real>"
              "<key>listUnderflow</key><array><real>-2e-330</real><real>-3</real></array></dict></plist>"));
    // -0.0 == 0 is true, so a comparison alone cannot see the sign and signbit has to. The kind is
    // checked too, because a zero read back as an integer would have no sign to keep.
    const auto negativeZero = [](const Value& v) {
        return v.kind() == Value::Kind::Double && v.toDouble() == 0 && std::signbit(v.toDouble());
    };
    const auto positiveZero = [](const Value& v) {
        return v.kind() == Value::Kind::Double && v.toDouble() == 0 && !std::signbit(v.toDouble());
    };
    // Expects both the keys from the first file and those set afterwards, so it fits only a store
    // that read the file after the block below wrote it.
    const auto check = [&](const SettingsStore& s, const char* when) {
        SCOPED_TRACE(when);
        const auto at = [&](const char* key) { return s.value(QString::fromLatin1(key)); };
        EXPECT_TRUE(negativeZero(at("underflow")));
        EXPECT_TRUE(positiveZero(at("positiveUnderflow")));
        // An ASSERT inside a lambda leaves the lambda alone, not the test; here it keeps the
        // indexes below within the list.
        ASSERT_EQ(at("listUnderflow").toArray().size(), 2);
        EXPECT_TRUE(negativeZero(at("listUnderflow").toArray().at(0)));
        EXPECT_EQ(at("listUnderflow").toArray().at(1).toDouble(), -3.0);
        EXPECT_TRUE(negativeZero(at("windowAlpha")));
        EXPECT_TRUE(negativeZero(at("floatZero")));
        EXPECT_TRUE(positiveZero(at("zero")));
        const Array list = at("list").toArray();
        ASSERT_EQ(list.size(), 6);
        EXPECT_TRUE(positiveZero(list.at(0)));
        // A text that spells out a real element has to come back letter for letter, so a sign may
        // not be put into the file by replacing such a pattern blindly.
        EXPECT_EQ(list.at(1).toString(), QStringLiteral("<real>0.0</real>"));
        EXPECT_TRUE(negativeZero(list.at(2)));
        EXPECT_EQ(list.at(3).toDouble(), -1.0);
        EXPECT_TRUE(negativeZero(list.at(4).toDict().value(QStringLiteral("b"))));
        EXPECT_TRUE(positiveZero(list.at(4).toDict().value(QStringLiteral("a"))));
        // The last element went in as a float and reads back as a double, with its sign kept
        // through the widening.
        EXPECT_TRUE(negativeZero(list.at(5)));
    };
    {
        SettingsStore store(path);
        const Status s = store.load();
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        store.setDouble(QStringLiteral("windowAlpha"), -0.0);
        store.setFloat(QStringLiteral("floatZero"), -0.0f);
        store.setDouble(QStringLiteral("zero"), 0.0);
        store.setValue(QStringLiteral("list"),
                       Value::array({Value::real(0.0), Value::string(QStringLiteral("<real>0.0</real>")), Value::real(-0.0),
                                     Value::real(-1.0),
                                     Value::dict(Dict{{QStringLiteral("a"), Value::real(0.0)}, {QStringLiteral("b"), Value::real(-0.0)}}),
                                     Value::float32(-0.0f)}));
        ASSERT_TRUE(store.synchronize().ok);
    }
    // The first round reads what a store wrote from values set in memory, the second what was
    // written from values that had themselves been read.
    for (const char* round : {"first read", "second read"}) {
        SettingsStore store(path);
        const Status s = store.load();
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        check(store, round);
        // "first read" has 10 characters and "second read" 11, so the value is 11 and then 12. It
        // differs in each round, which gives synchronize a real change to write.
        store.setInteger(QStringLiteral("backupAlertInt"), 1 + int(std::strlen(round)));
        ASSERT_TRUE(store.synchronize().ok);
    }
}

// The alerts about a settings file that cannot be read or written speak the desktop's language
// throughout: on a German desktop no English word of the reader's reason is left, only the
// file names; on an English one the reason stands as the store gave it.
TEST(SettingsStore, TheSettingsAlertsSpeakTheDesktopsLanguageThroughout)
{
    // Both languages are chosen here, so the result does not depend on the language of the machine
    // that runs the test.
    const Localizer german(Localizer::Language::German);
    const Localizer english(Localizer::Language::English);
    ASSERT_TRUE(german.hasTranslations());
    const auto plist = [](const QByteArray& body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
    };
    // Each file fails for a reason of its own: no XML, a real beyond a double, a list at the top,
    // a key without a value, the 30th of February, base64 that stops after three of four
    // characters, an integer beyond 64 bits, an unknown element and an empty file.
    const QByteArray files[] = {
        "Einstellungen, kein XML",
        plist("<dict><key>windowAlpha</key><real>1e400</real></dict>"),
        plist("<array/>"),
        plist("<dict><key>prefsCompany</key><string>A</string><key>x</key></dict>"),
        plist("<dict><key>day</key><date>2026-02-30T00:00:00Z</date></dict>"),
        plist("<dict><key>logo</key><data>AAE</data></dict>"),
        plist("<dict><key>n</key><integer>99999999999999999999</integer></dict>"),
        plist("<dict><key>a</key><blink/></dict>"),
        QByteArray(),
    };
    // The English words of a reason beside its file names.
    const auto englishWords = [](QString reason, const QStringList& names) {
        // The names go first, since a path holds words of its own, such as "settings", that would
        // be taken for words of the reason.
        for (const QString& name : names)
            reason.remove(name);
        QStringList words;
        const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
        for (auto it = word.globalMatch(reason); it.hasNext();)
            words << it.next().captured();
        words.removeAll(QStringLiteral("plist")); // an element's name
        words.removeAll(QStringLiteral("XML"));
        words.removeAll(QStringLiteral("blink")); // the unknown element's name
        return words;
    };
    for (const QByteArray& bytes : files) {
        const QString path = freshPath();
        ASSERT_TRUE(testsupport::writeFile(path, bytes));
        SettingsStore store(path);
        const Status s = store.load();
        ASSERT_FALSE(s.ok) << bytes.toStdString();
        // The longer name stands first. If the plain path were removed before it, ".broken" would
        // be left over and counted as an English word.
        const QStringList names = {path + QStringLiteral(".broken"), path};
        const Alert de = settingsReadFailedAlert(&german, s.error);
        SCOPED_TRACE(de.message.toStdString());
        // Start and end are compared in full. The reader's reason stands between them in brackets
        // and differs from file to file, so it is examined by its words below.
        EXPECT_TRUE(de.message.startsWith(QStringLiteral("Die Einstellungen konnten nicht gelesen werden. Selvano startet "
                                                         "mit den voreingestellten Einstellungen.\n\nDie Einstellungsdatei „") +
                                          path + QStringLiteral("“ konnte nicht gelesen werden (")));
        EXPECT_TRUE(de.message.endsWith(QStringLiteral("). Die unlesbare Datei wird als „") + path +
                                        QStringLiteral(".broken“ aufbewahrt.")));
        QString withoutNames = de.message;
        for (const QString& n : names)
            withoutNames.remove(n);
        // Takes each English word of the store's own error and looks for it in the German message.
        // The word boundaries keep a short word from being found inside a longer German one.
        for (const QString& w : englishWords(s.error, names))
            EXPECT_FALSE(QRegularExpression(QStringLiteral("\\b") + w + QStringLiteral("\\b")).match(withoutNames).hasMatch())
                << "English \"" << w.toStdString() << "\"";
        // The English alert is the store's error behind a fixed opening. The error is copied
        // first, because replace changes the text it is called on.
        const Alert en = settingsReadFailedAlert(&english, s.error);
        // The reader's reason inside the brackets leaves its full stop to the sentence around it.
        EXPECT_EQ(en.message, QStringLiteral("The settings could not be read. Selvano starts with its default settings.\n\n") +
                                  QString(s.error).replace(QStringLiteral(".)."), QStringLiteral(").")));
        EXPECT_FALSE(de.message.contains(QStringLiteral(".)")));
    }
    // Two of them in full.
    const QString path = freshPath();
    ASSERT_TRUE(testsupport::writeFile(path, plist("<dict><key>windowAlpha</key><real>1e400</real></dict>")));
    SettingsStore store(path);
    // "%1" stands twice in the expected text and one arg call fills both, giving the path itself
    // and the ".broken" name.
    EXPECT_EQ(settingsReadFailedAlert(&german, store.load().error).message,
              QStringLiteral("Die Einstellungen konnten nicht gelesen werden. Selvano startet mit den voreingestellten "
                             "Einstellungen.\n\nDie Einstellungsdatei „%1“ konnte nicht gelesen werden (Die "
                             "Eigenschaftsliste kann nicht gelesen werden: eine Kommazahl ist zu groß (Zeile 3)). Die "
                             "unlesbare Datei wird als „%1.broken“ aufbewahrt.")
                  .arg(path));
    // A write that fails because the folder cannot be made.
    const QString blocked = QFileInfo(freshPath()).absolutePath();
    // The plain file takes the name of the settings folder itself, so the store cannot make that
    // folder and the German text has to name it.
    ASSERT_TRUE(testsupport::writeFile(blocked, "a file, not a folder"));
    SettingsStore unwritable(blocked + QStringLiteral("/brevalo.plist"));
    unwritable.setInteger(QStringLiteral("n"), 1);
    const Status write = unwritable.synchronize();
    ASSERT_FALSE(write.ok);
    EXPECT_EQ(settingsWriteFailedAlert(&german, write.error).message,
              QStringLiteral("Die Einstellungen konnten nicht gesichert werden. Jetzt geänderte Einstellungen gehen beim "
                             "Beenden von Selvano möglicherweise verloren.\n\nDie Einstellungen wurden nicht gesichert: "
                             "Der Ordner „%1“ kann nicht angelegt werden.")
                  .arg(blocked));
    // In English the store's reason follows the opening unchanged, as it holds no brackets whose
    // full stop would have to go.
    EXPECT_EQ(settingsWriteFailedAlert(&english, write.error).message,
              QStringLiteral("The settings could not be saved. Changes of the settings made now may be lost when Selvano "
                             "ends.\n\n") + write.error);
}
