/*
 * Exercises the choice of the database, backup and attachments folders. A scripted panel supplies
 * the chosen path, DataFolders compares it with the other two stored folders, and the outcome is
 * read back from the settings and from the recorded alerts. An answer has to be queued before the
 * call that opens the panel. Settings, alerts and panel counts live on within a test, so code that
 * runs several rounds either resets them at the start of a round or works with differences. The
 * backup reminder texts are checked separately, through the localizer alone.
 */
#include "model/datafolders.h"

#include "platform/localization.h"
#include "platform/testing/scriptedpanels.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <optional>

#include "support/servicesfixture.h"

using namespace selvano;

namespace {

// Gives every test four existing folders below the home root and a DataFolders object whose panels
// are scripted. The services come from the base class, so settings written through them are the
// ones DataFolders reads.
class Folders : public ::testing::Test, protected testsupport::TestServices {
protected:
    Folders()
    {
        // Stored folders and files left over from an earlier test would change the comparisons and
        // the question about an existing database, so both the data folders and the "Folders" tree
        // are emptied before the four folders are created again.
        clearDataFolders();
        root = paths.roots().home + QStringLiteral("/Folders");
        QDir(root).removeRecursively();
        for (const char* f : {"Backup", "Docs", "Library", "Other"})
            QDir().mkpath(root + QLatin1Char('/') + QString::fromLatin1(f));
    }

    QString folder(const char* name) const { return root + QLatin1Char('/') + QString::fromLatin1(name); }
    QString setting(const char* key) const { return settings.stringValue(QString::fromLatin1(key)); }
    bool flag(const char* key) const { return settings.boolValue(QString::fromLatin1(key)); }

    ScriptedPanels panels;
    QString root;
    // Has to stay below the panels member: members are initialized in the order of declaration,
    // and withPanels() hands out the address of panels while this one is being built.
    DataFolders folders{withPanels()};

private:
    const Services& withPanels()
    {
        // The pointer is set before the services reach the DataFolders constructor, so the first
        // panel it opens is already the scripted one.
        services.panels = &panels;
        return services;
    }
};

} // namespace

