// What the imports share: the ways in from the File menu and the hidden
// buttons, the refusal without a tab, adding entries, the account lookup.
#include "import/billimport.h"
#include "import/grandtotalproimport.h"
#include "import/importcontroller.h"
#include "import/importshared.h"
#include "import/oldgtimport.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include "importfixture.h"

using namespace selvano;
using namespace importtest;

namespace {

const QString kNotAvailable =
    k("«This import is not available in this version of the program. Nothing was changed.»");

class ImportControllerTest : public ImportFixture {};

// The number is stored as a text, and the filter and the expectations below compare it as one.
RecordPtr account(const char* number, const char* title)
{
    auto a = Record::create(RecordType::Account);
    a->setValue(k("number"), Value::string(k(number)));
    a->setValue(k("title"), Value::string(k(title)));
    return a;
}

} // namespace

TEST_F(ImportControllerTest, TheFileMenuCommandGoesByTheExactExtension)
{
    // The upper-case .SEL stands among the unknown names because the comparison is case-sensitive.
    // The last case has no extension at all.
    const struct {
        const char* name;
        bool known;
    } cases[] = {{"Rechnungen.sel", true}, {"Rechnungen.plist", true}, {"Rechnungen.selpro", true},
                 {"Rechnungen.SEL", false}, {"Rechnungen.csv", false}, {"Rechnungen", false}};
    for (const auto& c : cases) {
        alerts.clear();
        // The file is never written; the path alone decides which import is reached. An import
        // that reads at once therefore ends in an error, while one that opens its sheet first
        // raises no alert.
        const QString path = testsupport::home() + QLatin1Char('/') + k(c.name);
        panels.queuePath(path);
        imports->importFile();
        // The chosen path is stored for unknown extensions too, before the command decides what to
        // do with it.
        EXPECT_EQ(settings.stringValue(k("importFilePath")), path);
        if (k(c.name).endsWith(k(".sel")) || k(c.name).endsWith(k(".plist"))) {
            // The older GrandTotal sheet opens and waits for the user's choices.
            EXPECT_EQ(alerts.count(), 0) << c.name;
            EXPECT_TRUE(imports->isSheetOpen(ImportController::kOldGTImportSheet)) << c.name;
            // The sheet is ended by hand so that the next name starts with none open.
            imports->didEndSheet(ImportController::kOldGTImportSheet);
            continue;
        }
        ASSERT_EQ(alerts.count(), 1) << c.name;
        if (c.known && k(c.name).endsWith(k(".selpro"))) {
            // The newer GrandTotal import reads the file, which is not there.
            EXPECT_TRUE(alerts.last().message.startsWith(k("«The GrandTotal file “%1” cannot be read.").arg(k(c.name))))
                << alerts.last().message.toStdString();
        } else if (c.known) {
            EXPECT_EQ(alerts.last().message, kNotAvailable) << c.name;
        } else {
            EXPECT_EQ(alerts.last().title, k("«Error!»"));
            EXPECT_TRUE(alerts.last().message.contains(k(c.name))) << alerts.last().message.toStdString();
        }
    }
    const OpenPanelOptions& o = panels.last().open;
    EXPECT_EQ(o.title, k("Aus externem Programm importieren"));
    EXPECT_EQ(o.extensions, (QStringList{k("sel"), k("selpro"), k("plist")}));
    // Cancel changes nothing.
    alerts.clear();
    // A recognisable old path makes it visible that a cancelled panel leaves the setting as it
    // was.
    settings.setString(k("importFilePath"), k("/before"));
    panels.queueCancel();
    imports->importFile();
    EXPECT_EQ(settings.stringValue(k("importFilePath")), k("/before"));
    EXPECT_EQ(alerts.count(), 0);
}

TEST_F(ImportControllerTest, EveryWayInIsRefusedWithoutATab)
{
    // The fixture's tab still exists but is no longer selected, and that already counts as having
    // no tab.
    ctl.listController->setSelectionIndexes({});
    // The ways in include the imports' own entry points, not just the menu command and the hidden
    // buttons. The check therefore cannot sit in the menu command alone.
    const std::function<void()> ways[] = {
        [&] { imports->importFile(); },
        [&] { imports->gtImportButtonaction(); },
        [&] { imports->createBillDicsAction(); },
        [&] { imports->grandTotal().openProImportSheet(); },
        [&] { imports->bill().createBillDics(); },
        [&] { imports->oldGT().openSheet(); },
        [&] { imports->csv().openCSVImport(); },
    };
    for (const auto& way : ways) {
        alerts.clear();
        // A path is ready in case a way does open the panel. It would then show in the panel count
        // after the loop, which has to stay 0.
        panels.queuePath(testsupport::home() + k("/x.sel"));
        way();
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.last().message, k("«You need to create a tab first.»"));
        EXPECT_EQ(alerts.last().escapeButtonIndex(), 0);
    }
    EXPECT_EQ(panels.count(), 0); // no file was chosen, none read
    EXPECT_TRUE(imports->openSheet().isEmpty());
}

