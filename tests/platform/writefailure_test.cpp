// The writers the program reports failures of (the atomic file write of exports and reports, the
// settings, zip archives) name the system's reason wherever the write fails, on a disk that is
// full at a step of the write or under a limit of the file size; the file written before stays.
#include "platform/fileio.h"
#include "platform/settings.h"
#include "platform/zipwriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include <sys/resource.h>

#include "support/testsupport.h"

using namespace selvano;

namespace {

// The system's text in the language of the process (the user's).
QString reasonText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

struct Failure {
    const char* what;
    std::optional<FileWriteStep> step; // nothing: the size limit
    int code;
};

const Failure kFailures[] = {
    {"no room for a new file", FileWriteStep::Create, ENOSPC},
    {"no room for the bytes", FileWriteStep::Write, ENOSPC},
    {"the disk full when the file is synced", FileWriteStep::Sync, ENOSPC},
    {"a failing disk when the file is synced", FileWriteStep::Sync, EIO},
    {"no room for the file's name", FileWriteStep::Link, ENOSPC},
    {"no room for the rename", FileWriteStep::Rename, ENOSPC},
    {"a limit of the file size", std::nullopt, EFBIG},
};

} // namespace

TEST(WriteFailure, EveryReportedWriterNamesTheSystemsReasonAndKeepsTheOldFile)
{
    const QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data));
    // Larger than the size limit below, and not to be compressed below it.
    ASSERT_TRUE(testsupport::writeFile(data + QStringLiteral("/scan.pdf"), testsupport::pseudoRandomBytes(3 << 20, 7)));
    struct Writer {
        const char* what;
        QString target;
        std::function<Status()> write;
        std::vector<FileWriteStep> steps; // the steps it goes through itself
    };
    const QString exported = dir.filePath(QStringLiteral("export.csv"));
    const QString settingsFile = dir.filePath(QStringLiteral("settings.plist"));
    const QString archive = dir.filePath(QStringLiteral("brevalo_Backup_1.zip"));
    SettingsStore settings(settingsFile);
    int change = 0;
    const Writer writers[] = {
        {"an export", exported, [&] { return writeFileAtomically(exported, testsupport::pseudoRandomBytes(3 << 20, 1)); },
         {FileWriteStep::Create, FileWriteStep::Write, FileWriteStep::Sync, FileWriteStep::Link, FileWriteStep::Rename}},
        {"the settings", settingsFile,
         [&] {
             // Large enough for the size limit.
             settings.setString(QStringLiteral("printFooter"), QString(3 << 20, QLatin1Char('a' + ++change % 26)));
             return settings.synchronize();
         },
         {FileWriteStep::Create, FileWriteStep::Write, FileWriteStep::Sync, FileWriteStep::Link, FileWriteStep::Rename}},
        {"a zip backup", archive, [&] { return zipFolder(data, archive).status; },
         {FileWriteStep::Sync, FileWriteStep::Rename}},
    };
    for (const Writer& w : writers) {
        for (const Failure& f : kFailures) {
            if (f.step && std::find(w.steps.begin(), w.steps.end(), *f.step) == w.steps.end())
                continue;
            SCOPED_TRACE(std::string(w.what) + ": " + f.what);
            ASSERT_TRUE(testsupport::writeFile(w.target, QByteArrayLiteral("the file written before")));
            Status written;
            {
                std::optional<testsupport::FileSizeLimit> limit;
                if (f.step)
                    injectFileWriteFailure(*f.step, f.code);
                else
                    limit.emplace(rlim_t(1) << 20);
                written = w.write();
                clearFileWriteFailures();
            }
            ASSERT_FALSE(written.ok);
            EXPECT_TRUE(written.error.endsWith(QStringLiteral(": ") + reasonText(f.code))) << written.error.toStdString();
            EXPECT_TRUE(written.error.contains(w.target)) << written.error.toStdString();
            EXPECT_EQ(testsupport::readFile(w.target), QByteArrayLiteral("the file written before"));
            const QStringList targets{QStringLiteral("brevalo_Backup_1.zip"), QStringLiteral("export.csv"),
                                      QStringLiteral("settings.plist")};
            for (const QString& name : testsupport::filesIn(dir.path()))
                EXPECT_TRUE(targets.contains(name)) << "left beside it: " << name.toStdString();
        }
    }
}
