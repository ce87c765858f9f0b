#pragma once
// Bringing the books of the old single-company version into a new client. Its
// database (a keyed archive whose root dictionary holds up to seven lists:
// "years", "groups", "accounts", "items", "cashbooks", "allowances",
// "inventorys") is looked for at a fixed place or picked by hand, read and
// checked whole, and becomes one new client appended to the client list with
// those lists. Nothing is saved here; the next save writes the new client. A
// file that cannot be read, or is no version-1 database, adds no client and
// says why.
#include "model/sharedcontrollers.h"
#include "platform/services.h"
#include "platform/value.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace selvano {

class Migration : public QObject {
    Q_OBJECT
public:
    Migration(const Services& services, const SharedControllers& controllers, QObject* parent = nullptr);

    // The window the open panel of the migration by hand belongs to.
    void setWindow(QWidget* window) { m_window = window; }
    // The migration help page (the German web site's "/migration/").
    void setHelpPage(const QUrl& page) { m_helpPage = page; }
    const QUrl& helpPage() const { return m_helpPage; }

    // Where a menu item's tag looks for the old database; empty for a tag without a place.
    QString pathForTag(int tag) const;
    // The four company values of a migrated client, by route.
    static Dict automaticCompanyValues();
    static Dict manualCompanyValues();

    // The menu items: a note to read the help first, then the database found at
    // the tag's place migrated automatically or one picked by hand.
    void migrateWithTag(int tag);
    // An open panel for a "kxdb" or "mdb" file, as a sheet; OK migrates it.
    void doTheManualMigration();
    // Migrates the file into a new client with the company values; false (after
    // telling the user) when the file is no readable version-1 database.
    bool migrateWithPath(const QString& path, const Dict& companyValues);
    // Opens the help page in the browser.
    void openMigrationHelp();

private:
    QString loc(const QString& key) const;

    Services m_s;
    SharedControllers m_ctl;
    QPointer<QWidget> m_window;
    QUrl m_helpPage;
};

} // namespace selvano
