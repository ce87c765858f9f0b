#pragma once
// The archive files a user exports and imports: one client (".kxdbc"), the
// whole database (".kxdb4"), one year (".kxdby"), one tab (".kxdbt") and a
// chart of accounts (".kmdb"), and the version-1 database the migration reads.
//
// Reading is all or nothing: the whole file is read and checked (the form of
// its root, the key a dictionary root must hold, the class of every record at
// the top) before anything is handed out, so a caller that changes the tree
// only with what it got back never applies half an import. A damaged file,
// another kind of archive or a list holding a record of another class gives an
// error whose text says why, in the user's language.
#include "model/record.h"
#include "platform/result.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace selvano {

class Localizer;

enum class ArchiveKind { Client, Database, Year, Tab, Chart, VersionOne };

struct ArchiveFormat {
    ArchiveKind kind;
    QString extension; // without the dot
    QString rootKey;   // the one key of a dictionary root; empty when the root is the record itself
    RecordType recordType; // the class of the root record or of every record of the list
    bool isList;       // the root key holds a list of records
    QString nameKey;   // the kind's name for messages (a lookup key): "Year", "Chart of Accounts", ...
};

// The format of a kind. The version-1 database has no single root key: see versionOneLists().
const ArchiveFormat& archiveFormat(ArchiveKind kind);

// One list of a version-1 database: its root key, the record class of its
// elements and the list of the new client it becomes.
struct VersionOneList {
    QString key;
    RecordType type;
    QString clientList;
};
// The seven, in the order they become the new client's lists.
const std::vector<VersionOneList>& versionOneLists();

// The archive of the kind holding the records: the list for the database and a
// chart, the one record for a client, year or tab. Not for the version-1 database.
QByteArray archiveBytes(ArchiveKind kind, const RecordList& records);
// The archive of a client, year or tab.
QByteArray archiveBytes(ArchiveKind kind, const Record& record);

// Which kind of archive the bytes are, by the form of the root alone; none for
// bytes that are no keyed archive or a root none of the kinds has.
std::optional<ArchiveKind> archiveKindOf(const QByteArray& bytes);

// The records of an archive of the kind, checked whole: one record for a
// client, year or tab, the list for the database and a chart. The error is a
// sentence for the user (looked up with the localizer when given).
Result<RecordList> readArchive(const QByteArray& bytes, ArchiveKind kind, const Localizer* localizer = nullptr);

// The lists of a version-1 database that it holds, each checked whole, by the
// name of the client's list each becomes, in the order of versionOneLists(). A
// root that holds none of the seven lists (a current database, say) is not a
// version-1 database; one that holds only "accounts" (which the archive import
// reads as a chart of accounts) is one.
using VersionOneDatabase = std::vector<std::pair<QString, RecordList>>;
Result<VersionOneDatabase> readVersionOneDatabase(const QByteArray& bytes, const Localizer* localizer = nullptr);

// Reads a file and hands its bytes to `read`; an unreadable file is an error as well.
Result<QByteArray> readArchiveFile(const QString& path, const Localizer* localizer = nullptr);

} // namespace selvano
