/*
 * Lets the user choose the database, backup and attachments folders and keeps the answers in the
 * settings. Each choice opens a panel, compares the answer with the other two stored paths through
 * sameFolder, then either stores it or shows a message and clears the setting. A cancelled panel
 * leaves the settings as they were. The class holds no folder itself, so setUseCustomLocation
 * reads the settings again after setLibraryPath to learn whether a folder was really chosen.
 */
#include "model/datafolders.h"

#include "platform/alerts.h"
#include "platform/localization.h"
#include "platform/panels.h"
#include "platform/paths.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QDir>
#include <QFileInfo>

namespace selvano {

namespace {

// These texts are also the keys that refuse() looks up, so a changed character here needs the same
// change in the translations. Each names a pair of folders and serves both setters that can bring
// that pair together.
const QString kDatabaseIsBackup = QStringLiteral("The path to your database can't be identical to the backup path.");
const QString kDatabaseIsAttachments = QStringLiteral("The path to your database can't be identical to the path to your attachments.");
const QString kBackupIsAttachments = QStringLiteral("The backup path can't be identical to the path to your attachments.");

QString resolved(const QString& path)
{
    // canonicalFilePath follows symbolic links but answers an empty string for a path that does
    // not exist. Such a path is compared by its cleaned spelling instead: "/x/a/../Backup" becomes
    // "/x/Backup".
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

} // namespace

DataFolders::DataFolders(const Services& services) : m_s(services) {}

bool DataFolders::sameFolder(const QString& a, const QString& b)
{
    // Without this test two unset folders would count as the same one.
    if (a.isEmpty() || b.isEmpty())
        return false;
    return resolved(a) == resolved(b);
}

QString DataFolders::loc(const QString& key) const
{
    return m_s.localizer ? m_s.localizer->text(key) : key;
}

QString DataFolders::chooseFolder(const QString& titleKey)
{
    OpenPanelOptions options;
    options.title = loc(titleKey);
    options.chooseFiles = false;
    options.chooseDirectories = true;
    // A cancelled panel and an empty answer both become an empty string, which the three setters
    // take as "leave everything as it is".
    const auto answer = m_s.panels->runOpen(options);
    if (!answer || answer->isEmpty())
        return QString();
    return answer->first();
}

void DataFolders::refuse(const QString& messageKey)
{
    Alert a;
    a.style = Alert::Style::Warning;
    a.title = loc(QStringLiteral("Error!"));
    a.message = loc(messageKey);
    a.buttons = {QStringLiteral("OK")};
    m_s.alerts->runModal(a);
}

void DataFolders::setLibraryPath()
{
    SettingsStore& s = *m_s.settings;
    Alert warning;
    warning.style = Alert::Style::Critical;
    warning.title = loc(QStringLiteral("Warning!"));
    warning.message = loc(QStringLiteral(
        "Using a custom database path is not recommended. You may do so but at your own risk and you should know what you are "
        "doing. Please also make proper backups and keep in mind that many cloud solutions, like the Dropbox, don't allow "
        "multiple access to a file at the same time. Your custom path also needs to be accessible (mounted, attached etc.) at "
        "any time."));
    warning.buttons = {QStringLiteral("OK")};
    m_s.alerts->runModal(warning);

    const QString folder = chooseFolder(QStringLiteral("Choose the folder for your database"));
    if (folder.isEmpty())
        return;
    // A folder that was never set is stored as an empty path and so conflicts with nothing. The
    // tests run in order, so a folder that matches both others is reported as the backup folder.
    const QString conflict = sameFolder(folder, s.get(settingkeys::backupPath))  ? kDatabaseIsBackup
                             : sameFolder(folder, s.get(settingkeys::attachmentsPath)) ? kDatabaseIsAttachments
                                                                           : QString();
    if (!conflict.isEmpty()) {
        refuse(conflict);
        // The path and its switch are reset together, so the switch does not stay on with no
        // folder behind it.
        s.set(settingkeys::customLocationPath, QString());
        s.set(settingkeys::useCustomLocation, false);
        return;
    }
    // Another folder that already holds a database: the next save would replace it with the one in memory.
    const QString current = s.get(settingkeys::useCustomLocation) ? s.get(settingkeys::customLocationPath) : m_s.paths->supportFolder();
    // Choosing the folder already in use must not ask, because the database file found there is
    // the current one. The comparison therefore comes before the look at the disk.
    if (!sameFolder(folder, current) && QFileInfo::exists(QDir(folder).filePath(QStringLiteral("brevalo.kxdb4")))) {
        Alert ask;
        ask.style = Alert::Style::Warning;
        ask.title = loc(QStringLiteral("This folder already holds a Selvano database."));
        ask.message = loc(QStringLiteral(
            "When Selvano saves next, that database will be replaced by the one you are working with now. Use this folder anyway?"));
        // Return keeps the other database: only "Use Folder" itself goes on.
        ask.buttons = {loc(QStringLiteral("Cancel")), loc(QStringLiteral("Use Folder"))};
        ask.cancelButton = 0;
        if (m_s.alerts->runModal(ask) != kAlertAlternate)
            return;
    }
    // Stores the path alone. The switch is left as it was, and setUseCustomLocation writes it
    // after this call returns.
    s.set(settingkeys::customLocationPath, folder);
}

void DataFolders::setUseCustomLocation(bool on)
{
    SettingsStore& s = *m_s.settings;
    // Reads the setting anew at each call, so the second call below sees what setLibraryPath
    // stored or cleared. A stored folder that has since been deleted or unmounted is not usable
    // either.
    const auto usable = [&s] {
        const QString folder = s.get(settingkeys::customLocationPath);
        return !folder.isEmpty() && QFileInfo(folder).isDir();
    };
    if (on && !usable()) {
        // Switched on without a folder, the next save would find none and switch saving off.
        setLibraryPath();
        // A cancelled panel, a refused folder and a "Cancel" on the existing database all end here
        // without a usable folder, so one test covers them.
        if (!usable())
            on = false;
    }
    s.set(settingkeys::useCustomLocation, on);
}

void DataFolders::setBackupPath()
{
    SettingsStore& s = *m_s.settings;
    const QString folder = chooseFolder(QStringLiteral("Choose the folder for your backups"));
    if (folder.isEmpty())
        return;
    const QString conflict = sameFolder(folder, s.get(settingkeys::customLocationPath)) ? kDatabaseIsBackup
                             : sameFolder(folder, s.get(settingkeys::attachmentsPath))           ? kBackupIsAttachments
                                                                                     : QString();
    // Turning makeBackup off along with the path keeps backups from staying on without a folder to
    // write to.
    if (!conflict.isEmpty()) {
        refuse(conflict);
        s.set(settingkeys::backupPath, QString());
        s.set(settingkeys::makeBackup, false);
        return;
    }
    s.set(settingkeys::backupPath, folder);
}

void DataFolders::setDocumentsPath()
{
    SettingsStore& s = *m_s.settings;
    const QString folder = chooseFolder(QStringLiteral("Choose the folder for your attachments"));
    if (folder.isEmpty())
        return;
    const QString conflict = sameFolder(folder, s.get(settingkeys::backupPath))            ? kBackupIsAttachments
                             : sameFolder(folder, s.get(settingkeys::customLocationPath)) ? kDatabaseIsAttachments
                                                                                      : QString();
    // The attachments have no switch of their own, so clearing the path is the whole reset.
    if (!conflict.isEmpty()) {
        refuse(conflict);
        s.set(settingkeys::attachmentsPath, QString());
        return;
    }
    s.set(settingkeys::attachmentsPath, folder);
}

} // namespace selvano
