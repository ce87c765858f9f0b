/*
 * Checks device search and scanning through an external command-line program, from its text output
 * to the finished PDF. The parser and the choice of program are tested as plain functions, while
 * the scanner object reports through callbacks that store their result in an optional. Each wait
 * runs the event loop until that optional is filled, so an empty answer stays distinct from no
 * answer yet.
 */
#include "platform/scanner.h"

#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

#include "support/testsupport.h"

using namespace selvano;

TEST(Scanner, ParsesTheDeviceList)
{
    // Only the two device lines may yield entries; the blank line and the notice between them are
    // skipped. The name is the text between the backtick and the apostrophe, so colons and spaces
    // stay in it, as in "airscan:e0:HP OfficeJet".
    const QString out = QStringLiteral(
        "device `test:0' is a Noname frontend-tester virtual device\n"
        "\n"
        "No scanners were identified. If you were expecting something different,\n"
        "device `airscan:e0:HP OfficeJet' is a eSCL HP OfficeJet ip=192.168.1.3\n");
    const QList<ScannerDevice> devices = parseScannerList(out);
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices[0], (ScannerDevice{QStringLiteral("test:0"), QStringLiteral("Noname frontend-tester virtual device")}));
    EXPECT_EQ(devices[1].name, QStringLiteral("airscan:e0:HP OfficeJet"));
    EXPECT_TRUE(parseScannerList(QString()).isEmpty());
}

TEST(Scanner, ProgramFromTheSettings)
{
    // Nothing is set yet, so the first check gets the fallback name.
    SettingsStore settings{QString()};
    EXPECT_EQ(scannerProgram(settings), QStringLiteral("scanimage"));
    settings.set(settingkeys::scannerProgram, QStringLiteral("/opt/bin/myscan"));
    EXPECT_EQ(scannerProgram(settings), QStringLiteral("/opt/bin/myscan"));
}

TEST(Scanner, AMissingProgramFindsNothingAndScansWithAnError)
{
    QTemporaryDir dir;
    SaneScanner scanner(dir.filePath(QStringLiteral("Scans")), dir.filePath(QStringLiteral("no-such-scanner")));
    std::optional<QList<ScannerDevice>> found;
    scanner.findDevices([&](QList<ScannerDevice> d) { found = d; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return found.has_value(); }, 10000));
    EXPECT_TRUE(found->isEmpty());
    std::optional<ScanResult> result;
    scanner.scan(QStringLiteral("test:0"), [&](ScanResult r) { result = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
    // A scan that could not start still calls back, with no file and a reason.
    EXPECT_TRUE(result->file.isEmpty());
    EXPECT_FALSE(result->error.isEmpty());
}

// SANE's "test" backend, switched on by a configuration folder of our own.
TEST(Scanner, RealScanimageWithTheTestBackend)
{
    if (QStandardPaths::findExecutable(QStringLiteral("scanimage")).isEmpty())
        GTEST_SKIP() << "scanimage is not installed (sane-utils)";
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("sane.d"));
    QDir().mkpath(config);
    QFile dll(QDir(config).filePath(QStringLiteral("dll.conf")));
    ASSERT_TRUE(dll.open(QIODevice::WriteOnly));
    dll.write("test\n");
    // Closing flushes the buffered line to disk before scanimage reads it.
    dll.close();
    SaneScanner scanner(dir.filePath(QStringLiteral("Scans")));
    // Starts from the inherited environment so that PATH and the rest remain, and adds the folder
    // whose dll.conf names "test" as the only backend. Attached scanners thus stay out of the
    // list.
    QStringList env = QProcess::systemEnvironment();
    env.append(QStringLiteral("SANE_CONFIG_DIR=") + config);
    scanner.setEnvironment(env);

    std::optional<QList<ScannerDevice>> found;
    scanner.findDevices([&](QList<ScannerDevice> d) { found = d; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return found.has_value(); }, 20000));
    // Must stop the test here, since first() needs a non-empty list.
    ASSERT_FALSE(found->isEmpty());
    EXPECT_EQ(found->first().name, QStringLiteral("test:0"));

    std::optional<ScanResult> first, second;
    scanner.scan(found->first().name, [&](ScanResult r) { first = r; });
    // Requested before the first scan has been waited for, so overlapping requests must each get
    // their own result.
    scanner.scan(found->first().name, [&](ScanResult r) { second = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.has_value() && second.has_value(); }, 30000));
    for (const ScanResult& r : {*first, *second}) {
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        // Both scans use this same file name, so their paths can differ only by folder.
        EXPECT_EQ(QFileInfo(r.file).fileName(), QStringLiteral("Scan.pdf"));
        QFile pdf(r.file);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        EXPECT_TRUE(pdf.read(5) == "%PDF-");
        // Only the PDF is left of the scan: the page image is gone.
        EXPECT_EQ(testsupport::filesIn(QFileInfo(r.file).path()), QStringList{QStringLiteral("Scan.pdf")});
    }
    // Two scans never share one file.
    EXPECT_NE(first->file, second->file);
}
