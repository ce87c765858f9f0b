// The database file and the archive files of a client, year, tab and chart:
// read as the start and the archive import read them.
#include "fuzzing.h"

#include "model/archive.h"
#include "model/archivefiles.h"

using namespace selvano;

SELVANO_FUZZ_TARGET(database)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString clients = QStringLiteral("clients");
    const Result<RecordList> read = unarchiveRecordList(bytes, clients);
    if (read) {
        // A tree read is written, and written again unchanged after a second read.
        const QByteArray written = archiveRecordList(clients, *read);
        const Result<RecordList> again = unarchiveRecordList(written, clients);
        fuzz::check(again.ok(), "a database written by us reads back");
        fuzz::check(archiveRecordList(clients, *again) == written, "a database read back writes the same bytes");
    }
    if (const std::optional<ArchiveKind> kind = archiveKindOf(bytes)) {
        if (*kind == ArchiveKind::VersionOne)
            (void)readVersionOneDatabase(bytes);
        else
            (void)readArchive(bytes, *kind);
    }
    return 0;
}
