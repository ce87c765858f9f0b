/*
 * Checks what the real QtWorkspace refuses and starts, what RecordingWorkspace notes down and
 * answers in its place, and that both clipboards give back the text set. The real workspace is
 * first given a table from names to programs with arguments; a call then picks a program by its
 * name. Two tests put a small shell script where a reader or a mail program would be, wait for the
 * file it writes, and compare the arguments it got with those expected.
 */
#include "platform/testing/recordingworkspace.h"
#include "platform/workspace.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "support/testsupport.h"

using namespace selvano;

TEST(QtWorkspace, LaunchesOnlyConfiguredProgramsThatStart)
{
    QtWorkspace workspace;
    EXPECT_FALSE(workspace.launchApplication("calculator")); // nothing configured
    workspace.setLaunchCommands({
        {"calculator", {"true", {"--ignored", "a b; echo not-a-shell"}}},
        {"missing", {"/nonexistent/selvano-no-such-program", {}}},
        {"empty", {"", {}}},
    });
    // The program true exits at once, so the answer tells that it was started, not that it still
    // runs.
    EXPECT_TRUE(workspace.launchApplication("calculator"));
    EXPECT_FALSE(workspace.launchApplication("missing"));
    EXPECT_FALSE(workspace.launchApplication("empty"));
    EXPECT_FALSE(workspace.launchApplication("other"));
}

TEST(QtWorkspace, RefusesPathsThatDoNotExist)
{
    QtWorkspace workspace;
    const QString missing = testsupport::home() + "/no-such-file.pdf";
    EXPECT_FALSE(workspace.openFile(missing));
    EXPECT_FALSE(workspace.openFile(QString()));
    EXPECT_FALSE(workspace.revealInFileManager(missing));
    EXPECT_FALSE(workspace.openUrl(QUrl()));
}

TEST(QtWorkspace, DescribesFilesByType)
{
    QtWorkspace workspace;
    const QString pdf = testsupport::home() + "/receipt.pdf";
    ASSERT_TRUE(testsupport::writeFile(pdf, "%PDF-1.4\n%%EOF\n"));
    EXPECT_FALSE(workspace.fileTypeDescription(pdf).isEmpty());
    EXPECT_TRUE(workspace.fileTypeDescription(QString()).isEmpty());
}

TEST(RecordingWorkspace, RecordsCallsAndAnswersAsScripted)
{
    RecordingWorkspace ws;
    ws.setLaunchable("calculator");
    EXPECT_TRUE(ws.openFile("/x/a.pdf"));
    EXPECT_TRUE(ws.openUrl(QUrl("https://example.com/support/")));
    EXPECT_TRUE(ws.launchApplication("calculator"));
    EXPECT_FALSE(ws.launchApplication("winston"));
    ws.setResult(RecordingWorkspace::Call::Kind::Reveal, false);
    EXPECT_FALSE(ws.revealInFileManager("/x"));
    ws.setTypeDescription("/x/a.pdf", "PDF document");
    EXPECT_EQ(ws.fileTypeDescription("/x/a.pdf"), QStringLiteral("PDF document"));

    using K = RecordingWorkspace::Call::Kind;
    // Refused calls are listed too, in the order made: winston was never made launchable and
    // Reveal was scripted to fail. Asking for a type description adds no entry.
    const std::vector<RecordingWorkspace::Call> expected = {
        {K::OpenFile, "/x/a.pdf"},
        {K::OpenUrl, "https://example.com/support/"},
        {K::Launch, "calculator"},
        {K::Launch, "winston"},
        {K::Reveal, "/x"},
    };
    EXPECT_EQ(ws.calls(), expected);
    EXPECT_EQ(ws.arguments(K::Launch), (QStringList{"calculator", "winston"}));
}

TEST(Clipboard, MemoryAndSystemClipboardKeepTheText)
{
    MemoryClipboard memory;
    QtClipboard system;
    // The casts give both list elements one type; two different pointer types would not form a
    // list for the loop.
    for (Clipboard* c : {static_cast<Clipboard*>(&memory), static_cast<Clipboard*>(&system)}) {
        c->setText(QStringLiteral("Zahllast\t1.234,56 €"));
        EXPECT_EQ(c->text(), QStringLiteral("Zahllast\t1.234,56 €"));
    }
    EXPECT_EQ(memory.writes(), 1);
}

