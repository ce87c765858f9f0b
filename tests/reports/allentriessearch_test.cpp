// The search over every entry: the gathering into the scratch list, the search
// text, the detail sheet and the attached file, and the window's table.
#include "reports/allentriessearch.h"
#include "reports/journalcontroller.h"
#include "reports/searchwindow.h"
#include "reports/uebersicht.h"
#include "reports/uebersichtwindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "reportsfixture.h"

using namespace selvano;
using namespace reportsfixtures;

namespace {

// Noon keeps the entry well away from both ends of its day, so a small shift of the clock couldn't
// move it to a neighbouring date.
RecordPtr dated(int year, int month, int day, const QString& title)
{
    RecordPtr e = income(10.0f, 10.0f);
    e->setValue(QStringLiteral("date"), Value::date(Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(12, 0)))));
    e->setValue(QStringLiteral("title"), Value::string(title));
    return e;
}

RecordPtr yearRecord(const QString& name, const RecordList& tabs)
{
    RecordPtr y = Record::create(RecordType::Year);
    y->setValue(QStringLiteral("dateValue"), Value::string(name));
    y->mutableRecords(QStringLiteral("thelists")) = tabs;
    return y;
}

QStringList titles(const RecordList& entries)
{
    QStringList out;
    for (const RecordPtr& e : entries)
        out << e->text(QStringLiteral("title"));
    return out;
}

// A client with the years 2016, 2015 and 2014 (arranged so), each year's tabs
// holding entries out of date order; 2013 has no tabs, a tab of 2015 no entries.
class SearchTest : public JournalTest {
protected:
    SearchTest()
    {
        RecordList years = {
            yearRecord(QStringLiteral("2016"),
                       {tab(QStringLiteral("Januar"), {dated(2016, 1, 20, QStringLiteral("Kaffee Büro")),
                                                      dated(2016, 1, 3, QStringLiteral("Miete"))})}),
            yearRecord(QStringLiteral("2015"),
                       {tab(QStringLiteral("Leer"), {}),
                        tab(QStringLiteral("Mai"), {dated(2015, 5, 9, QStringLiteral("Strom")),
                                                   dated(2015, 5, 2, QStringLiteral("Papier"))}),
                        tab(QStringLiteral("April"), {dated(2015, 4, 30, QStringLiteral("Porto"))})}),
            yearRecord(QStringLiteral("2014"),
                       {tab(QStringLiteral("Dezember"), {dated(2014, 12, 1, QStringLiteral("Buerobedarf"))})}),
            yearRecord(QStringLiteral("2013"), {}),
        };
        // The years are replaced first and refreshLists is called after it; tests that alter
        // theYears do the same before they open the search.
        client->mutableRecords(QStringLiteral("theYears")) = years;
        refreshLists();
    }
    ArrayController* scratch() const { return ctl.tempItemsController; }
    // Filter and order both show in this list; content() holds the gathered entries regardless of
    // the filter.
    QStringList shown() const { return titles(scratch()->arrangedObjects()); }
};

// The dates behind these titles run 1 December 2014, 30 April, 2 May and 9 May 2015, 3 January and
// 20 January 2016: across tabs and years, oldest first.
const QStringList kAllByDate = {QStringLiteral("Buerobedarf"), QStringLiteral("Porto"), QStringLiteral("Papier"),
                                QStringLiteral("Strom"),       QStringLiteral("Miete"), QStringLiteral("Kaffee Büro")};

} // namespace