TEST_F(ImportControllerTest, TheHiddenButtonsReachTheirImports)
{
    // Neither this file nor the one below exists, so both imports stop with an alert. The log
    // line, which names the import and the path, tells which of the two was reached.
    settings.setString(k("importFilePath"), k("/Rechnungen/Februar.brevo"));
    imports->gtImportButtonaction();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, k("«Error!»")); // the file is not there
    EXPECT_TRUE(log.lines().join(QLatin1Char(10)).contains(k("GrandTotal import of /Rechnungen/Februar.brevo")));
    settings.setString(k("importFilePath"), k("/Rechnungen/März.brevobill"));
    imports->createBillDicsAction();
    // The alerts are not cleared in between: one from the first import and one from this one make
    // 2.
    EXPECT_EQ(alerts.count(), 2);
    EXPECT_TRUE(log.lines().join(QLatin1Char(10)).contains(k("Bill import of /Rechnungen/März.brevobill")));
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(ImportControllerTest, AddingEntriesPutsThemAllIntoTheSelectedTab)
{
    RecordList made;
    for (int i = 0; i < 3; ++i) {
        RecordPtr e = imports->newEntry();
        e->setValue(k("title"), Value::string(QString::number(i)));
        made.append(e);
    }
    // An empty list is answered with false, although a tab is selected.
    EXPECT_FALSE(imports->addImportedEntries({}));
    ASSERT_TRUE(imports->addImportedEntries(made));
    // The tab's list keeps the order in which the entries were handed over, and the last of them
    // ends up selected.
    EXPECT_EQ(entries(), made);
    EXPECT_EQ(ctl.itemsController->selectedObject(), made.back());
    ctl.listController->setSelectionIndexes({});
    // Without a selected tab the call returns false and the entry goes nowhere, so the tab still
    // holds 3.
    EXPECT_FALSE(imports->addImportedEntries({imports->newEntry()}));
    EXPECT_EQ(tab->records(k("items")).size(), 3);
}

TEST_F(ImportControllerTest, AfterAddingEntriesOnlyTheLastOneAddedIsSelectedWhereverItIsShown)
{
    const auto entry = [&](const char* title) {
        RecordPtr e = imports->newEntry();
        e->setValue(k("title"), Value::string(k(title)));
        return e;
    };
    ArrayController* items = ctl.itemsController;
    ASSERT_TRUE(imports->addImportedEntries({entry("m"), entry("b")}));
    items->setSortDescriptors({{k("properties.title"), false}}); // z to a
    // Sorted descending, the two entries stand as m, b, so this selects b. The old selection has
    // to give way to the new one and must not be added to it.
    items->setSelectionIndex(1);
    // Sorted in, the last one added lands in the middle; only it is selected.
    const RecordList made{entry("y"), entry("c"), entry("k")};
    // Adding y, c, k to m, b gives y, m, k, c, b when sorted descending. The last one handed over
    // is k, which stands at index 2.
    ASSERT_TRUE(imports->addImportedEntries(made));
    QStringList shown;
    for (const RecordPtr& r : items->arrangedObjects())
        shown << r->text(k("title"));
    EXPECT_EQ(shown, QStringList({k("y"), k("m"), k("k"), k("c"), k("b")}));
    EXPECT_EQ(items->selectionIndexes(), IndexSet({2}));
    // Selecting what is inserted must be back on after the call; were it left off, an entry added
    // by hand later would not be selected.
    EXPECT_TRUE(items->selectsInsertedObjects()); // an entry added later is still selected
    // A filter hides the last one added: the first one shown is selected.
    items->setFilterPredicate([](const Record& r) { return r.text(k("title")) != k("a"); });
    ASSERT_TRUE(imports->addImportedEntries({entry("x"), entry("a")}));
    EXPECT_EQ(items->selectionIndexes(), IndexSet({0}));
    EXPECT_EQ(items->selectedObject()->text(k("title")), k("y"));
    // The count includes the hidden entry: 2 + 3 + 2 = 7.
    EXPECT_EQ(tab->records(k("items")).size(), 7);
}

TEST_F(ImportControllerTest, TheAccountLookupSearchesTheWholeChartAndLeavesItsFilter)
{
    // Two accounts share the exact title and a third differs in its first letter's case. This
    // shows which of several matches is taken and that case matters.
    client->mutableRecords(k("accounts")) = {account("4930", "Bürobedarf"), account("8400", "Erlöse 19 %"),
                                             account("4931", "Bürobedarf"), account("4940", "bürobedarf")};
    ctl.accountController->contentDidChange();
    // The user filtered the accounts table down to one that is not looked for.
    ctl.accountController->setFilterPredicate(keyPathEquals(k("properties.number"), Value::string(k("8400"))));
    ASSERT_EQ(ctl.accountController->arrangedCount(), 1);

    // The filter leaves 8400 alone in view, yet 4930 is found, so the lookup goes past the filter.
    // Afterwards the filter is still set and still shows one account.
    const RecordPtr found = accountByTitle(*ctl.accountController, k("Bürobedarf"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->text(k("number")), k("4930"));
    EXPECT_FALSE(accountByTitle(*ctl.accountController, k("Porto")));
    // A null title finds nothing instead of matching some account.
    EXPECT_FALSE(accountByTitle(*ctl.accountController, QString()));
    EXPECT_TRUE(ctl.accountController->hasFilterPredicate());
    EXPECT_EQ(ctl.accountController->arrangedCount(), 1);

    // In the list's sort order: the chart sorted by number descending finds 4931 first.
    ctl.accountController->setSortDescriptors({{k("properties.number"), false}});
    // Descending, the chart runs 8400, 4940, 4931, 4930. The lower-case title of 4940 is passed
    // over, so 4931 is the first match.
    EXPECT_EQ(accountByTitle(*ctl.accountController, k("Bürobedarf"))->text(k("number")), k("4931"));

    auto entry = imports->newEntry();
    // The account found before the re-sorting is used here, hence 4930. Title and number are both
    // written into the entry.
    applyAccount(*entry, *found);
    EXPECT_EQ(entry->text(k("account")), k("Bürobedarf"));
    EXPECT_EQ(entry->text(k("accountNumber")), k("4930"));
}