// Runs each of the three setters against both other folders and against a free one. A clash has to
// give the error alert and empty the chosen setting; a free folder has to be stored exactly as the
// panel returned it.
TEST_F(Folders, EachChoiceRefusesTheOtherTwoFoldersAndResetsItself)
{
    const QString dbIsBackup = QStringLiteral("The path to your database can't be identical to the backup path.");
    const QString dbIsDocs = QStringLiteral("The path to your database can't be identical to the path to your attachments.");
    const QString backupIsDocs = QStringLiteral("The backup path can't be identical to the path to your attachments.");
    enum Action { Library, Backup, Documents };
    const struct {
        Action action;
        QString chosen;
        QString message; // empty: accepted
    } cases[] = {
        // Stored: backup "Backup/", attachments "Docs/", database "Library".
        {Library, folder("Backup"), dbIsBackup},
        {Library, folder("Docs"), dbIsDocs},
        {Library, folder("Other"), QString()},
        {Backup, folder("Library"), dbIsBackup},
        {Backup, folder("Docs"), backupIsDocs},
        {Backup, folder("Other"), QString()},
        {Documents, folder("Backup"), backupIsDocs},
        {Documents, folder("Library"), dbIsDocs},
        {Documents, folder("Other"), QString()},
        // The panel answers without the trailing "/" the stored defaults have; "." and ".." are resolved too.
        {Backup, folder("Other") + QStringLiteral("/../Docs"), backupIsDocs},
    };
    // The last row shows why paths are resolved before they are compared: "Other/../Docs" is
    // another text than the stored "Docs/" but the same folder, so the choice is refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString() + " " + std::to_string(int(c.action)));
        // All five settings are written again in every round, because a refused choice empties one
        // of them and switches its flag off. Without this the next row would have nothing to clash
        // with.
        settings.setString(QStringLiteral("prefsBackupPath"), folder("Backup") + QStringLiteral("/"));
        settings.setString(QStringLiteral("prefsDocPath"), folder("Docs") + QStringLiteral("/"));
        settings.setString(QStringLiteral("customLocationPath"), folder("Library"));
        settings.setBool(QStringLiteral("useCustomLocation"), true);
        settings.setBool(QStringLiteral("prefsMakeBackup"), true);
        alerts.clear();
        panels.queuePath(c.chosen);

        // The setting that the action under test writes; the loop at the end of the round uses it
        // to tell the other two apart.
        const char* key = c.action == Library ? "customLocationPath" : c.action == Backup ? "prefsBackupPath" : "prefsDocPath";
        switch (c.action) {
        case Library: folders.setLibraryPath(); break;
        case Backup: folders.setBackupPath(); break;
        case Documents: folders.setDocumentsPath(); break;
        }
        // Read before the outcome is looked at, since accepted and refused choices alike come from
        // a panel that offers folders and no files.
        EXPECT_TRUE(panels.last().open.chooseDirectories);
        EXPECT_FALSE(panels.last().open.chooseFiles);
        // setLibraryPath() shows a warning before its panel, so its alerts start at one: an
        // accepted database folder gives 1 alert and a refused one 2, against 0 and 1 for the
        // other setters.
        const int warnings = c.action == Library ? 1 : 0;
        if (c.message.isEmpty()) {
            EXPECT_EQ(alerts.count(), warnings);
            EXPECT_EQ(setting(key), c.chosen);
            EXPECT_TRUE(flag("useCustomLocation"));
            EXPECT_TRUE(flag("prefsMakeBackup"));
            continue;
        }
        // An ASSERT, because the checks below read the last alert. If only the warning had been
        // shown, they would compare the wrong one.
        ASSERT_EQ(alerts.count(), warnings + 1);
        EXPECT_EQ(alerts.last().title, QStringLiteral("Error!"));
        EXPECT_EQ(alerts.last().message, c.message);
        EXPECT_EQ(alerts.last().buttons, QStringList{QStringLiteral("OK")});
        // A refused choice does not bring back the earlier value: with "Backup/" stored and "Docs"
        // chosen as backup folder, prefsBackupPath ends up empty.
        EXPECT_EQ(setting(key), QString());
        // Only the chosen folder's own settings are reset.
        EXPECT_EQ(flag("useCustomLocation"), c.action != Library);
        // prefsMakeBackup goes off together with a refused backup folder, just as
        // useCustomLocation does with a refused database folder. A refused attachments folder
        // leaves both flags on.
        EXPECT_EQ(flag("prefsMakeBackup"), c.action != Backup);
        // Guards against a reset that goes too far: the folder that caused the clash has to stay
        // stored.
        for (const char* other : {"customLocationPath", "prefsBackupPath", "prefsDocPath"}) {
            if (QString::fromLatin1(other) != QString::fromLatin1(key)) {
                EXPECT_FALSE(setting(other).isEmpty()) << other;
            }
        }
    }
}

// Compares one folder written in two ways. A plain comparison of the texts would let both refused
// choices through.
TEST_F(Folders, LinksAndTrailingSlashesDoNotHideOneFolder)
{
    // The attachments setting names the link and the panel answers with its target, so the clash
    // is found only when the link is followed.
    ASSERT_TRUE(QFile::link(folder("Docs"), folder("DocsLink")));
    settings.setString(QStringLiteral("prefsDocPath"), folder("DocsLink") + QStringLiteral("/"));
    panels.queuePath(folder("Docs"));
    folders.setBackupPath();
    EXPECT_EQ(setting("prefsBackupPath"), QString());

    // A stored folder that is gone compares by its cleaned path.
    settings.setString(QStringLiteral("prefsDocPath"), root + QStringLiteral("/Gone/"));
    panels.queuePath(root + QStringLiteral("/Gone"));
    folders.setBackupPath();
    // Counts over both rounds, as the alerts are not cleared in between: one error for the linked
    // folder and one for the folder that is gone.
    EXPECT_EQ(alerts.count(), 2);
    EXPECT_EQ(setting("prefsBackupPath"), QString());

    // Covers the comparison by itself. A trailing slash makes no difference, a common beginning as
    // in "Backup" and "Backup2" is not enough, and two empty paths do not count as the same
    // folder, so settings that are not set cannot clash.
    EXPECT_TRUE(DataFolders::sameFolder(QStringLiteral("/x/Backup"), QStringLiteral("/x/Backup/")));
    EXPECT_FALSE(DataFolders::sameFolder(QStringLiteral("/x/Backup"), QStringLiteral("/x/Backup2")));
    EXPECT_FALSE(DataFolders::sameFolder(QString(), QString()));
}

