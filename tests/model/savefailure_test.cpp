// What the user is told when the database cannot be saved: the reason the system gave, in the
// user's language, wherever the write failed; the file saved before stays as it was.
#include "model/appdelegate.h"
#include "model/archive.h"
#include "platform/fileio.h"
#include "platform/localization.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/resource.h>

#include "support/modelfixture.h"
#include "support/servicesfixture.h"

using namespace selvano;

namespace {

class NoLifecycle : public AppLifecycle {
public:
    void terminate() override {}
    bool relaunch() override { return true; }
};

QString k(const char* s)
{
    return QString::fromUtf8(s);
}

// A client with enough entries for a database of several megabytes: the file the save maps
// grows a few megabytes at a time, so a disk that fills up meanwhile is met in the middle.
RecordPtr largeClient()
{
    auto c = Record::create(RecordType::Client);
    c->setValue(k("company"), Value::string(k("Alpha")));
    RecordPtr year = Record::create(RecordType::Year);
    c->mutableRecords(k("theYears")).append(year);
    for (int t = 0; t < 12; ++t) {
        RecordPtr tab = Record::create(RecordType::Thelist);
        for (int e = 0; e < 1000; ++e) {
            RecordPtr entry = Record::create(RecordType::Item);
            entry->setValue(k("title"), Value::string(QStringLiteral("Entry %1 of tab %2").arg(e).arg(t)));
            entry->setValue(k("comment"), Value::string(QStringLiteral("Receipt %1-%2").arg(t).arg(e)));
            tab->mutableRecords(k("items")).append(entry);
        }
        year->mutableRecords(k("thelists")).append(tab);
    }
    return c;
}

// The system's texts as the user reads them.
QString reasonText(int code)
{
    const bool german = Localizer::systemLanguage() == Localizer::Language::German;
    switch (code) {
    case ENOSPC: return german ? k("Auf dem Gerät ist kein Speicherplatz mehr verfügbar") : k("No space left on device");
    case EFBIG: return german ? k("Die Datei ist zu groß") : k("File too large");
    case EIO: return german ? k("Eingabe-/Ausgabefehler") : k("Input/output error");
    default: return QString::fromLocal8Bit(std::strerror(code));
    }
}

class SaveFailure : public ::testing::Test, protected testsupport::TestServices {
protected:
    SaveFailure()
    {
        clearDataFolders();
        services.localizer = &localizer;
    }
    ~SaveFailure() override { clearFileWriteFailures(); }

    SelvanoAppDelegate& load(const RecordPtr& client)
    {
        markStartedBefore();
        EXPECT_TRUE(testsupport::writeDatabase(paths, {client}));
        ctl = makeSharedControllers(&owner);
        delegate = std::make_unique<SelvanoAppDelegate>(services, ctl);
        delegate->setWindows(&windows);
        delegate->setLifecycle(&lifecycle);
        delegate->databaseFile().setSavesInBackground(true);
        EXPECT_TRUE(delegate->startUp().awakeFromNib());
        scheduler.advance(0.1);
        return *delegate;
    }

    QString dbPath() const { return testsupport::databasePath(paths); }

    Localizer localizer; // the user's language
    testsupport::FakeAppWindows windows;
    NoLifecycle lifecycle;
    QObject owner;
    SharedControllers ctl;
    std::unique_ptr<SelvanoAppDelegate> delegate;
};

} // namespace

