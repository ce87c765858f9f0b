/*
 * Turns a version-1 database into one new client at the end of the client list. A menu tag leads
 * to a fixed path or, when no file is there or the user prefers it, to an open panel. Both routes
 * end in migrateWithPath(), which alone touches the client list. It reads and decodes the whole
 * file before making a client, so a failure on the way leaves the list as it was.
 */
#include "model/migration.h"
#include "model/recordviews.h"

#include "model/archivefiles.h"
#include "model/archivetransfer.h"
#include "platform/alerts.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/panels.h"
#include "platform/paths.h"
#include "platform/workspace.h"

#include <QFileInfo>

namespace selvano {

namespace {
// The texts hold characters outside ASCII, such as ü and …, so the bytes must be decoded as UTF-8;
// read as Latin-1, ü would become two wrong characters.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// The two numbers are set to empty text rather than left out: migrateWithPath() copies the keys it
// finds, so a missing one would keep the default of a new record.
Dict companyValues(const QString& company)
{
    Dict d;
    d.set(ClientKeys::company(), Value::string(company));
    d.set(ClientKeys::taxNumber(), Value::string(QString()));
    d.set(ClientKeys::elsterNumber(), Value::string(QString()));
    d.set(ClientKeys::taxationKind(), Value::int32(1));
    return d;
}
} // namespace

Migration::Migration(const Services& services, const SharedControllers& controllers, QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers),
      m_helpPage(QStringLiteral("https://de.selvano.example/migration/"))
{
}

// Without a localizer the key itself is shown, so keys must be readable text.
QString Migration::loc(const QString& key) const
{
    return m_s.localizer ? m_s.localizer->text(key) : key;
}

// Tags 1 to 4 share one file and 5 has its own. The path is a place to try; migrateWithTag() tests
// whether a file is there.
QString Migration::pathForTag(int tag) const
{
    if (tag >= 1 && tag <= 4)
        return m_s.paths->mapPlatformPath(s("~/Library/Application Support/brevalo/Selvano_Version_1.mdb"));
    if (tag == 5)
        return m_s.paths->mapPlatformPath(s("~/Library/Application Support/DraviksSelvano/Selvano_Version_1.mdb"));
    return QString();
}

Dict Migration::automaticCompanyValues()
{
    return companyValues(s("Migrierte Firma"));
}

Dict Migration::manualCompanyValues()
{
    return companyValues(s("Migrated Company"));
}

void Migration::migrateWithTag(int tag)
{
    const QString path = pathForTag(tag);
    Alert note;
    note.style = Alert::Style::Informational;
    note.title = loc(s("Datenbank Migration"));
    // For a tag such as 6, which has no path, the note shows its title alone, and the alert for a
    // missing database follows.
    if (!path.isEmpty())
        note.message = loc(s("Bitte unbedingt erst einmal die Hilfe/Anleitung zur Datenbank Migration lesen!"));
    note.buttons = {QStringLiteral("OK")};
    m_s.alerts->runModal(note);

    // A folder at that path counts as not found.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        Alert found;
        found.style = Alert::Style::Informational;
        found.title = loc(s("Datenbank gefunden!"));
        found.message = loc(s("Es wurde eine alte Datenbank gefunden. Selvano kann jetzt versuchen, diese automatisch zu migrieren. Du kannst natürlich auch von Hand eine Datenbank (zum Beispiel aus einem Time Machine Backup) auswählen. Bitte denke daran, dass du manche Benutzer Einstellung anschließend erneut eingeben musst, da diese schlicht nicht in der Datenbank gespeichert werden."));
        found.buttons = {loc(s("Automatisch migrieren")), loc(s("Von Hand auswählen …"))};
        found.cancelButton = 1; // choosing by hand changes nothing until a file is picked
        // The result can be dropped, since migrateWithPath() reports a failure itself.
        if (m_s.alerts->runModal(found) == kAlertDefault)
            migrateWithPath(path, automaticCompanyValues());
        else
            doTheManualMigration();
        return;
    }
    Alert missing;
    missing.style = Alert::Style::Warning;
    missing.title = loc(s("Error!"));
    missing.message = loc(s("Es wurde keine alte Datenbank gefunden. Du kannst natürlich auch von Hand eine Datenbank (zum Beispiel aus einem Time Machine Backup) auswählen. Bitte denke daran, dass du manche Benutzer Einstellung anschließend erneut eingeben musst, da diese schlicht nicht in der Datenbank gespeichert werden."));
    missing.buttons = {loc(s("Alte Datenbank auswählen …")), loc(s("Cancel"))};
    missing.cancelButton = 1;
    if (m_s.alerts->runModal(missing) == kAlertDefault)
        doTheManualMigration();
}

void Migration::doTheManualMigration()
{
    OpenPanelOptions o;
    o.title = loc(s("Migrate brevalo Database"));
    o.extensions = {QStringLiteral("kxdb"), QStringLiteral("mdb")};
    o.chooseFiles = true;
    o.chooseDirectories = false;
    // The callback uses this object, which must therefore outlive the panel. No value and an empty
    // list both mean nothing was picked; of several paths the first is migrated.
    m_s.panels->beginOpen(o, m_window, [this](std::optional<QStringList> paths) {
        if (paths && !paths->isEmpty())
            migrateWithPath(paths->front(), manualCompanyValues());
    });
}

bool Migration::migrateWithPath(const QString& path, const Dict& values)
{
    const QString message = s("The file “%1” cannot be migrated. Nothing was changed.");
    auto bytes = readArchiveFile(path, m_s.localizer);
    if (!bytes) {
        showFileError(m_s, message, path, bytes.error());
        return false;
    }
    auto lists = readVersionOneDatabase(*bytes, m_s.localizer);
    if (!lists) {
        showFileError(m_s, message, path, lists.error());
        return false;
    }
    RecordPtr client = Record::create(RecordType::Client);
    // Other keys in values are ignored, and one of these four that is missing keeps its default
    // from Record::create().
    for (const QString& key : {ClientKeys::company(), ClientKeys::taxNumber(), ClientKeys::elsterNumber(), ClientKeys::taxationKind()}) {
        if (values.contains(key))
            client->setValue(key, values.value(key));
    }
    // The version-1 lists become the client's lists of the same names; the others stay empty.
    for (auto& [name, records] : *lists)
        client->setList(name, std::make_shared<RecordList>(std::move(records)));
    // addObject() puts the client last among the arranged objects and selects it, whatever the
    // sort; rearrangeObjects() then moves it to its sorted place.
    m_ctl.clientController->addObject(client);
    m_ctl.clientController->rearrangeObjects();
    if (m_s.log)
        m_s.log->line(QStringLiteral("migrated a version-1 database: ") + path);
    return true;
}

// Does nothing without a workspace.
void Migration::openMigrationHelp()
{
    if (m_s.workspace)
        m_s.workspace->openUrl(m_helpPage);
}

} // namespace selvano