// The clash with the database folder depends on customLocationPath being stored. While it is empty
// the support folder may be chosen for both other purposes; once it is stored it takes part,
// whatever useCustomLocation says.
TEST_F(Folders, DefaultDatabaseFolderIsNeverCompared)
{
    // Without a stored custom folder the default database folder may hold the backups and the attachments.
    panels.queuePath(paths.supportFolder());
    folders.setBackupPath();
    EXPECT_EQ(setting("prefsBackupPath"), paths.supportFolder());
    // Moves the backups elsewhere first. Otherwise the attachments choice below would be refused
    // because it equals the backup folder, which is not what is examined here.
    settings.setString(QStringLiteral("prefsBackupPath"), folder("Backup"));
    panels.queuePath(paths.supportFolder());
    folders.setDocumentsPath();
    EXPECT_EQ(setting("prefsDocPath"), paths.supportFolder());
    EXPECT_EQ(alerts.count(), 0);

    // A stored custom folder counts even while it is not in use.
    settings.setString(QStringLiteral("customLocationPath"), folder("Library"));
    settings.setBool(QStringLiteral("useCustomLocation"), false);
    panels.queuePath(folder("Library"));
    folders.setDocumentsPath();
    EXPECT_EQ(setting("prefsDocPath"), QString());
}

// All three settings start filled, so a cancelled panel that emptied or rewrote one of them would
// be noticed.
TEST_F(Folders, CancelChangesNothing)
{
    settings.setString(QStringLiteral("customLocationPath"), folder("Library"));
    settings.setString(QStringLiteral("prefsBackupPath"), folder("Backup"));
    settings.setString(QStringLiteral("prefsDocPath"), folder("Docs"));
    panels.queueCancel();
    folders.setLibraryPath();
    panels.queueCancel();
    folders.setBackupPath();
    panels.queueCancel();
    folders.setDocumentsPath();
    // Shows that all three panels were really opened and the values did not survive merely because
    // nothing was asked.
    EXPECT_EQ(panels.count(), 3);
    EXPECT_EQ(setting("customLocationPath"), folder("Library"));
    EXPECT_EQ(setting("prefsBackupPath"), folder("Backup"));
    EXPECT_EQ(setting("prefsDocPath"), folder("Docs"));
    // Only the database folder warns before its panel.
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, QStringLiteral("Warning!"));
    EXPECT_EQ(alerts.shown().front().alert.style, Alert::Style::Critical);
}

