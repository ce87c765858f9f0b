// The custom report's filter, gathering and totals.
#include "reports/customreport.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "reportsfixture.h"

using namespace selvano;
using namespace reportsfixtures;

namespace {

// Hours default to noon, so a test that only cares about the day can leave the time out. A
// QDateTime built without a zone is in local time, so every date made here shares the same
// reading.
Date at(int y, int m, int d, int h = 12, int min = 0, int s = 0)
{
    return Date::fromDateTime(QDateTime(QDate(y, m, d), QTime(h, min, s)));
}

// Starts from an income entry and overwrites four of its keys. An empty optional stores a null
// value as the date, and texts left out become empty strings, so a case names only the field it is
// about.
RecordPtr entryWith(std::optional<Date> date, const QString& account = {}, const QString& group = {},
                    const QString& comment = {})
{
    RecordPtr e = income(100.0f, 84.03f);
    // A new entry is dated now; one of an older archive may lack its date.
    e->setValue(QStringLiteral("date"), date ? Value::date(*date) : Value());
    e->setValue(QStringLiteral("account"), Value::string(account));
    e->setValue(QStringLiteral("group"), Value::string(group));
    e->setValue(QStringLiteral("comment"), Value::string(comment));
    return e;
}

// Sets the two bounds and leaves the switches at their defaults, so the date alone decides until a
// case changes the filter.
CustomReportFilter period(Date begin, Date end)
{
    CustomReportFilter f;
    f.beginDate = begin;
    f.endDate = end;
    return f;
}

} // namespace

TEST(CustomReportFilterTest, PassesByPeriodAndTheSwitchedOnBeginnings)
{
    // The bounds carry a time of day, so the comparison is tested to the second: 09:30:00 on 1
    // March passes and 09:29:59 on the same day does not.
    const Date begin = at(2015, 3, 1, 9, 30);
    const Date end = at(2015, 3, 31, 18, 0);
    // An empty "set" leaves the plain period filter as it is. "what" is printed when the row
    // fails, since all rows share one assertion.
    struct Case {
        const char* what;
        std::function<void(CustomReportFilter&)> set;
        RecordPtr entry;
        bool passes;
    };
    // The text cases date their entry 5 March, inside the period, so only the text can decide
    // them. The one dated 1 April turns this round: its account matches, and the date alone must
    // reject it.
    const Case cases[] = {
        {"a date equal to the begin passes", {}, entryWith(begin), true},
        {"a date equal to the end passes", {}, entryWith(end), true},
        {"a second before the begin does not", {}, entryWith(Date{begin.seconds - 1}), false},
        {"a second after the end does not", {}, entryWith(Date{end.seconds + 1}), false},
        {"an entry without a date does not", {}, entryWith(std::nullopt), false},
        {"account: accents and case do not count",
         [](CustomReportFilter& f) { f.filterAccount = true; f.selectedAccount = QStringLiteral("buro"); },
         entryWith(at(2015, 3, 5), QStringLiteral("Bürobedarf")), true},
        {"account: upper case filter, lower case title",
         [](CustomReportFilter& f) { f.filterAccount = true; f.selectedAccount = QStringLiteral("BÜRO"); },
         entryWith(at(2015, 3, 5), QStringLiteral("bürobedarf")), true},
        {"account: the sharp s as ss",
         [](CustomReportFilter& f) { f.filterAccount = true; f.selectedAccount = QStringLiteral("Strasse"); },
         entryWith(at(2015, 3, 5), QStringLiteral("Straßenbahn")), true},
        {"account: a title that begins otherwise",
         [](CustomReportFilter& f) { f.filterAccount = true; f.selectedAccount = QStringLiteral("buro"); },
         entryWith(at(2015, 3, 5), QStringLiteral("Porto")), false},
        {"category begins with the text",
         [](CustomReportFilter& f) { f.filterCategory = true; f.selectedCategory = QStringLiteral("rei"); },
         entryWith(at(2015, 3, 5), {}, QStringLiteral("Reisen")), true},
        {"category compared with the category, not the account",
         [](CustomReportFilter& f) { f.filterCategory = true; f.selectedCategory = QStringLiteral("Reisen"); },
         entryWith(at(2015, 3, 5), QStringLiteral("Reisen"), QStringLiteral("Büro")), false},
        {"comment at its beginning passes",
         [](CustomReportFilter& f) { f.filterCustom = true; f.searchString = QStringLiteral("Reise"); },
         entryWith(at(2015, 3, 5), {}, {}, QStringLiteral("Reisekosten Mai")), true},
        {"comment further in does not",
         [](CustomReportFilter& f) { f.filterCustom = true; f.searchString = QStringLiteral("Reise"); },
         entryWith(at(2015, 3, 5), {}, {}, QStringLiteral("Mai Reisekosten")), false},
        {"a switch turned off drops its condition though its text stays",
         [](CustomReportFilter& f) { f.filterCustom = false; f.searchString = QStringLiteral("Reise"); },
         entryWith(at(2015, 3, 5), {}, {}, QStringLiteral("Mai Reisekosten")), true},
        {"every switched-on condition must hold",
         [](CustomReportFilter& f) {
             // The account condition holds, because "Bürobedarf" begins with "Büro", while the
             // comment "Mai" does not begin with "Reise". Joining the conditions with "or" would
             // let this entry through.
             f.filterAccount = true;
             f.selectedAccount = QStringLiteral("Büro");
             f.filterCustom = true;
             f.searchString = QStringLiteral("Reise");
         },
         entryWith(at(2015, 3, 5), QStringLiteral("Bürobedarf"), {}, QStringLiteral("Mai")), false},
        {"the period holds with a matching text too",
         [](CustomReportFilter& f) { f.filterAccount = true; f.selectedAccount = QStringLiteral("Büro"); },
         entryWith(at(2015, 4, 1), QStringLiteral("Bürobedarf")), false},
        {"a switched-on filter without text lets every entry through",
         [](CustomReportFilter& f) { f.filterAccount = true; },
         entryWith(at(2015, 3, 5), QStringLiteral("Porto")), true},
    };
    for (const Case& c : cases) {
        // A fresh filter for each row keeps a switch set by one case from reaching the next.
        CustomReportFilter f = period(begin, end);
        if (c.set)
            c.set(f);
        EXPECT_EQ(customReportPredicate(f)(*c.entry), c.passes) << c.what;
    }
}