TEST_F(SearchTest, OpeningGathersEveryEntryOnceInDateOrderWithNothingSelected)
{
    ASSERT_EQ(ctl.yearController->arrangedCount(), 4);
    QSignalSpy arranged(scratch(), &ArrayController::arrangedObjectsChanged);
    controller->search().openSearchSheet();

    EXPECT_EQ(shown(), kAllByDate);
    // Two entries from 2016, three from 2015 and one from 2014; the empty tab and the year without
    // tabs add nothing.
    EXPECT_EQ(scratch()->content()->size(), 6);
    // Handed over at once, not entry by entry.
    EXPECT_LE(arranged.count(), 3);
    EXPECT_FALSE(scratch()->hasSelection());

    // A reference, so the checks of detailVisible further down see the state after later calls.
    const SearchSheetState& s = controller->search().searchState();
    EXPECT_TRUE(s.visible);
    EXPECT_FALSE(s.tableHidden);
    EXPECT_TRUE(s.indicatorHidden);
    EXPECT_FALSE(s.indicatorRunning);
    // A running count, not a flag: each opening adds one, and a later test reaches 3 after three
    // openings.
    EXPECT_EQ(s.fieldFocused, 1);

    // The entries themselves, not copies.
    const RecordPtr porto = ctl.yearController->arrangedObjects()[1]->records(QStringLiteral("thelists"))[2]
                                ->records(QStringLiteral("items"))[0];
    // Index 1 of the years is 2015, index 2 of its tabs is April and its one entry is Porto, the
    // second oldest of all, hence position 1 in the scratch list.
    EXPECT_EQ(scratch()->arrangedObjectAt(1), porto);

    // Without a selection the sheet stays closed and one beep sounds; with row 2 selected it opens
    // and the count stays at 1.
    controller->search().openDetailSheet();
    EXPECT_EQ(alerts.beeps(), 1);
    EXPECT_FALSE(s.detailVisible);
    scratch()->setSelectionIndex(2);
    controller->search().openDetailSheet();
    EXPECT_TRUE(s.detailVisible);
    EXPECT_EQ(alerts.beeps(), 1);
    controller->search().closeDetailSheet();
    EXPECT_FALSE(s.detailVisible);
}

TEST_F(SearchTest, AClientWithoutYearsGivesAnEmptyList)
{
    // Clearing and refreshing must come before the opening, since the entries are gathered at that
    // moment.
    client->mutableRecords(QStringLiteral("theYears")).clear();
    refreshLists();
    controller->search().openSearchSheet();
    EXPECT_EQ(scratch()->arrangedCount(), 0);
    EXPECT_TRUE(controller->search().searchState().visible);
}

TEST_F(SearchTest, SearchTextMatchesAnywhereInTheSearchedFieldsIgnoringCaseAndDiacritics)
{
    controller->search().openSearchSheet();
    // Put "Kaffee" into another field of other entries: each searched field counts.
    const RecordList all = scratch()->arrangedObjects();
    // In date order these are Buerobedarf, Porto, Papier, Strom, Miete and Kaffee Büro. The list
    // is a copy but shares its records with the scratch list, so the changes reach the entries
    // that are gathered again below.
    all[0]->setValue(QStringLiteral("misc1"), Value::string(QStringLiteral("Beleg KAFFEE-3")));
    all[1]->setValue(QStringLiteral("comment"), Value::string(QStringLiteral("mit Kaffeesahne")));
    all[2]->setValue(QStringLiteral("account"), Value::string(QStringLiteral("Bewirtung Kaffee")));
    all[3]->setValue(QStringLiteral("fileTitle"), Value::string(QStringLiteral("Kaffee.pdf"))); // not searched
    all[4]->setValue(QStringLiteral("accountNumber"), Value::string(QStringLiteral("4650")));
    all[5]->setValue(QStringLiteral("number"), Value::string(QStringLiteral("RE-77")));
    controller->search().closeSearchSheet();
    controller->search().openSearchSheet(); // the folded texts are made at the gathering

    // "buro" finds Büro but not Buerobedarf: ü is folded to u, not to ue. "ee b" runs across the
    // space in "Kaffee Büro", so the text is matched as one piece rather than word by word.
    // "kaffee" leaves out Strom, whose fileTitle isn't searched, and blanks alone count as no
    // search.
    struct Case {
        const char* text;
        QStringList expected;
    } cases[] = {
        {"kaffee", {QStringLiteral("Buerobedarf"), QStringLiteral("Porto"), QStringLiteral("Papier"),
                    QStringLiteral("Kaffee Büro")}},
        {"buro", {QStringLiteral("Kaffee Büro")}},
        {"BÜRO", {QStringLiteral("Kaffee Büro")}},
        {"buero", {QStringLiteral("Buerobedarf")}},
        {"4650", {QStringLiteral("Miete")}},
        {"re-77", {QStringLiteral("Kaffee Büro")}},
        {"ee b", {QStringLiteral("Kaffee Büro")}},
        {"kaffee.pdf", {}},
        {"  ", kAllByDate},
        {"", kAllByDate},
    };
    // The cases run on one open search, so each new text has to replace the previous filter
    // instead of narrowing it.
    for (const Case& c : cases) {
        controller->search().setSearchText(QString::fromUtf8(c.text));
        EXPECT_EQ(shown(), c.expected) << c.text;
        EXPECT_EQ(scratch()->content()->size(), 6) << c.text;
    }
}