// A database of several megabytes saved onto a disk that is full, or fills up, at each step of
// the write, and under a limit of the file size: the alert and the log end with the system's
// reason in the user's language, never with a bare colon; the file saved before stays whole and
// nothing is left beside it.
TEST_F(SaveFailure, TheAlertNamesTheSystemsReasonWhereverTheWriteFails)
{
    struct Failure {
        FileWriteStep step;
        int code;
        int skip;
    };
    struct Case {
        const char* what;
        std::vector<Failure> failures;
        rlim_t sizeLimit; // 0: none
        int reason;
    };
    const Case cases[] = {
        {"no room for a new file", {{FileWriteStep::Create, ENOSPC, 0}}, 0, ENOSPC},
        {"no room at all (the file cannot be mapped, nor written)",
         {{FileWriteStep::Allocate, ENOSPC, 0}, {FileWriteStep::Write, ENOSPC, 0}}, 0, ENOSPC},
        {"the disk full in the middle of the file", {{FileWriteStep::Allocate, ENOSPC, 1}}, 0, ENOSPC},
        {"the length cannot be set", {{FileWriteStep::Truncate, EIO, 0}}, 0, EIO},
        {"the disk full when the file is synced", {{FileWriteStep::Sync, ENOSPC, 0}}, 0, ENOSPC},
        {"no room for the file's name", {{FileWriteStep::Link, ENOSPC, 0}}, 0, ENOSPC},
        {"no room for the rename", {{FileWriteStep::Rename, ENOSPC, 0}}, 0, ENOSPC},
        {"a limit of the file size", {}, rlim_t(5) << 20, EFBIG},
    };
    const RecordPtr client = largeClient();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delegate.reset();
        clearDataFolders();
        alerts.clear();
        settings.remove(k("backupAlertInt"));
        auto& d = load(client);
        const QByteArray before = testsupport::readFile(dbPath());
        ASSERT_GT(before.size(), 6 << 20) << "large enough to be met by a full disk in the middle";
        const int logged = int(log.lines().size());

        d.clientList().clients()->first()->setValue(k("company"), Value::string(k("Mine")));
        for (const Failure& f : c.failures)
            injectFileWriteFailure(f.step, f.code, f.skip);
        {
            std::optional<testsupport::FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace(c.sizeLimit);
            scheduler.advance(30.0); // the autosave
            d.databaseFile().waitForSave();
        }
        clearFileWriteFailures();

        const QString reason = reasonText(c.reason);
        ASSERT_EQ(alerts.count(), 1);
        const QString message = alerts.last().message;
        EXPECT_TRUE(message.endsWith(k(": ") + reason)) << message.toStdString();
        EXPECT_TRUE(message.contains(dbPath())) << message.toStdString();
        if (localizer.language() == Localizer::Language::German) {
            EXPECT_TRUE(message.contains(k("“ kann nicht geschrieben werden: ") + reason)) << message.toStdString();
        }
        const QStringList lines = log.lines().mid(logged);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) {
            return l.startsWith(k("saving failed: ")) && l.endsWith(k(": ") + reason);
        })) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(testsupport::readFile(dbPath()) == before) << "the file saved before stays whole";
        EXPECT_EQ(QDir(QFileInfo(dbPath()).path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QFileInfo(dbPath()).fileName()});
    }
}

// The copy of its own data the program saves beside a database another program changed (the
// answer "Open Changed File") tells its failure in the user's language as the save does.
TEST_F(SaveFailure, AFailedCopyBesideAChangedFileNamesTheReasonInTheUsersLanguage)
{
    auto c = Record::create(RecordType::Client);
    c->setValue(k("company"), Value::string(k("Alpha")));
    auto& d = load(c);
    auto theirs = Record::create(RecordType::Client);
    theirs->setValue(k("company"), Value::string(k("Theirs")));
    const QByteArray changed = archiveRecordList(k("clients"), {theirs});
    ASSERT_TRUE(testsupport::writeFile(dbPath(), changed));
    d.clientList().clients()->first()->setValue(k("company"), Value::string(k("Mine")));
    alerts.queueAnswers({kAlertOther, kAlertDefault}); // open the changed file; OK
    injectFileWriteFailure(FileWriteStep::Create, ENOSPC);
    scheduler.advance(30.0); // the autosave
    d.databaseFile().waitForSave();
    clearFileWriteFailures();
    ASSERT_EQ(alerts.count(), 2);
    const QString message = alerts.last().message;
    const QString failed = localizer.language() == Localizer::Language::German
                               ? k("“ kann nicht geschrieben werden: ") + reasonText(ENOSPC)
                               : k("\": ") + reasonText(ENOSPC);
    EXPECT_TRUE(message.endsWith(failed)) << message.toStdString();
    EXPECT_EQ(testsupport::readFile(dbPath()), changed) << "the changed file stays as it is";
}
