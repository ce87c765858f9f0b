/*
 * Carries out the export and import commands: it asks for a file in a panel, moves bytes between
 * the file and the records, and tells the user about failures. Exports pick the record, build the
 * archive in memory and pass it to write(). Imports pass through read(), which gives records only
 * after the whole file was checked, so the tree is changed after the last step that can fail. The
 * client and database commands use panels that answer through a callback, the others use panels
 * that return the path directly. Each import has a second method taking a path, which does the
 * work once the file is known.
 */
#include "model/archivetransfer.h"
#include "model/databasefile.h"
#include "model/recordviews.h"

#include "platform/alerts.h"
#include "platform/fileio.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/reasontexts.h"

#include <QDir>

namespace selvano {

namespace {
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

// The log line is built from the untranslated message key and the reason as it came in, while the
// alert shows the translated message, the path with the platform's separators and the localized
// reason. The log and the localizer may be null; the alerts service must be there.
void showFileError(const Services& services, const QString& messageKey, const QString& path, const QString& reason)
{
    const auto loc = [&](const QString& k) { return services.localizer ? services.localizer->text(k) : k; };
    if (services.log)
        services.log->line(messageKey.arg(path) + QStringLiteral(": ") + reason);
    Alert a;
    a.style = Alert::Style::Critical;
    a.title = loc(QStringLiteral("Error!"));
    // The reason is appended after arg() has filled in the path, so a “%1” within the reason stays
    // as it is.
    a.message = loc(messageKey).arg(QDir::toNativeSeparators(path)) + QStringLiteral("\n\n") + localizedReason(services.localizer, reason);
    a.buttons = {QStringLiteral("OK")};
    services.alerts->runModal(a);
}

ArchiveTransfer::ArchiveTransfer(const Services& services, const SharedControllers& controllers,
                                 SelvanoAppDelegate* delegate, QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers), m_delegate(delegate)
{
}

QString ArchiveTransfer::loc(const QString& key) const
{
    return m_s.localizer ? m_s.localizer->text(key) : key;
}

// The extension comes from the format table, so the files written here have the one openOptions()
// filters by: for a year both use “kxdby”.
SavePanelOptions ArchiveTransfer::saveOptions(ArchiveKind kind, const QString& title, const QString& proposedName) const
{
    SavePanelOptions o;
    o.title = title;
    o.proposedName = proposedName;
    o.requiredExtension = archiveFormat(kind).extension;
    o.canCreateDirectories = true;
    return o;
}

OpenPanelOptions ArchiveTransfer::openOptions(ArchiveKind kind, const QString& title) const
{
    OpenPanelOptions o;
    o.title = title;
    o.extensions = {archiveFormat(kind).extension};
    o.chooseFiles = true;
    o.chooseDirectories = false;
    // With one file at most, the import commands need to look only at the first path they get.
    o.allowsMultiple = false;
    return o;
}

// The archive is complete in memory before the file is touched. A failure has already been shown
// when this returns false, which is why the exports ignore the result.
bool ArchiveTransfer::write(const QString& path, const QByteArray& bytes)
{
    const Status st = writeFileAtomically(path, bytes);
    if (!st)
        showFileError(m_s, s("The file “%1” could not be written. A file of that name that was there before is unchanged."),
                      path, st.error);
    return bool(st);
}

// Reads the file and then checks the archive; both failures share one message and differ in the
// reason below it. An empty result means the user has been told, so callers just stop. Nothing in
// the tree is touched here, which is what the message promises.
std::optional<RecordList> ArchiveTransfer::read(const QString& path, ArchiveKind kind)
{
    const QString message = s("The file “%1” cannot be imported. Nothing was changed.");
    auto bytes = readArchiveFile(path, m_s.localizer);
    if (!bytes) {
        showFileError(m_s, message, path, bytes.error());
        return std::nullopt;
    }
    auto records = readArchive(*bytes, kind, m_s.localizer);
    if (!records) {
        showFileError(m_s, message, path, records.error());
        return std::nullopt;
    }
    return std::move(*records);
}

// Takes lookup keys, not translated text, and translates them itself. Any answer other than the
// default button counts as no.
bool ArchiveTransfer::confirm(const QString& messageKey, const QString& confirmKey)
{
    Alert a;
    a.style = Alert::Style::Warning;
    a.title = loc(QStringLiteral("Watch Out!"));
    a.message = loc(messageKey);
    a.buttons = {loc(confirmKey), loc(QStringLiteral("Cancel"))};
    // The index of the button in the list above, counted from 0: 0 confirms and 1 is Cancel.
    a.cancelButton = 1;
    return m_s.alerts->runModal(a) == kAlertDefault;
}

// ---- exports -----------------------------------------------------------------------

void ArchiveTransfer::exportClient()
{
    // The client is fetched before the panel opens and captured by the callback, so the export is
    // of the client selected when the command was given, even if the selection has moved on by the
    // time a path is chosen. Its contents are archived only then.
    const RecordPtr client = m_ctl.clientController->selectedObject();
    if (!client) {
        m_s.alerts->beep();
        return;
    }
    m_s.panels->beginSave(saveOptions(ArchiveKind::Client, loc(s("Export brevalo Client")), s("brevalo Client")), m_window,
                          [this, client](std::optional<QString> path) {
                              if (path)
                                  write(*path, archiveBytes(ArchiveKind::Client, *client));
                          });
}

void ArchiveTransfer::exportDatabase()
{
    m_s.panels->beginSave(saveOptions(ArchiveKind::Database, loc(s("Export brevalo Database")), s("brevalo Database")),
                          m_window, [this](std::optional<QString> path) {
                              // The clients in memory as they are now, changes since the last save included.
                              if (path)
                                  write(*path, archiveBytes(ArchiveKind::Database, *m_delegate->clientList().clients()));
                          });
}

void ArchiveTransfer::exportYear()
{
    const RecordPtr year = m_ctl.yearController->selectedObject();
    if (!year) {
        m_s.alerts->beep();
        return;
    }
    // runSave() hands back the path itself, so the year needs no capture. No path means the panel
    // was cancelled, and nothing is written.
    if (const auto path = m_s.panels->runSave(saveOptions(ArchiveKind::Year, s("Export brevalo Year"), s("brevalo Year"))))
        write(*path, archiveBytes(ArchiveKind::Year, *year));
}

void ArchiveTransfer::exportTab()
{
    const RecordPtr tab = m_ctl.listController->selectedObject();
    if (!tab) {
        m_s.alerts->beep();
        return;
    }
    if (const auto path = m_s.panels->runSave(saveOptions(ArchiveKind::Tab, s("Export brevalo Tab"), s("brevalo Tab"))))
        write(*path, archiveBytes(ArchiveKind::Tab, *tab));
}

void ArchiveTransfer::exportAccounts()
{
    // The chart belongs to the client list's current client, the same one importAccountsFrom()
    // replaces it in, and not to a selection in the account controller.
    const RecordPtr client = m_delegate->clientList().currentClient();
    if (!client) {
        m_s.alerts->beep();
        return;
    }
    if (const auto path = m_s.panels->runSave(
            saveOptions(ArchiveKind::Chart, s("Export brevalo Accounts"), s("brevalo Accounts"))))
        write(*path, archiveBytes(ArchiveKind::Chart, client->records(ClientKeys::accounts())));
}

// ---- imports -----------------------------------------------------------------------

void ArchiveTransfer::importClient()
{
    m_s.panels->beginOpen(openOptions(ArchiveKind::Client, loc(s("Import brevalo Client"))), m_window,
                          [this](std::optional<QStringList> paths) {
                              if (paths && !paths->isEmpty())
                                  importClientFrom(paths->front());
                          });
}

// Adds to the clients that are there and replaces none, so importClient() asks for no
// confirmation. A file that cannot be read leaves the list as it was.
bool ArchiveTransfer::importClientFrom(const QString& path)
{
    const auto records = read(path, ArchiveKind::Client);
    if (!records)
        return false;
    m_ctl.clientController->addObject(records->front());
    m_ctl.clientController->rearrangeObjects();
    return true;
}

void ArchiveTransfer::importDatabase()
{
    // The question comes before the panel, so a user who backs out is not asked for a file. The
    // replacement itself happens in importDatabaseFrom(), which does not ask again.
    if (!confirm(s("You are about to replace your brevalo database. Any existing data will be overwritten. Do you really want to import the database?"),
                 s("Import…")))
        return;
    OpenPanelOptions options = openOptions(ArchiveKind::Database, loc(s("Import brevalo Database")));
    // The alert about a database file changed by another program leaves a database beside it
    // and says that this command reads it back: the panel then opens in the data folder, which
    // lies hidden below the home folder where it opens otherwise.
    if (m_s.settings && m_s.paths)
        if (const QString folder = databaseFolder(*m_s.settings, *m_s.paths); DatabaseFile::holdsChangedFileCopies(folder))
            options.directory = folder;
    m_s.panels->beginOpen(options, m_window,
                          [this](std::optional<QStringList> paths) {
                              if (paths && !paths->isEmpty())
                                  importDatabaseFrom(paths->front());
                          });
}

// The order of the steps matters: the import is read and checked first, then an unreadable
// database file is set aside, and the clients in memory are replaced last. A failure in either of
// the first two returns while the old clients are still in place.
bool ArchiveTransfer::importDatabaseFrom(const QString& path)
{
    auto records = read(path, ArchiveKind::Database);
    if (!records)
        return false;
    // A database file this run could not read would never be saved over: it is
    // kept aside first, so the imported clients can be saved.
    const Result<QString> keptAt = m_delegate->databaseFile().setAsideUnreadableDatabase();
    // Going on without the old file set aside would leave the imported clients with a database
    // file that cannot be saved over, so the import stops here.
    if (!keptAt) {
        showFileError(m_s, s("The file “%1” cannot be imported. Nothing was changed."), path, keptAt.error());
        return false;
    }
    // The whole list is exchanged, not merged. The records are moved out of the result, so it must
    // not be read after this line.
    m_delegate->clientList().setClients(std::make_shared<RecordList>(std::move(*records)));
    m_ctl.clientController->rearrangeObjects();
    // An empty path means there was no file to set aside, and the import then ends without a
    // notice.
    if (!keptAt->isEmpty()) {
        Alert a;
        a.style = Alert::Style::Informational;
        a.title = loc(s("Database Imported"));
        a.message = loc(s("The imported clients are saved from now on. The database file that could not be read is kept as:"))
                        + QStringLiteral("\n") + QDir::toNativeSeparators(*keptAt);
        a.buttons = {QStringLiteral("OK")};
        m_s.alerts->runModal(a);
    }
    return true;
}

void ArchiveTransfer::importYear()
{
    // A year needs a client to go into, so this is checked before the panel opens.
    if (!m_delegate->clientList().currentClient()) {
        m_s.alerts->beep();
        return;
    }
    if (const auto paths = m_s.panels->runOpen(openOptions(ArchiveKind::Year, s("Import brevalo Year")));
        paths && !paths->isEmpty())
        importYearFrom(paths->front());
}

bool ArchiveTransfer::importYearFrom(const QString& path)
{
    // The same check as in importYear(), repeated so that it also holds for a call that brings its
    // own path.
    if (!m_delegate->clientList().currentClient()) {
        m_s.alerts->beep();
        return false;
    }
    const auto records = read(path, ArchiveKind::Year);
    if (!records)
        return false;
    m_ctl.yearController->addObject(records->front());
    m_ctl.yearController->rearrangeObjects();
    return true;
}

void ArchiveTransfer::importTab()
{
    // A tab goes into the selected year, so here a year must be selected; a current client alone
    // is not enough.
    if (!m_ctl.yearController->selectedObject()) {
        m_s.alerts->beep();
        return;
    }
    if (const auto paths = m_s.panels->runOpen(openOptions(ArchiveKind::Tab, s("Import brevalo Tab")));
        paths && !paths->isEmpty())
        importTabFrom(paths->front());
}

// Checks the year again for calls that do not come through the panel, and reads the file before
// touching the list controller, so a failed read adds nothing.
bool ArchiveTransfer::importTabFrom(const QString& path)
{
    if (!m_ctl.yearController->selectedObject()) {
        m_s.alerts->beep();
        return false;
    }
    const auto records = read(path, ArchiveKind::Tab);
    if (!records)
        return false;
    m_ctl.listController->addObject(records->front());
    m_ctl.listController->rearrangeObjects();
    return true;
}

void ArchiveTransfer::importAccounts()
{
    // Without a client there is no chart to replace, so the beep comes before the warning and the
    // user is not asked a pointless question.
    if (!m_delegate->clientList().currentClient()) {
        m_s.alerts->beep();
        return;
    }
    if (!confirm(s("You are about to replace your brevalo chart of accounts. Any existing accounts will be overwritten. This may also have an effect on your reports. Do you really want to import the chart of accounts?"),
                 s("Importieren …")))
        return;
    if (const auto paths = m_s.panels->runOpen(openOptions(ArchiveKind::Chart, s("Import brevalo Accounts")));
        paths && !paths->isEmpty())
        importAccountsFrom(paths->front());
}

// Replaces the client's chart as a whole: accounts missing from the file are gone afterwards. The
// old list stays until the new one has been read and every record in it found to be an account.
bool ArchiveTransfer::importAccountsFrom(const QString& path)
{
    const RecordPtr client = m_delegate->clientList().currentClient();
    if (!client) {
        m_s.alerts->beep();
        return false;
    }
    auto records = read(path, ArchiveKind::Chart);
    if (!records)
        return false;
    // The client keeps the list it is given; entries name their account by number and title, so they stay as they are.
    client->setList(ClientKeys::accounts(), std::make_shared<RecordList>(std::move(*records)));
    // The list was exchanged on the client directly and not through the controller, so the
    // controller has to be told that its content is another one.
    m_ctl.accountController->contentDidChange();
    return true;
}

} // namespace selvano