// The end lies in 2030, long after the entry of 2015, so nothing but the unset begin can turn the
// entry away.
TEST(CustomReportFilterTest, WithoutABeginNoEntryPasses)
{
    CustomReportFilter f;
    f.endDate = at(2030, 1, 1);
    EXPECT_FALSE(customReportPredicate(f)(*entryWith(at(2015, 3, 5))));
}

TEST(CustomReportFilterTest, FoldsCaseAndMarksOnly)
{
    EXPECT_EQ(foldedForComparison(QStringLiteral("Bürobedarf")), QStringLiteral("burobedarf"));
    // The accents go and the letters become lower case, but the space between the words stays.
    EXPECT_EQ(foldedForComparison(QStringLiteral("ÉCOLE Ñ")), QStringLiteral("ecole n"));
    // Decomposed input (u + combining diaeresis) folds as the composed one.
    EXPECT_EQ(foldedForComparison(QStringLiteral("Bu\u0308ro")), QStringLiteral("buro"));
    // An empty beginning matches any text, the same outcome as the filter row above whose switch
    // is on without a text.
    EXPECT_TRUE(beginsWithFolded(QStringLiteral("Bürobedarf"), QString()));
    // The text is shorter than the beginning asked for: "bu" cannot begin with "buro", though the
    // reverse holds.
    EXPECT_FALSE(beginsWithFolded(QStringLiteral("Bü"), QStringLiteral("Büro")));
}

