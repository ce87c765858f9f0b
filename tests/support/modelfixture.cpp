/*
 * Stores a client list as the support folder's database file and reads it back through the model's
 * archive functions. Writing and both ways of reading use the same key, so they must change
 * together.
 */
#include "modelfixture.h"

#include "model/archive.h"
#include "support/testsupport.h"

#include <QDir>

namespace testsupport {

namespace {
const QString kClients = QStringLiteral("clients");
}

QString databasePath(const selvano::Paths& paths)
{
    return QDir(paths.supportFolder()).filePath(QStringLiteral("brevalo.kxdb4"));
}

bool writeDatabase(const selvano::Paths& paths, const selvano::RecordList& clients)
{
    return writeFile(databasePath(paths), selvano::archiveRecordList(kClients, clients));
}

selvano::Result<selvano::RecordList> readDatabase(const selvano::Paths& paths)
{
    return selvano::unarchiveRecordList(readFile(databasePath(paths)), kClients);
}

QStringList companiesIn(const QString& path)
{
    auto clients = selvano::readRecordListFile(path, kClients);
    // The error becomes the list's single element, so a test comparing company names shows the
    // reason, not just an empty list.
    if (!clients.ok())
        return {QStringLiteral("unreadable: ") + clients.error()};
    QStringList names;
    for (const selvano::RecordPtr& c : *clients)
        names << c->text(QStringLiteral("company"));
    return names;
}

} // namespace testsupport
