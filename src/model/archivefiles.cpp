/*
 * Turns records into the bytes of the archive kinds and reads them back, with one table of formats
 * steering both directions. Reading goes in two steps: the bytes are first opened just to judge
 * the form of the root, which gives a precise message for a wrong kind, and then the strict
 * readers of archive.h decode the records, whose classes are checked. The version-1 database has
 * its own table and reader, since its root holds several lists. All failures come back as text for
 * the user, and without a localizer that text is the lookup key itself.
 */
#include "model/archivefiles.h"

#include "model/archive.h"
#include "platform/fileio.h"
#include "platform/keyedarchive.h"
#include "platform/localization.h"
#include "platform/reasontexts.h"

#include <QSet>

namespace selvano {

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// The keys are whole English sentences, so a caller without a localizer still gets a readable
// message.
QString loc(const Localizer* localizer, const QString& key)
{
    return localizer ? localizer->text(key) : key;
}

// A reason with the reader's own words below it, in the user's language.
QString withDetail(const Localizer* l, const QString& reason, const QString& detail)
{
    // An empty detail adds nothing, so no empty pair of brackets ends up below the reason.
    return detail.isEmpty() ? reason : reason + QStringLiteral("\n(") + localizedReason(l, detail) + QStringLiteral(")");
}

QString damaged(const Localizer* l, const QString& detail)
{
    return withDetail(l, loc(l, s("The file is damaged or is not a Selvano archive.")), detail);
}

QString kindName(const Localizer* l, ArchiveKind kind)
{
    return loc(l, archiveFormat(kind).nameKey);
}

QString wrongKind(const Localizer* l, ArchiveKind found, ArchiveKind expected)
{
    // Both names go in with one arg() call, which fills the two places in a single pass: a percent
    // sign in the first name is not taken for a place of the second.
    return loc(l, s("The file is an archive of the kind “%1”, not of the kind “%2”."))
        .arg(kindName(l, found), kindName(l, expected));
}

QString notVersionOne(const Localizer* l)
{
    return loc(l, s("The file is not a version-1 database."));
}

// Every record of the list is of the class; the reason for the user otherwise.
std::optional<QString> wrongClassIn(const Localizer* l, const QString& listName, const RecordList& records,
                                    RecordType expected)
{
    // Stops at the first record that does not fit. A null entry counts as a wrong one and is
    // reported as “nil”; an empty list passes.
    for (const RecordPtr& r : records) {
        if (!r || r->type() != expected) {
            return loc(l, s("The list “%1” holds a record of the class “%2” where only “%3” belongs."))
                .arg(listName, r ? r->className() : QStringLiteral("nil"), RecordClass::of(expected).name);
        }
    }
    return std::nullopt;
}

// Judges by the root's keys or class alone and decodes no record, so a kind given here does not
// yet mean that the contents can be read. The order of the tests matters, because “accounts” is a
// key of both a chart and a version-1 database.
std::optional<ArchiveKind> kindOfRoot(const KeyedUnarchiver& u)
{
    const auto root = u.top();
    if (root == 0)
        return std::nullopt;
    if (u.isDictionary(root)) {
        auto entries = u.dictionaryEntries(root);
        if (!entries)
            return std::nullopt;
        QSet<QString> keys;
        for (const auto& entry : *entries)
            keys.insert(entry.first);
        if (keys.contains(QStringLiteral("clients")))
            return ArchiveKind::Database;
        if (keys.contains(QStringLiteral("year")))
            return ArchiveKind::Year;
        // The chart must have “accounts” as its only key. A root with just that key is a Chart;
        // one with “accounts” and “items” fails this comparison and becomes VersionOne in the loop
        // below.
        if (keys == QSet<QString>{QStringLiteral("accounts")})
            return ArchiveKind::Chart;
        for (const VersionOneList& list : versionOneLists())
            if (keys.contains(list.key))
                return ArchiveKind::VersionOne;
        return std::nullopt;
    }
    // A root that is no dictionary is a record itself. Just clients and tabs are stored that way;
    // a year as the bare root gives none, as its kind needs the key “year”.
    const RecordClass* cls = RecordClass::named(u.className(root));
    if (!cls)
        return std::nullopt;
    if (cls->type == RecordType::Client)
        return ArchiveKind::Client;
    if (cls->type == RecordType::Thelist)
        return ArchiveKind::Tab;
    return std::nullopt;
}

} // namespace