TEST_F(SearchTest, ClosingWithASearchTextAndOpeningAgainListsEveryEntryOnce)
{
    controller->search().openSearchSheet();
    controller->search().setSearchText(QStringLiteral("miete"));
    ASSERT_EQ(shown(), QStringList{QStringLiteral("Miete")});
    // Closing undoes the filter as well as the list; a leftover predicate for "miete" would hide
    // five of the six entries at the next opening.
    controller->search().closeSearchSheet();
    EXPECT_FALSE(controller->search().searchState().visible);
    EXPECT_TRUE(controller->search().searchState().searchText.isEmpty());
    EXPECT_TRUE(scratch()->content()->isEmpty());
    EXPECT_FALSE(scratch()->hasFilterPredicate());

    controller->search().openSearchSheet();
    EXPECT_EQ(shown(), kAllByDate);

    // Opening again while a text is still there empties the list as well.
    controller->search().setSearchText(QStringLiteral("porto"));
    // Called on a sheet that is already open: the entries must replace the earlier ones, as a
    // second gathering on top would list twelve.
    controller->search().openSearchSheet();
    EXPECT_EQ(shown(), kAllByDate);
    EXPECT_TRUE(controller->search().searchState().searchText.isEmpty());
    EXPECT_EQ(controller->search().searchState().fieldFocused, 3);
}

TEST_F(SearchTest, RevealAndOpenUseTheFirstSelectedEntrysFile)
{
    controller->search().openSearchSheet();
    const RecordList all = scratch()->arrangedObjects();
    // The path is read when the file is asked for, so unlike the search texts it needs no new
    // gathering.
    all[1]->setValue(QStringLiteral("filePath"), Value::string(QStringLiteral("/data/Files/porto.pdf")));
    all[4]->setValue(QStringLiteral("filePath"), Value::string(QStringLiteral("/data/Files/miete.pdf")));

    // Nothing selected: nothing, and no beep.
    controller->search().revealFile();
    controller->search().openFile();
    EXPECT_TRUE(workspace.calls().empty());

    // Given as 4, then 1, yet Porto at 1 is used: first means the lowest position in the list, not
    // the first index passed.
    scratch()->setSelectionIndexes({4, 1});
    controller->search().revealFile();
    controller->search().openFile();
    using Kind = RecordingWorkspace::Call::Kind;
    const std::vector<RecordingWorkspace::Call> expected = {{Kind::Reveal, QStringLiteral("/data/Files/porto.pdf")},
                                                            {Kind::OpenFile, QStringLiteral("/data/Files/porto.pdf")}};
    EXPECT_EQ(workspace.calls(), expected);

    // An entry without a file: nothing either.
    workspace.clear();
    scratch()->setSelectionIndex(2);
    controller->search().revealFile();
    controller->search().openFile();
    EXPECT_TRUE(workspace.calls().empty());
    EXPECT_EQ(alerts.beeps(), 0);
}

