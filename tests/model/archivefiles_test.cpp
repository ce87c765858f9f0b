// The five archive formats and the version-1 database: each is recognised by
// the form of its root, read whole by its own reader, and refused by every
// other reader with a reason that names both kinds; only a chart's root, which
// may also be a version-1 database holding nothing but its chart, is read by
// the migration's reader too.
#include "model/archivefiles.h"
#include "platform/localization.h"

#include "archivefixture.h"

using namespace selvano;
using namespace archivefixture;

namespace {

struct Sample {
    ArchiveKind kind;
    QByteArray bytes;
    qsizetype records;
};

std::vector<Sample> samples()
{
    return {
        {ArchiveKind::Client, archiveBytes(ArchiveKind::Client, *fullClient("Alpha")), 1},
        {ArchiveKind::Database, archiveBytes(ArchiveKind::Database, RecordList{fullClient("A"), fullClient("B")}), 2},
        {ArchiveKind::Year, archiveBytes(ArchiveKind::Year, *year("2015")), 1},
        {ArchiveKind::Tab, archiveBytes(ArchiveKind::Tab, *tab("Mai", "2015", 4)), 1},
        {ArchiveKind::Chart, archiveBytes(ArchiveKind::Chart, accounts({{"1000", "Kasse"}, {"1200", "Bank"}, {"4930", "Bürobedarf"}})), 3},
        {ArchiveKind::VersionOne, versionOneDatabase(oldLists()), 7},
    };
}

} // namespace

TEST(ArchiveFiles, EachKindIsRecognisedAndReadOnlyByItsOwnReader)
{
    const auto all = samples();
    for (const Sample& file : all) {
        const QString name = archiveFormat(file.kind).nameKey;
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(archiveKindOf(file.bytes), file.kind);
        for (const Sample& reader : all) {
            const QString readerName = archiveFormat(reader.kind).nameKey;
            if (reader.kind == ArchiveKind::VersionOne) {
                auto lists = readVersionOneDatabase(file.bytes);
                if (file.kind == ArchiveKind::VersionOne) {
                    ASSERT_TRUE(lists) << lists.error().toStdString();
                    EXPECT_EQ(qsizetype(lists->size()), file.records);
                } else if (file.kind == ArchiveKind::Chart) {
                    // A root holding "accounts" alone: to the migration, a version-1 database of that one list.
                    ASSERT_TRUE(lists) << lists.error().toStdString();
                    ASSERT_EQ(lists->size(), 1u);
                    EXPECT_EQ(lists->front().first, q("accounts"));
                    EXPECT_EQ(lists->front().second.size(), file.records);
                } else {
                    ASSERT_FALSE(lists) << "read as a version-1 database";
                    EXPECT_TRUE(lists.error().startsWith(q("The file is not a version-1 database."))) << lists.error().toStdString();
                }
                continue;
            }
            auto records = readArchive(file.bytes, reader.kind);
            if (file.kind == reader.kind) {
                ASSERT_TRUE(records) << records.error().toStdString();
                ASSERT_EQ(records->size(), file.records);
                EXPECT_EQ(archiveBytes(reader.kind, *records), file.bytes); // read whole, nothing lost
                for (const RecordPtr& r : *records)
                    EXPECT_EQ(r->type(), archiveFormat(reader.kind).recordType);
            } else {
                ASSERT_FALSE(records) << "read by the reader of " << readerName.toStdString();
                EXPECT_EQ(records.error(), q("The file is an archive of the kind “%1”, not of the kind “%2”.").arg(name, readerName));
            }
        }
    }
}

TEST(ArchiveFiles, RootsOfNoKnownKindAreRefusedWithTheReadersReason)
{
    // A record of another class at the root, a dictionary with a key no kind has, a year under the chart's key.
    const QByteArray itemRoot = archiveRecord(*entry("Toner", 1.0f, "Mai", "2015"));
    const QByteArray otherKey = archiveRecordList(q("entries"), {entry("Toner", 1.0f, "Mai", "2015")});
    const QByteArray yearsAsChart = archiveRecordList(q("accounts"), {year("2015")});
    EXPECT_FALSE(archiveKindOf(itemRoot));
    EXPECT_FALSE(archiveKindOf(otherKey));
    EXPECT_FALSE(archiveKindOf(QByteArray("plain text")));
    for (ArchiveKind kind : {ArchiveKind::Client, ArchiveKind::Tab, ArchiveKind::Year, ArchiveKind::Database}) {
        for (const QByteArray& bytes : {itemRoot, otherKey}) {
            auto r = readArchive(bytes, kind);
            ASSERT_FALSE(r);
            EXPECT_TRUE(r.error().startsWith(q("The file is not an archive of the kind “%1”.").arg(archiveFormat(kind).nameKey)))
                << r.error().toStdString();
        }
    }
    auto chart = readArchive(yearsAsChart, ArchiveKind::Chart);
    ASSERT_FALSE(chart);
    EXPECT_EQ(chart.error(), q("The list “accounts” holds a record of the class “Year” where only “Account” belongs."));
    // The version-1 lists are checked one by one as well.
    auto lists = oldLists();
    lists[5].second.append(Record::create(RecordType::Item)); // "allowances"
    auto v1 = readVersionOneDatabase(versionOneDatabase(lists));
    ASSERT_FALSE(v1);
    EXPECT_EQ(v1.error(), q("The list “allowances” holds a record of the class “Item” where only “Allowance” belongs."));
    // A dictionary holding none of the seven lists is no version-1 database.
    auto none = readVersionOneDatabase(otherKey);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), q("The file is not a version-1 database."));
}

TEST(ArchiveFiles, ReasonsAreInTheUsersLanguage)
{
    Localizer german(Localizer::Language::German);
    if (!german.hasTranslations())
        GTEST_SKIP() << "no translations";
    auto r = readArchive(archiveBytes(ArchiveKind::Year, *year("2015")), ArchiveKind::Tab, &german);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), q("Die Datei ist ein Archiv der Art „Jahr“, nicht der Art „Abrechnung“."));
    EXPECT_EQ(readArchive(QByteArray(), ArchiveKind::Client, &german).error(), q("Die Datei ist leer."));
    // A broken file: the reader's own words below the reason are in German too.
    QByteArray broken = archiveBytes(ArchiveKind::Year, *year("2015"));
    broken.chop(8); // the trailer's end
    const auto damaged = readArchive(broken, ArchiveKind::Year, &german);
    ASSERT_FALSE(damaged);
    EXPECT_TRUE(damaged.error().startsWith(q("Die Datei ist beschädigt"))) << damaged.error().toStdString();
    for (const char* english : {"Not a readable archive", "Broken property list", "bad trailer"})
        EXPECT_FALSE(damaged.error().contains(q(english))) << damaged.error().toStdString();
    EXPECT_TRUE(damaged.error().contains(q("Kein lesbares Archiv"))) << damaged.error().toStdString();
}