const ArchiveFormat& archiveFormat(ArchiveKind kind)
{
    // The rows must stand in the order of the enum ArchiveKind, because the value of the kind is
    // the index: Year is 2 and picks the third row. A new kind needs its row at the same place.
    // The table is static, so the references handed out stay valid.
    static const ArchiveFormat formats[] = {
        {ArchiveKind::Client, QStringLiteral("kxdbc"), QString(), RecordType::Client, false, QStringLiteral("Client")},
        {ArchiveKind::Database, QStringLiteral("kxdb4"), QStringLiteral("clients"), RecordType::Client, true,
         QStringLiteral("Database")},
        {ArchiveKind::Year, QStringLiteral("kxdby"), QStringLiteral("year"), RecordType::Year, false, QStringLiteral("Year")},
        {ArchiveKind::Tab, QStringLiteral("kxdbt"), QString(), RecordType::Thelist, false, QStringLiteral("Tab")},
        {ArchiveKind::Chart, QStringLiteral("kmdb"), QStringLiteral("accounts"), RecordType::Account, true,
         QStringLiteral("Chart of Accounts")},
        {ArchiveKind::VersionOne, QStringLiteral("mdb"), QString(), RecordType::Client, false,
         QStringLiteral("Version-1 Database")},
    };
    return formats[int(kind)];
}

const std::vector<VersionOneList>& versionOneLists()
{
    // The order of the rows is the order of the lists readVersionOneDatabase() returns. The key in
    // the file and the name in the client can differ: “years” becomes “theYears”.
    static const std::vector<VersionOneList> lists = {
        {QStringLiteral("years"), RecordType::Year, QStringLiteral("theYears")},
        {QStringLiteral("groups"), RecordType::Group, QStringLiteral("groups")},
        {QStringLiteral("accounts"), RecordType::Account, QStringLiteral("accounts")},
        {QStringLiteral("items"), RecordType::Item, QStringLiteral("items")},
        {QStringLiteral("cashbooks"), RecordType::Cashbook, QStringLiteral("cashbooks")},
        {QStringLiteral("allowances"), RecordType::Allowance, QStringLiteral("allowances")},
        {QStringLiteral("inventorys"), RecordType::InventoryItem, QStringLiteral("inventorys")},
    };
    return lists;
}

QByteArray archiveBytes(ArchiveKind kind, const RecordList& records)
{
    const ArchiveFormat& f = archiveFormat(kind);
    Q_ASSERT(kind != ArchiveKind::VersionOne);
    // The list kinds take any number of records. The others need exactly one, which the assert
    // checks in debug builds; without asserts an empty list gives empty bytes.
    if (f.isList)
        return archiveRecordList(f.rootKey, records);
    Q_ASSERT(records.size() == 1);
    return records.isEmpty() ? QByteArray() : archiveBytes(kind, *records.front());
}

QByteArray archiveBytes(ArchiveKind kind, const Record& record)
{
    const ArchiveFormat& f = archiveFormat(kind);
    Q_ASSERT(kind != ArchiveKind::VersionOne && !f.isList);
    // A client or tab is the root itself; a year has the root key “year” and is wrapped in a
    // dictionary.
    if (f.rootKey.isEmpty())
        return archiveRecord(record);
    return archiveRecordUnderKey(f.rootKey, record);
}

std::optional<ArchiveKind> archiveKindOf(const QByteArray& bytes)
{
    KeyedUnarchiver u;
    if (bytes.isEmpty() || !u.open(bytes))
        return std::nullopt;
    return kindOfRoot(u);
}