TEST(QtWorkspace, OpensAFileWithAConfiguredProgramAsOneArgument)
{
    // A reader that writes each argument it got on a line of its own.
    const QString folder = testsupport::home() + "/open with";
    const QString reader = folder + "/reader.sh";
    // The script writes under another name and renames at the end, so a file at .out is complete
    // as soon as it exists; the wait below relies on that.
    ASSERT_TRUE(testsupport::writeFile(reader, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.out.tmp\"\n"
                                               "mv \"$0.out.tmp\" \"$0.out\"\n"));
    // Without the owner's execute bit the script could not be started as a program.
    QFile::setPermissions(reader, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A name a shell would split and run.
    const QString book = folder + "/My Book; touch pwned $(touch pwned2).epub";
    ASSERT_TRUE(testsupport::writeFile(book, "PK"));

    QtWorkspace workspace;
    EXPECT_FALSE(workspace.openFileWithApplication(book, "ebookReader")); // nothing configured
    workspace.setLaunchCommands({
        {"ebookReader", {reader, {"--fullscreen"}}},
        {"missing", {"/nonexistent/selvano-no-such-reader", {}}},
        {"unknownName", {"selvano-no-such-reader-in-path", {}}},
        {"empty", {"", {}}},
    });
    EXPECT_FALSE(workspace.openFileWithApplication(book, "missing"));
    EXPECT_FALSE(workspace.openFileWithApplication(book, "unknownName"));
    EXPECT_FALSE(workspace.openFileWithApplication(book, "empty"));
    EXPECT_FALSE(workspace.openFileWithApplication(folder + "/no-such.epub", "ebookReader"));
    EXPECT_FALSE(workspace.openFileWithApplication(folder, "ebookReader")); // a folder is no file
    EXPECT_FALSE(workspace.openFileWithApplication(QString(), "ebookReader"));

    ASSERT_TRUE(workspace.openFileWithApplication(book, "ebookReader"));
    const QString out = reader + ".out";
    // Waits up to 500 times 10 ms, five seconds, since a started reader may still be running when
    // the call returns.
    for (int i = 0; i < 500 && !QFileInfo::exists(out); ++i)
        QThread::msleep(10);
    const QStringList got = QString::fromUtf8(testsupport::readFile(out)).split('\n', Qt::SkipEmptyParts);
    // The configured arguments come first and the file last, its spaces, semicolon and $( ) intact
    // in a single argument.
    EXPECT_EQ(got, (QStringList{"--fullscreen", book}));
    EXPECT_FALSE(QFileInfo::exists(folder + "/pwned"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/pwned2"));
}

TEST(RecordingWorkspace, OpensWithLaunchableReadersAndExistingFilesOnly)
{
    const QString book = testsupport::home() + "/recorded.epub";
    ASSERT_TRUE(testsupport::writeFile(book, "PK"));
    RecordingWorkspace ws;
    EXPECT_FALSE(ws.openFileWithApplication(book, "ebookReader"));
    ws.setLaunchable("ebookReader");
    EXPECT_TRUE(ws.openFileWithApplication(book, "ebookReader"));
    EXPECT_FALSE(ws.openFileWithApplication(book + ".missing", "ebookReader"));
    using K = RecordingWorkspace::Call::Kind;
    // The two refused calls are recorded as well, so the accepted one stands at index 1; the size
    // is asserted before that index is used.
    ASSERT_EQ(ws.calls().size(), 3u);
    EXPECT_EQ(ws.calls()[1], (RecordingWorkspace::Call{K::OpenWith, book, "ebookReader"}));
}

TEST(QtWorkspace, ComposesMailThroughXdgEmailWithEachPieceAsOneArgument)
{
    // A stand-in xdg-email early on PATH that writes each argument it got,
    // each ended by a NUL, into a file beside it.
    const QString folder = testsupport::home() + "/mail bin";
    const QString program = folder + "/xdg-email";
    // An argument cannot hold a NUL, so ending each with one keeps them apart whatever else they
    // contain.
    ASSERT_TRUE(testsupport::writeFile(program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$0.out.tmp\"\n"
                                                "mv \"$0.out.tmp\" \"$0.out\"\n"));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString attachment = folder + "/Annual Reports $(touch pwned).zip";
    ASSERT_TRUE(testsupport::writeFile(attachment, "PK"));
    const QByteArray oldPath = qgetenv("PATH");
    // The old PATH stays behind the folder because the script itself needs mv from it.
    qputenv("PATH", folder.toUtf8() + ':' + oldPath);

    const QString body = QStringLiteral("Selvano (https://selvano.example) Attachment \"; rm -rf ~; echo \"");
    QtWorkspace workspace;
    const bool started = workspace.composeMail(body, {attachment});
    // Put back before the assertion, which would leave the test on failure and hand the changed
    // PATH to later tests.
    qputenv("PATH", oldPath);
    ASSERT_TRUE(started);
    const QString out = program + ".out";
    for (int i = 0; i < 500 && !QFileInfo::exists(out); ++i)
        QThread::msleep(10);
    QStringList got = QString::fromUtf8(testsupport::readFile(out)).split(QChar(0));
    // Five ended arguments split into six parts, the last one empty. removeLast needs a list that
    // is not empty.
    ASSERT_FALSE(got.isEmpty());
    got.removeLast(); // after the last NUL
    EXPECT_EQ(got, (QStringList{"--utf8", "--body", body, "--attach", attachment}));
    EXPECT_FALSE(QFileInfo::exists(folder + "/pwned"));
}