TEST_F(SearchTest, WindowSortsInTheViewOnlyAndADoubleClickOrReturnOpensTheDetails)
{
    // Built before the search is opened; the window then shows itself in answer to the controller,
    // with no call of show() here.
    SearchWindow window(controller.get(), scratch(), &localizer, nullptr);
    controller->search().openSearchSheet();
    EXPECT_TRUE(window.isVisible());
    QTableView* table = window.table();
    ASSERT_EQ(table->model()->rowCount(), 6);

    // Ascending gives Buerobedarf, Kaffee Büro, Miete, Papier, Porto, Strom, so row 1 of the view
    // is position 5 of the scratch list. The selection has to be translated between the two
    // orders.
    table->sortByColumn(2, Qt::AscendingOrder); // description
    EXPECT_EQ(table->model()->index(0, 2).data().toString(), QStringLiteral("Buerobedarf"));
    EXPECT_EQ(table->model()->index(1, 2).data().toString(), QStringLiteral("Kaffee Büro"));
    EXPECT_EQ(shown(), kAllByDate); // the scratch list keeps its date order

    // Selecting a sorted row selects that entry in the scratch list.
    table->selectRow(1);
    ASSERT_TRUE(scratch()->selectedObject());
    EXPECT_EQ(scratch()->selectedObject()->text(QStringLiteral("title")), QStringLiteral("Kaffee Büro"));

    emit table->doubleClicked(table->model()->index(1, 2));
    EXPECT_TRUE(controller->search().searchState().detailVisible);
    EXPECT_TRUE(window.detailSheet()->isVisible());
    auto* title = window.detailSheet()->findChild<QLineEdit*>(QStringLiteral("detail_title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("Kaffee Büro"));
    EXPECT_TRUE(title->isReadOnly());
    // Closing the sheet from the window side must reach the controller, or detailVisible would
    // stay true with no sheet on screen.
    window.detailSheet()->reject(); // Escape
    EXPECT_FALSE(controller->search().searchState().detailVisible);

    // Return on the selected row opens them as well; the search window stays.
    window.activateWindow();
    // Key events and focus depend on an active window, and activation arrives asynchronously from
    // the window system, so it is waited for.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Qt reports the main Return key and the keypad's Enter as different codes, so both are tried.
    // The line edit found earlier is still valid here because the detail sheet is reused from one
    // opening to the next.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        table->setFocus();
        QTest::keyClick(table, Qt::Key(key));
        EXPECT_TRUE(controller->search().searchState().detailVisible) << key;
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(title->text(), QStringLiteral("Kaffee Büro"));
        window.detailSheet()->reject();
    }

    // Typing filters the table.
    QTest::keyClicks(window.searchField(), QStringLiteral("miete"));
    EXPECT_EQ(table->model()->rowCount(), 1);
    window.reject(); // Escape closes the search and empties the list
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(scratch()->arrangedCount(), 0);
    EXPECT_TRUE(window.searchField()->text().isEmpty());
}

// Every column but the description shows its heading and its texts whole: a tab
// named "2. Kalendervierteljahr" is not cut to "2. …".
TEST_F(SearchTest, ColumnsShowWholeTabNames)
{
    client->mutableRecords(QStringLiteral("theYears")) = {yearRecord(
        QStringLiteral("2015"), {tab(QStringLiteral("2. Kalendervierteljahr"), {dated(2015, 5, 9, QStringLiteral("Strom"))})})};
    refreshLists();
    SearchWindow window(controller.get(), scratch(), &localizer, nullptr);
    controller->search().openSearchSheet();
    QApplication::processEvents();
    QTableView* table = window.table();
    ASSERT_EQ(table->model()->rowCount(), 1);
    const QFontMetrics metrics(table->font());
    const QHeaderView* header = table->horizontalHeader();
    // Widths are compared with the fonts in use rather than with fixed pixels, so the check
    // doesn't depend on the platform's font. Heading and cell are measured separately because the
    // header can have a font of its own.
    for (int c = 0; c < header->count(); ++c) {
        if (c == 2)
            continue; // the description keeps its width
        const QString text = table->model()->index(0, c).data().toString();
        const QString heading = table->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_GE(header->sectionSize(c), metrics.horizontalAdvance(text)) << text.toStdString();
        EXPECT_GE(header->sectionSize(c), QFontMetrics(header->font()).horizontalAdvance(heading)) << heading.toStdString();
    }
    window.reject();
}

// With SELVANO_SCREENSHOTS set to a folder, pictures of the search sheet, its
// detail sheet and the year overview in German and English go there.
TEST_F(SearchTest, Screenshots)
{
    const QString folder = qEnvironmentVariable("SELVANO_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "SELVANO_SCREENSHOTS not set";
    QDir().mkpath(folder);
    // Entries of the selected year in several months, with receipts and accounts.
    RecordList entries;
    const char* names[] = {"Kaffee für das Büro", "Honorar Projekt Nord", "Miete Büro", "Bahnfahrt Hamburg"};
    for (int m = 1; m <= 12; ++m) {
        if (m == 8)
            continue; // a month without entries
        // Amounts grow with the month: March gives an income of 3570 and 3000 and an expense of
        // -327.5 and -275.2.
        RecordPtr in = income(1190.0f * float(m), 1000.0f * float(m));
        RecordPtr out = expense(-297.5f - float(m) * 10.0f, -250.0f - float(m) * 8.4f);
        for (const RecordPtr& e : {in, out}) {
            // The position the entry is about to take. Each month adds a pair, so incomes get even
            // and expenses odd numbers, which lines up the accounts below: Erlöse for incomes,
            // Bürobedarf for expenses.
            const int n = int(entries.size());
            // n runs from 0 to 21 (eleven months, two entries each), so the day stays between 3
            // and 22 and is valid in February too.
            e->setValue(QStringLiteral("date"), Value::date(Date::fromDateTime(QDateTime(QDate(2016, m, 3 + n % 20), QTime(12, 0)))));
            e->setValue(QStringLiteral("title"), Value::string(QString::fromUtf8(names[n % 4])));
            e->setValue(QStringLiteral("misc1"), Value::string(QStringLiteral("B-%1").arg(100 + n)));
            e->setValue(QStringLiteral("account"), Value::string(n % 2 ? QStringLiteral("Bürobedarf") : QStringLiteral("Erlöse 19 %")));
            e->setValue(QStringLiteral("group"), Value::string(QStringLiteral("Allgemein")));
            e->setValue(QStringLiteral("parentTab"), Value::string(QStringLiteral("Monat %1").arg(m)));
            e->setValue(QStringLiteral("parentYear"), Value::string(QStringLiteral("2016")));
            e->setValue(QStringLiteral("taxPerecent"), Value::float32(19.0f));
            entries << e;
        }
    }
    addTabs({tab(QStringLiteral("Jahr"), entries)});
    for (const auto language : {Localizer::Language::German, Localizer::Language::English}) {
        const bool de = language == Localizer::Language::German;
        const QString suffix = de ? QStringLiteral("_de.png") : QStringLiteral("_en.png");
        LocaleGuard locale(de ? german() : english());
        Localizer texts(language);
        // A copy with its own localizer, so the fixture's services stay as they are. texts is
        // declared before the controllers and windows that are given its address, and so outlives
        // them.
        Services s = services;
        s.localizer = &texts;
        JournalController journal(s, ctl);
        journal.output().awakeFromNib();
        QWidget mainWindow;
        mainWindow.resize(1000, 700);
        mainWindow.show();
        SearchWindow search(&journal, ctl.tempItemsController, &texts, &mainWindow);
        journal.search().openSearchSheet();
        QApplication::processEvents();
        search.grab().save(QDir(folder).filePath(QStringLiteral("search_sheet") + suffix));
        // Folding lets "buro" match the titles with Büro and the account Bürobedarf, so enough
        // rows remain for row 1 to be selected.
        QTest::keyClicks(search.searchField(), QStringLiteral("buro"));
        search.table()->selectRow(1);
        QApplication::processEvents();
        search.grab().save(QDir(folder).filePath(QStringLiteral("search_filtered") + suffix));
        // Needs the row selected above; without a selection it would just beep and the picture
        // would show no details.
        journal.search().openDetailSheet();
        QApplication::processEvents();
        search.detailSheet()->grab().save(QDir(folder).filePath(QStringLiteral("search_detail") + suffix));
        // Empties the scratch list, which both language passes share through ctl.
        journal.search().closeSearchSheet();

        UebersichtController overview(s, ctl);
        UebersichtWindow sheet(&overview, &texts, &mainWindow);
        overview.generateUebersicht();
        QApplication::processEvents();
        sheet.grab().save(QDir(folder).filePath(QStringLiteral("uebersicht") + suffix));
        overview.closeUebersicht();
    }
}