// Checks from the outside in: empty bytes, an archive that does not open, a root of another kind,
// records that do not decode, then records of the wrong class. The first check that fails decides
// the message.
Result<RecordList> readArchive(const QByteArray& bytes, ArchiveKind kind, const Localizer* l)
{
    using R = Result<RecordList>;
    Q_ASSERT(kind != ArchiveKind::VersionOne);
    const ArchiveFormat& f = archiveFormat(kind);
    if (bytes.isEmpty())
        return R::failure(loc(l, s("The file is empty.")));
    {
        KeyedUnarchiver u;
        if (const Status st = u.open(bytes); !st)
            return R::failure(damaged(l, st.error));
        // Only a root recognised as another kind ends here. One that fits no kind goes on to the
        // reader below, whose own error then says what is wrong and is put under the general
        // message.
        if (const auto found = kindOfRoot(u); found && *found != kind)
            return R::failure(wrongKind(l, *found, kind));
    }
    const QString notThisKind = loc(l, s("The file is not an archive of the kind “%1”.")).arg(kindName(l, kind));
    if (f.isList) {
        auto list = unarchiveRecordList(bytes, f.rootKey);
        if (!list)
            return R::failure(withDetail(l, notThisKind, list.error()));
        if (const auto why = wrongClassIn(l, f.rootKey, *list, f.recordType))
            return R::failure(*why);
        return std::move(*list);
    }
    auto record = f.rootKey.isEmpty() ? unarchiveRecord(bytes, f.recordType)
                                      : unarchiveRecordUnderKey(bytes, f.rootKey, f.recordType);
    if (!record)
        return R::failure(withDetail(l, notThisKind, record.error()));
    // For a client, year or tab the list holds exactly one record, so callers may take front()
    // after a success.
    return RecordList{std::move(*record)};
}

Result<VersionOneDatabase> readVersionOneDatabase(const QByteArray& bytes, const Localizer* l)
{
    using R = Result<VersionOneDatabase>;
    if (bytes.isEmpty())
        return R::failure(loc(l, s("The file is empty.")));
    // The keys are collected while the archive is open, so that the loop below can tell a list the
    // file does not have, which is skipped, from one that cannot be decoded, which is an error.
    QSet<QString> present;
    {
        KeyedUnarchiver u;
        if (const Status st = u.open(bytes); !st)
            return R::failure(damaged(l, st.error));
        const auto root = u.top();
        if (root == 0 || !u.isDictionary(root))
            return R::failure(notVersionOne(l));
        // A root holding "accounts" alone reads as a chart of accounts elsewhere; here it is a
        // version-1 database whose only list is its chart. A current database or a year is none.
        if (const auto found = kindOfRoot(u);
            found && *found != ArchiveKind::VersionOne && *found != ArchiveKind::Chart)
            return R::failure(notVersionOne(l) + QStringLiteral("\n") + wrongKind(l, *found, ArchiveKind::VersionOne));
        auto entries = u.dictionaryEntries(root);
        if (!entries)
            return R::failure(damaged(l, entries.error()));
        for (const auto& entry : *entries)
            present.insert(entry.first);
    }
    VersionOneDatabase lists;
    // Goes through the table and not through the root's keys, which fixes the order of the result
    // and passes over keys that are not in the table. One bad list fails the whole read, and the
    // lists decoded before it are dropped.
    for (const VersionOneList& v : versionOneLists()) {
        if (!present.contains(v.key))
            continue;
        auto list = unarchiveRecordList(bytes, v.key);
        if (!list)
            return R::failure(damaged(l, list.error()));
        if (const auto why = wrongClassIn(l, v.key, *list, v.type))
            return R::failure(*why);
        lists.emplace_back(v.clientList, std::move(*list));
    }
    // Counts lists, not records: a root with an empty “items” list gets past this, while one with
    // none of the known keys fails.
    if (lists.empty())
        return R::failure(notVersionOne(l));
    return lists;
}

Result<QByteArray> readArchiveFile(const QString& path, const Localizer* l)
{
    auto bytes = readWholeFile(path);
    if (!bytes)
        return Result<QByteArray>::failure(withDetail(l, loc(l, s("The file cannot be read.")), bytes.error()));
    return bytes;
}

} // namespace selvano
