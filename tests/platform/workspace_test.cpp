#include "platform/testing/recordingworkspace.h"
#include "platform/workspace.h"

#include <gtest/gtest.h>

#include <QDir>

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
    for (Clipboard* c : {static_cast<Clipboard*>(&memory), static_cast<Clipboard*>(&system)}) {
        c->setText(QStringLiteral("Zahllast\t1.234,56 €"));
        EXPECT_EQ(c->text(), QStringLiteral("Zahllast\t1.234,56 €"));
    }
    EXPECT_EQ(memory.writes(), 1);
}
