#pragma once
// Records in the keyed-archive form: one archived object per record, named by
// its class, holding its dictionary under "properties" and each list it has
// under the list's name. Reading is strict where data would be lost: a file
// that is not such an archive, is cut short, refers outside itself or names an
// unknown record class gives an error and no half-built tree.
#include "model/record.h"
#include "platform/fileio.h"
#include "platform/keyedarchive.h"
#include "platform/result.h"

#include <QByteArray>

#include <functional>
#include <optional>

namespace selvano {

// One root value of an archive: a record, a list of records or nothing.
struct ArchiveNode {
    RecordPtr record;
    RecordListPtr list;
};

KeyedArchiver::Uid encodeRecord(KeyedArchiver& archiver, const Record& record);
Result<RecordPtr> decodeRecord(const KeyedUnarchiver& unarchiver, KeyedUnarchiver::Uid uid, int depth = 0);

// An archive whose root is one record (a client ".kxdbc", a tab ".kxdbt").
QByteArray archiveRecord(const Record& record);
// Reads an archive whose root is one record; when `expected` is given, the root must be of that class.
Result<RecordPtr> unarchiveRecord(const QByteArray& bytes, std::optional<RecordType> expected = std::nullopt);

// An archive whose root is a dictionary with one key holding a list of records
// (the database {"clients": [...]}, a chart {"accounts": [...]}).
// `expectedSize`: about how large the archive will be (the last one of the same list), or 0.
QByteArray archiveRecordList(const QString& key, const RecordList& records, qsizetype expectedSize = 0);
// The same archive written atomically to the file at path, without holding it in memory:
// the file's pages go to the system's file cache as they are written (the database).
// `mayReplace` as for writeFileAtomically (platform/fileio.h). `digest`, when given, gets the
// digest of the bytes written (platform/filedigest.h), read back before the file is renamed;
// `stamp` the stamp of the file written (as writeFileAtomically gives it).
Status writeRecordListFile(const QString& path, const QString& key, const RecordList& records,
                           const std::function<Status()>& mayReplace = {}, quint64* digest = nullptr,
                           std::optional<FileStamp>* stamp = nullptr);
Result<RecordList> unarchiveRecordList(const QByteArray& bytes, const QString& key);
// unarchiveRecordList() of the file at `path` (the database), read through a map of the file
// whose pages go back to the system as the records are read: the file's bytes never sit in
// memory as a whole. A file shortened or changed while it is read gives an error (a change is
// caught when it shortens the file; the caller compares the file's stamp for the others).
// `size`, when given, gets the file's size.
Result<RecordList> readRecordListFile(const QString& path, const QString& key, qint64* size = nullptr);

// An archive whose root is a dictionary with one key holding one record (a year {"year": ...}).
QByteArray archiveRecordUnderKey(const QString& key, const Record& record);
Result<RecordPtr> unarchiveRecordUnderKey(const QByteArray& bytes, const QString& key, RecordType expected);

// A copy made by archiving the record and reading it back: every key and list, deep.
RecordPtr deepCopy(const Record& record);

} // namespace selvano
