// The search over every entry on only the two lists it is given: the client's
// years to gather from and a scratch list of its own for the results.
#include "model/recordviews.h"
#include "reports/entrysearch.h"

#include <gtest/gtest.h>

#include "support/servicesfixture.h"

using namespace selvano;

TEST(EntrySearchAlone, GathersFiltersAndEmptiesItsScratchList)
{
    testsupport::TestServices t;
    const auto entry = [](const char* title, double date) {
        const RecordPtr e = Record::create(RecordType::Item);
        ItemEdit(*e).setTitle(QString::fromUtf8(title));
        ItemEdit(*e).setDate(Value::date(Date{date}));
        return e;
    };
    const RecordPtr year = Record::create(RecordType::Year);
    const RecordPtr tab = Record::create(RecordType::Thelist);
    tab->mutableRecords(ThelistKeys::entries()) = {entry("Miete Büro", 2000.0), entry("Honorar", 1000.0)};
    year->mutableRecords(YearKeys::tabs()) = {tab};
    ArrayController years{RecordType::Year};
    years.setContent(std::make_shared<RecordList>(RecordList{year}));
    ArrayController scratch{RecordType::Item};
    scratch.setContent(std::make_shared<RecordList>());
    EntrySearch search(t.services, &years, &scratch);

    search.openSearchSheet();
    EXPECT_TRUE(search.searchState().visible);
    ASSERT_EQ(scratch.arrangedCount(), 2);
    EXPECT_FALSE(scratch.hasSelection());

    search.setSearchText(QStringLiteral("miete"));
    ASSERT_EQ(scratch.arrangedCount(), 1);
    EXPECT_EQ(ItemView(*scratch.arrangedObjectAt(0)).title(), QStringLiteral("Miete Büro"));

    // Closing empties the list and the text, also what the filter hid.
    search.closeSearchSheet();
    EXPECT_FALSE(search.searchState().visible);
    EXPECT_TRUE(search.searchState().searchText.isEmpty());
    EXPECT_TRUE(scratch.content()->isEmpty());
    EXPECT_FALSE(scratch.hasFilterPredicate());
    // The gathered entries are references: the tab keeps its own.
    EXPECT_EQ(ThelistView(*tab).entries().size(), 2);
}