TEST(CustomReportGatheringTest, EveryEntryOfEveryYearOnceYearsInOrderTabsStoredEachByDate)
{
    // The title serves as a label, so the order of the result can be read as a list of names.
    const auto dated = [](const char* name, Date d) {
        RecordPtr e = entryWith(d);
        e->setValue(QStringLiteral("title"), Value::string(QString::fromLatin1(name)));
        return e;
    };
    // Wraps the tabs in a year record under "thelists", the key the gathering has to descend
    // through before it reaches each tab's "items".
    const auto year = [](const RecordList& tabs) {
        RecordPtr y = Record::create(RecordType::Year);
        y->mutableRecords(QStringLiteral("thelists")) = tabs;
        return y;
    };
    // Years, tabs and entries are all out of date order on purpose: 2016 stands before 2014, Q2
    // before Q1, and the later entry first in its tab. The empty year in between must add nothing
    // and must not end the walk.
    const RecordList years = {
        year({tab(QStringLiteral("Q2"), {dated("2016 Q2 b", at(2016, 5, 2)), dated("2016 Q2 a", at(2016, 4, 1))}),
              tab(QStringLiteral("Q1"), {dated("2016 Q1", at(2016, 1, 9))})}),
        year({}),
        year({tab(QStringLiteral("Jan"), {dated("2014 late", at(2014, 1, 20)), dated("2014 early", at(2014, 1, 3))})}),
    };
    const RecordList all = gatherCustomReportEntries(years);
    QStringList titles;
    for (const RecordPtr& e : all)
        titles << e->text(QStringLiteral("title"));
    // Only the entries within one tab are sorted. "2016 Q1" of January stays behind the May entry
    // because its tab is stored second, and 2014 stays behind 2016, so a sort over the whole list
    // would break this.
    EXPECT_EQ(titles, (QStringList{"2016 Q2 a", "2016 Q2 b", "2016 Q1", "2014 early", "2014 late"}));
    // The model's own records.
    EXPECT_EQ(all.first().get(), years[0]->records(QStringLiteral("thelists"))[0]->records(QStringLiteral("items"))[1].get());
    // The earliest date of all, not the first gathered.
    ASSERT_TRUE(earliestEntryDate(all));
    // The first gathered entry is of 1 April 2016, while the earliest is the fourth, of 3 January
    // 2014.
    EXPECT_EQ(*earliestEntryDate(all), at(2014, 1, 3));
    // An empty list and a list whose only entry lacks a date both give no date, so a caller must
    // test the result before using it.
    EXPECT_FALSE(earliestEntryDate({}));
    EXPECT_FALSE(earliestEntryDate({entryWith(std::nullopt)}));
}

TEST(CustomReportTotalsTest, SumsEachKeyInSinglePrecisionInListOrder)
{
    // The third argument marks an entry as open: the expense and the small income count towards
    // the open totals, the income of 1190 does not.
    RecordList entries = {income(1190.0f, 1000.0f), expense(-119.0f, -100.0f, true), income(0.1f, 0.1f, true)};
    // An entry of an older archive without the amount keys adds nothing.
    entries.append(Record::create(RecordType::Item));
    const CustomReportResult r = customReportResult(entries);
    // The entry without amounts still counts, so the count is 4 although only three entries add to
    // the sums.
    EXPECT_EQ(r.count(), 4);
    const CustomReportTotals& t = r.totals;
    EXPECT_EQ(t.incomeGross, 1190.0f + 0.1f);
    EXPECT_EQ(t.incomeNet, 1000.0f + 0.1f);
    EXPECT_EQ(t.expenseGross, -119.0f);
    EXPECT_EQ(t.expenseNet, -100.0f);
    // The comparison is exact, so the expected value is added in list order, as the brackets show.
    // Float addition is not associative, and another grouping could differ in the last digit.
    EXPECT_EQ(t.gross, (1190.0f + -119.0f) + 0.1f);
    EXPECT_EQ(t.net, (1000.0f + -100.0f) + 0.1f);
    EXPECT_EQ(t.openGross, -119.0f + 0.1f);
    EXPECT_EQ(t.openNet, -100.0f + 0.1f);

    // Single precision, summed in order: a hundred thousand cents.
    RecordList cents;
    for (int i = 0; i < 100000; ++i)
        cents.append(income(0.01f, 0.01f));
    // 0.01 has no exact float form and each addition rounds, so the expected value comes from the
    // same loop instead of being written as 1000. Summing in double or in another order could give
    // a different result.
    float expected = 0.0f;
    for (int i = 0; i < 100000; ++i)
        expected += 0.01f;
    EXPECT_EQ(customReportTotals(cents).incomeGross, expected);
}