// A chosen folder with a database file in it leads to a second alert after the warning. Only the
// alternate button stores the folder; every other answer tried leaves customLocationPath empty.
TEST_F(Folders, AnotherFolderHoldingADatabaseIsUsedOnlyWhenTheUserSaysSo)
{
    ASSERT_TRUE(testsupport::writeFile(folder("Other") + QStringLiteral("/brevalo.kxdb4"), "someone's books"));
    ASSERT_TRUE(testsupport::writeFile(paths.supportFolder() + QStringLiteral("brevalo.kxdb4"), "the books in use"));
    const QString question = QStringLiteral("This folder already holds a Selvano database.");

    // Return (the default, "Cancel") and Escape keep the other database out of reach.
    for (const int answer : {kAlertDefault, ScriptedAlerts::kEscape}) {
        // Answers are used up in the order of the alerts, so the one for the warning has to come
        // first. With a single answer queued it would go to the warning instead of the question.
        alerts.queueAnswers({kAlertDefault, answer}); // the warning, then the question
        panels.queuePath(folder("Other"));
        folders.setLibraryPath();
        EXPECT_EQ(alerts.last().title, question);
        EXPECT_EQ(alerts.last().buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Use Folder")}));
        EXPECT_EQ(setting("customLocationPath"), QString()) << answer;
    }

    alerts.queueAnswers({kAlertDefault, kAlertAlternate}); // "Use Folder"
    panels.queuePath(folder("Other"));
    folders.setLibraryPath();
    EXPECT_EQ(setting("customLocationPath"), folder("Other"));

    // The folder in use is not asked about.
    alerts.clear();
    panels.queuePath(paths.supportFolder());
    folders.setLibraryPath();
    // The support folder holds a database file too, written above, yet the one alert is the
    // warning: there was no question.
    EXPECT_EQ(alerts.count(), 1);
    EXPECT_EQ(setting("customLocationPath"), paths.supportFolder());
    // Choosing the folder, and leaving it again, must not have overwritten the database found
    // there.
    EXPECT_EQ(testsupport::readFile(folder("Other") + QStringLiteral("/brevalo.kxdb4")), QByteArray("someone's books"));
}

// Works without the folders fixture, since a Localizer needs only its language. The lookup key and
// the shown text differ on purpose here, so the English text has to be looked up as well and may
// not simply echo the key.
TEST(BackupReminder, NamesSelvanosOwnZipBackupsInBothLanguages)
{
    // The lookup key still speaks of the desktop platform's backup program.
    const QString key = QStringLiteral("Please don't forget to make periodic backups and to enable the Time Machine.");
    const QString english = Localizer(Localizer::Language::English).text(key);
    const QString german = Localizer(Localizer::Language::German).text(key);
    EXPECT_TRUE(english.contains(QStringLiteral("Selvano's zip backups"))) << english.toStdString();
    EXPECT_TRUE(german.contains(QStringLiteral("Zip-Sicherungen von Selvano"))) << german.toStdString();
    for (const QString& text : {english, german})
        EXPECT_FALSE(text.contains(QStringLiteral("Time Machine")));
    EXPECT_EQ(Localizer(Localizer::Language::German).text(QStringLiteral("The backup could not be made:")),
              QStringLiteral("Die Sicherung konnte nicht angelegt werden:"));
}

// Ticking the box needs a folder that exists. If none is stored, or the stored one is gone, the
// panel is opened, and the flag goes on only when a folder was chosen and accepted. Unticking
// keeps the stored folder for the next time.
TEST_F(Folders, TheOwnFolderBoxAsksForAFolderWhenThereIsNone)
{
    const struct {
        const char* name;
        bool useBefore;
        QString storedFolder;
        bool on;                // the user's click
        std::optional<QString> chosen; // the panel's answer when it is expected; nullopt: cancelled
        bool panelExpected;
        bool useAfter;
        QString folderAfter;
    } cases[] = {
        {"ticked without a folder, the panel cancelled", false, QString(), true, std::nullopt, true, false, QString()},
        {"ticked without a folder, one chosen", false, QString(), true, folder("Other"), true, true, folder("Other")},
        {"ticked with a folder that is gone", false, folder("Gone"), true, std::nullopt, true, false, folder("Gone")},
        {"ticked with a chosen folder", false, folder("Library"), true, std::nullopt, false, true, folder("Library")},
        {"ticked, and the folder chosen is the backup folder", false, QString(), true, folder("Backup"), true, false, QString()},
        {"unticked", true, folder("Library"), false, std::nullopt, false, false, folder("Library")},
    };
    // Two rows are easy to mix up. Cancelling with a vanished folder stored leaves its path in
    // place, while choosing the backup folder is a refused choice and so leaves the path empty.
    // The flag is off after both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings.setString(QStringLiteral("prefsBackupPath"), folder("Backup"));
        settings.setString(QStringLiteral("prefsDocPath"), folder("Docs"));
        settings.setBool(QStringLiteral("useCustomLocation"), c.useBefore);
        settings.setString(QStringLiteral("customLocationPath"), c.storedFolder);
        alerts.clear();
        // The panel count keeps growing through the rounds, so each round looks at the difference.
        const int panelsBefore = panels.count();
        if (c.panelExpected) {
            if (c.chosen)
                panels.queuePath(*c.chosen);
            else
                panels.queueCancel();
        }
        folders.setUseCustomLocation(c.on);
        EXPECT_EQ(panels.count() - panelsBefore, c.panelExpected ? 1 : 0);
        // An answer that was queued but not used would be given to the next row's panel, so the
        // test stops here instead of going on with shifted answers.
        ASSERT_EQ(panels.pendingAnswers(), 0);
        EXPECT_EQ(flag("useCustomLocation"), c.useAfter);
        EXPECT_EQ(setting("customLocationPath"), c.folderAfter);
        // Asking shows the warning first, as the choose button does.
        EXPECT_EQ(alerts.count() > 0, c.panelExpected);
    }
}
