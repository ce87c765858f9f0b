// The Bill import through the entries controller: the way in, the preview
// list it shares with the GrandTotal import, the date choice, Import.
#include "import/billimport.h"
#include "import/billimportsheet.h"
#include "import/importcontroller.h"
#include "import/importpreview.h"
#include "platform/bplist.h"
#include "platform/plist.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "importfixture.h"

using namespace selvano;
using namespace importtest;

namespace {

// A line with its gross amount and exactly one applied flag, or none if flag is 0.
Value line(const char* title, double amount, int flag = 0)
{
    Dict d;
    d.set(k("title"), Value::string(k(title)));
    d.set(k("amount"), Value::real(amount));
    for (int n = 1; n <= 3; ++n)
        d.set(k("isTax%1Applied").arg(n), Value::boolean(n == flag));
    return Value::dict(d);
}

// An invoice that can give every date: due 1000, paid 2000 and sent 3000, so a row's date tells
// which choice was applied. Status 3 counts as paid; tests pass 2 for an unpaid one. The date
// stays in the dictionary even then.
Dict invoice(const char* number, const Array& lines, int status = 3, double t1 = 0.19)
{
    Dict d;
    d.set(k("title"), Value::string(k("Muster GmbH")));
    d.set(k("address"), Value::string(k("Hauptstr. 1\n12345 Berlin")));
    d.set(k("number"), Value::string(k(number)));
    d.set(k("tax1Percent"), Value::real(t1));
    d.set(k("tax2Percent"), Value::real(0.07));
    d.set(k("tax3Percent"), Value::real(0.05));
    d.set(k("status"), Value::int32(status));
    d.set(k("due"), Value::date(Date{1000.0}));
    d.set(k("paid"), Value::date(Date{2000.0}));
    d.set(k("sent"), Value::date(Date{3000.0}));
    d.set(k("items"), Value::array(lines));
    return d;
}

// An entry of the chart of accounts. Rows name an account by its title, and the number is looked
// up from it at Import.
RecordPtr account(const char* number, const char* title)
{
    auto a = Record::create(RecordType::Account);
    a->setValue(k("number"), Value::string(k(number)));
    a->setValue(k("title"), Value::string(k(title)));
    return a;
}

class BillImportTest : public ImportFixture {
protected:
    // Goes the way a user's file goes: written to disk, its path put into the settings, then the
    // action started, which takes no argument. The ASSERT leaves only this helper, not the test
    // that called it.
    void handOver(const Array& invoices, bool binary = false)
    {
        const QString path = testsupport::home() + k("/Rechnungen.brevobill");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(binary ? writeBinaryPlist(Value::array(invoices)) : writeXmlPlist(Value::array(invoices)));
        // Closed before the action runs; bytes still in QFile's buffer would be missing from what
        // the import reads.
        f.close();
        settings.setString(k("importFilePath"), path);
        imports->createBillDicsAction();
    }
    // A reference to the live list, which the next import refills. A test that wants to compare
    // must copy it first, as earlier does below.
    const RecordList& preview() const { return imports->preview().importArrayController()->arrangedObjects(); }
    // The same two steps as the sheet's control, in this order: applyBillDateAll takes no argument
    // and goes by the stored choice.
    void chooseDate(int tag)
    {
        settings.set(settingkeys::billImportDate, tag);
        imports->bill().applyBillDateAll();
    }
};

} // namespace

TEST_F(BillImportTest, EveryInvoiceLineBecomesAnIncomeEntryOfTheTab)
{
    handOver({Value::dict(invoice("B-7", {line("Beratung", 119, 1), line("Bücher", 107, 2), line("Porto", 2.5)}))},
             true);
    ASSERT_EQ(imports->openSheet(), ImportController::kBillImportSheet);
    ASSERT_EQ(preview().size(), 3);
    EXPECT_TRUE(entries().isEmpty()) << "nothing before Import";
    ASSERT_TRUE(imports->bill().doTheBillImport());
    EXPECT_TRUE(imports->openSheet().isEmpty());
    ASSERT_EQ(entries().size(), 3);
    // Also checks the order of the rows: if the first one is not the Beratung line, the pointer is
    // null and the next ASSERT stops the test.
    const RecordPtr beratung = preview().at(0)->text(k("title")).endsWith(k("Beratung")) ? preview().at(0) : nullptr;
    ASSERT_TRUE(beratung);
    // The tab takes over the very record shown in the preview, so what was set on a preview row is
    // in the entry too. The preview keeps its rows after Import, and the checks below still read
    // from it.
    EXPECT_TRUE(entries().contains(beratung));
    for (const RecordPtr& e : entries()) {
        EXPECT_EQ(e->text(k("number")), k("B-7"));
        EXPECT_EQ(e->intValue(k("kind")), 2);
        EXPECT_EQ(e->value(k("misc6")).toDict().value(k("number")).toString(), k("B-7")) << "kept after Import";
    }
    EXPECT_EQ(beratung->text(k("title")), k("Muster GmbH | Hauptstr. 1 | Beratung"));
    EXPECT_EQ(beratung->intValue(k("taxTag")), 1);
    // 119 gross at 19 % is 100 net and 19 VAT. The divided values get a small tolerance, while the
    // gross amount is taken over unchanged and must match exactly.
    EXPECT_NEAR(beratung->floatValue(k("taxFee")), 19.0f, 1e-4);
    EXPECT_NEAR(beratung->floatValue(k("taxFeePay")), 19.0f, 1e-4);
    EXPECT_NEAR(beratung->floatValue(k("incomeWithout")), 100.0f, 1e-4);
    EXPECT_EQ(beratung->floatValue(k("incomeWith")), 119.0f);
    EXPECT_EQ(beratung->value(k("image")).imageName(), k("miniItemGreenTax"));
    const RecordPtr porto = preview().at(2);
    EXPECT_EQ(porto->value(k("image")).imageName(), k("miniItemGreen"));
    // Without VAT the net amount equals the gross amount and the tax is 0. The image differs as
    // well: miniItemGreen instead of miniItemGreenTax.
    EXPECT_EQ(porto->floatValue(k("incomeWithout")), 2.5f);
    EXPECT_EQ(porto->floatValue(k("taxFee")), 0.0f);

    // The same file again adds every line again.
    handOver({Value::dict(invoice("B-7", {line("Beratung", 119, 1), line("Bücher", 107, 2), line("Porto", 2.5)}))});
    // The import does not look for invoices the tab already has: three entries and the same three
    // lines again make six.
    ASSERT_TRUE(imports->bill().doTheBillImport());
    EXPECT_EQ(entries().size(), 6);
}

TEST_F(BillImportTest, ABadFileOrRateChangesNothingAndOpensNoSheet)
{
    // A preview of an earlier import stays when a later file is refused.
    handOver({Value::dict(invoice("B-1", {line("a", 1)}))});
    // Cancelling closes the sheet but leaves the rows in the preview. They are the state that the
    // refused files below must not touch.
    imports->bill().cancelBillSheet();
    const RecordList earlier = preview();
    // The tab in archived form. Comparing it after each refusal shows even a small change that a
    // count of the entries would miss.
    const QByteArray before = tabArchive();
    // In the first case line a is fine and only line b has an unknown rate, yet the whole file
    // must be refused. The second file starts with a valid invoice, so the fault is reported as
    // #2. No row of the good parts may reach the preview.
    const struct {
        const char* what;
        Array invoices;
        const char* says;
    } cases[] = {
        {"a line at 16 %", {Value::dict(invoice("B-2", {line("a", 1), line("b", 116, 1)}, 3, 0.16))}, "B-2"},
        {"an invoice a text", {Value::dict(invoice("B-3", {})), Value::string(k("B-4"))}, "#2"},
        {"an amount a text", {Value::dict(invoice("B-5", {Value::dict(Dict{{k("amount"), Value::string(k("9"))}})}))},
         "B-5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        handOver(c.invoices);
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.last().title, k("«Error!»"));
        EXPECT_TRUE(alerts.last().message.contains(k(c.says))) << alerts.last().message.toStdString();
        EXPECT_TRUE(imports->openSheet().isEmpty());
        EXPECT_EQ(preview(), earlier);
        EXPECT_EQ(tabArchive(), before);
    }
    // Not a list of invoices at all, and a missing file.
    alerts.clear();
    const QString path = testsupport::home() + k("/Kaputt.brevobill");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A single invoice as the root instead of a list of invoices.
    f.write(writeXmlPlist(Value::dict(invoice("B-9", {line("a", 1)}))));
    f.close();
    // Nested without end, closed or not: the program overflowed its stack on these.
    const QString deep = testsupport::home() + k("/Tief.brevobill");
    const QString neverClosed = testsupport::home() + k("/Offen.brevobill");
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    // 200000 levels are far more than a reader that calls itself once per level could bear. The
    // first file is well-formed and the second breaks off at the deepest point, so both ways out
    // of the nesting are tried.
    ASSERT_TRUE(testsupport::writeFile(deep, head + QByteArray("<array>").repeated(200000) +
                                                 QByteArray("</array>").repeated(200000) + "</plist>\n"));
    ASSERT_TRUE(testsupport::writeFile(neverClosed, head + QByteArray("<array>").repeated(200000)));
    // Fehlt.brevobill is never written, so it stands for the missing file. Whatever the reason for
    // the refusal, there must be one alert naming the file, and the sheet stays shut.
    for (const QString& p : {path, testsupport::home() + k("/Fehlt.brevobill"), deep, neverClosed}) {
        alerts.clear();
        settings.setString(k("importFilePath"), p);
        imports->bill().createBillDics();
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_TRUE(alerts.last().message.contains(QFileInfo(p).fileName()));
        EXPECT_TRUE(imports->openSheet().isEmpty());
    }
    EXPECT_EQ(tabArchive(), before);
    // Without a tab nothing is read.
    ctl.listController->setSelectionIndexes({});
    alerts.clear();
    handOver({Value::dict(invoice("B-1", {line("a", 1)}))});
    // The missing tab is reported although the file is good, and the preview still holds the rows
    // of the first import.
    EXPECT_EQ(alerts.last().message, k("«You need to create a tab first.»"));
    EXPECT_EQ(preview(), earlier);
}

TEST_F(BillImportTest, PaidIsRefusedWhileAnInvoiceIsUnpaidAndBothChoicesGoBackToNone)
{
    handOver({Value::dict(invoice("B-1", {line("a", 1)})), Value::dict(invoice("B-2", {line("b", 2)}, 2))});
    ASSERT_EQ(preview().size(), 2);
    const Value created = preview().at(0)->value(k("date"));
    // Gives the other import's choice a value too, so that its return to 0 below can be seen. Both
    // imports share the preview list.
    settings.set(settingkeys::grandTotalImportDate, 2);
    chooseDate(2);
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_TRUE(alerts.last().message.contains(k("B-2"))) << alerts.last().message.toStdString();
    // B-1 is paid and could take the date, but its row stays as it was: the whole list is checked
    // before the first row is changed.
    EXPECT_EQ(preview().at(0)->value(k("date")), created);
    // The reset comes after 0.3 seconds on the test's own clock. At 0.29 the refused choice still
    // stands, at 0.31 both are 0.
    scheduler.advance(0.29);
    EXPECT_EQ(settings.get(settingkeys::billImportDate), 2);
    scheduler.advance(0.02);
    EXPECT_EQ(settings.get(settingkeys::billImportDate), 0);
    EXPECT_EQ(settings.get(settingkeys::grandTotalImportDate), 0);

    // Due and sent work for both, again and again.
    chooseDate(1);
    EXPECT_EQ(preview().at(1)->value(k("date")).toDate(), Date{1000.0});
    chooseDate(3);
    EXPECT_EQ(preview().at(1)->value(k("date")).toDate(), Date{3000.0});
    EXPECT_EQ(imports->bill().billAppliedDateTag(), 3);
    // A later refusal sets the choice back to the one the rows carry, at once.
    alerts.clear();
    // Due and sent were applied before, so there is a valid choice to return to. The setting must
    // be 3 right away, without the clock being moved, and the rows keep the sent date.
    chooseDate(2);
    EXPECT_EQ(alerts.count(), 1);
    EXPECT_EQ(settings.get(settingkeys::billImportDate), 3);
    EXPECT_EQ(preview().at(1)->value(k("date")).toDate(), Date{3000.0});
}

TEST_F(BillImportTest, TheKeptDateChoiceDatesTheRowsWhenTheSheetOpens)
{
    settings.set(settingkeys::billImportDate, 2);
    handOver({Value::dict(invoice("B-1", {line("a", 1), line("b", 2)}))});
    EXPECT_EQ(alerts.count(), 0);
    // No choice was made after the file was read: the stored 2 is applied as part of opening the
    // sheet, so the rows show the paid date at once.
    EXPECT_EQ(preview().at(0)->value(k("date")).toDate(), Date{2000.0});
    EXPECT_EQ(imports->bill().billAppliedDateTag(), 2);
    imports->bill().cancelBillSheet();

    // A kept choice some invoice cannot give is refused naming it; the rows keep today.
    Dict unsent = invoice("B-3", {line("c", 3)});
    // B-3 lacks the sent date while B-2 has it. The refusal must cover both, so the row of B-2 may
    // not carry 3000 either.
    unsent.remove(k("sent"));
    settings.set(settingkeys::billImportDate, 3);
    handOver({Value::dict(invoice("B-2", {line("a", 1)})), Value::dict(unsent)});
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_TRUE(alerts.last().message.contains(k("B-3")));
    // Unlike a bad file, a choice that cannot be applied does not stop the import. The sheet
    // opens, no date counts as applied, and the stored choice falls back to 0 after the delay.
    EXPECT_EQ(imports->openSheet(), ImportController::kBillImportSheet);
    EXPECT_EQ(imports->bill().billAppliedDateTag(), 0);
    EXPECT_NE(preview().at(0)->value(k("date")).toDate(), Date{3000.0});
    scheduler.advance(0.31);
    EXPECT_EQ(settings.get(settingkeys::billImportDate), 0);
}

TEST_F(BillImportTest, AccountAndCategoryForAllRowsAndAnAccountTheChartLacks)
{
    client->mutableRecords(k("accounts")) = {account("8400", "Erlöse 19 %"), account("8300", "Erlöse 7 %")};
    // The accounts were put straight into the record, past the controller, so it has to be told
    // before it can find them.
    ctl.accountController->contentDidChange();
    handOver({Value::dict(invoice("B-1", {line("a", 119, 1), line("b", 107, 2)}))});
    settings.set(settingkeys::billImportAccount, k("Erlöse alt"));
    imports->preview().applyBillAccountAll();
    alerts.clear();
    // The unknown account is accepted for the rows and refused only at Import. The sheet stays
    // open with nothing added, so the user can pick another account and try again, as the next
    // steps do.
    EXPECT_FALSE(imports->bill().doTheBillImport());
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_TRUE(alerts.last().message.contains(k("Erlöse alt")));
    EXPECT_EQ(imports->openSheet(), ImportController::kBillImportSheet);
    EXPECT_TRUE(entries().isEmpty());

    settings.set(settingkeys::billImportAccount, k("Erlöse 19 %"));
    imports->preview().applyBillAccountAll();
    settings.set(settingkeys::billImportCategory, k("Beratung"));
    imports->preview().applyBillCategoryAll();
    ASSERT_TRUE(imports->bill().doTheBillImport());
    ASSERT_EQ(entries().size(), 2);
    for (const RecordPtr& e : entries()) {
        // The title "Erlöse 19 %" is turned into its number 8400 through the chart. The choice
        // covers all rows, so the line at 7 % gets this account as well.
        EXPECT_EQ(e->text(k("accountNumber")), k("8400"));
        EXPECT_EQ(e->text(k("group")), k("Beratung"));
    }
    // The next import starts with the kept account and category.
    handOver({Value::dict(invoice("B-2", {line("c", 1)}))});
    EXPECT_EQ(preview().front()->text(k("account")), k("Erlöse 19 %"));
    EXPECT_EQ(preview().front()->text(k("group")), k("Beratung"));
}

TEST_F(BillImportTest, TheSheetFollowsTheImportAndItsControlsChooseForAllRows)
{
    QWidget mainWindow;
    mainWindow.show();
    // Declared after mainWindow, so it is destroyed first. The other way round the parent would
    // delete a child that lives on the stack. The sheet is also built before the file is handed
    // over, because it shows itself when the import opens.
    BillImportSheet sheet(imports.get(), &localizer, &mainWindow);
    handOver({Value::dict(invoice("B-1", {line("a", 119, 1)})), Value::dict(invoice("B-2", {line("b", 2)}, 2))});
    ASSERT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet.table()->model()->rowCount(), 2);
    sheet.dateChoice()->setCurrentIndex(2);
    // setCurrentIndex does not send activated, which Qt keeps for a choice by the user, so the
    // test sends it by hand. The index equals the date choice: 2 is paid, which B-2 with status 2
    // refuses.
    emit sheet.dateChoice()->activated(2);
    ASSERT_EQ(alerts.count(), 1);
    scheduler.advance(0.31);
    EXPECT_EQ(sheet.dateChoice()->currentIndex(), 0) << "the control follows the reset";
    sheet.dateChoice()->setCurrentIndex(1);
    emit sheet.dateChoice()->activated(1);
    EXPECT_EQ(preview().at(0)->value(k("date")).toDate(), Date{1000.0});
    sheet.findChild<QPushButton*>(k("billImportHintButton"))->click();
    EXPECT_EQ(alerts.last().title, k("«Bill Import»"));
    // The buttons are found by their object names, so renaming one makes findChild return null
    // here. Import closes the sheet and leaves one entry for each of the two invoices.
    sheet.findChild<QPushButton*>(k("doTheBillImportButton"))->click();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(entries().size(), 2);

    // Escape cancels and adds nothing.
    handOver({Value::dict(invoice("B-3", {line("c", 3)}))});
    ASSERT_TRUE(sheet.isVisible());
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(entries().size(), 2);
}

// With SELVANO_SHOTS set to a folder: pictures of the sheet in German and English.
TEST(BillImportSheetPictures, SavedWhenAsked)
{
    // Without the variable the test counts as skipped, so an ordinary run draws nothing and writes
    // no pictures.
    const QString folder = qEnvironmentVariable("SELVANO_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "SELVANO_SHOTS not set";
    for (const auto language : {Localizer::Language::German, Localizer::Language::English}) {
        const bool german = language == Localizer::Language::German;
        // Set before the controllers and widgets exist, so amounts and dates are formatted for
        // this language from the start.
        QLocale::setDefault(QLocale(german ? k("de_DE") : k("en_US")));
        testsupport::TestServices t;
        // The services keep a pointer to this object. It is declared before the controller and the
        // sheet, so it outlives both at the end of each round.
        Localizer localizer(language);
        t.services.localizer = &localizer;
        t.settings.setInteger(k("prefs1Rate"), 19);
        t.settings.setInteger(k("prefs2Rate"), 7);
        t.settings.setInteger(k("prefs3Rate"), 5);
        QObject owner;
        SharedControllers ctl = makeSharedControllers(&owner);
        auto client = Record::create(RecordType::Client);
        auto year = Record::create(RecordType::Year);
        auto tab = Record::create(RecordType::Thelist);
        // The tab hangs in a year and the year in a client. The chain is complete before the
        // client is handed to its controller, which gives the import a tab to work on.
        year->mutableRecords(k("thelists")).append(tab);
        client->mutableRecords(k("theYears")).append(year);
        client->mutableRecords(k("accounts")) = {account("8400", "Erlöse 19 % USt"), account("8300", "Erlöse 7 % USt")};
        ctl.clientController->setContent(std::make_shared<RecordList>(RecordList{client}));
        ImportController imports(t.services, ctl);
        QWidget main;
        main.show();
        BillImportSheet sheet(&imports, &localizer, &main);
        const QString path = testsupport::home() + k("/Bild.brevobill");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(writeXmlPlist(Value::array(
            {Value::dict(invoice("B-7", {line("Beratung", 1190, 1), line("Fachbuch", 53.5, 2), line("Porto", 2.5)})),
             Value::dict(invoice("B-8", {line("Workshop", 2380, 1)}))})));
        f.close();
        t.settings.setString(k("importFilePath"), path);
        imports.bill().createBillDics();
        ASSERT_TRUE(sheet.isVisible());
        // Runs the event loop briefly so that layout and painting are done before the picture is
        // taken.
        QTest::qWait(50);
        sheet.grab().save(folder + k("/bill_sheet_%1.png").arg(german ? k("de") : k("en")));
    }
    // The default locale belongs to the whole process, so it goes back to C for the tests that
    // follow.
    QLocale::setDefault(QLocale(k("C")));
}

// A Bill file handed over in XML form, read in a German session (whose C library
// reads "0,19" as a number): the amounts and rates keep their fractions.
TEST_F(BillImportTest, XmlAmountsAndRatesKeepTheirFractionsInAGermanSession)
{
    const QByteArray xml = writeXmlPlist(Value::array(
        {Value::dict(invoice("B-8", {line("Beratung", 119.50, 1), line("Bücher", 10.70, 2)}))}));
    // Checked while the usual number format is still active: the file must hold 0.19 with a point,
    // or the test would prove nothing about reading one. Only the beginning is compared, since
    // more digits may follow.
    ASSERT_TRUE(xml.contains("<real>0.19")) << "the file as Bill writes it";
    const QString path = testsupport::home() + k("/Rechnungen.brevobill");
    ASSERT_TRUE(testsupport::writeFile(path, xml));
    // Switched on only after the file is written, so just the reading and the import run under the
    // German format. Without that locale the ASSERT below ends the test with the reason.
    testsupport::GermanCNumbers german;
    ASSERT_TRUE(german.active()) << testsupport::germanDesktopMissing().toStdString();
    settings.setString(k("importFilePath"), path);
    imports->createBillDicsAction();
    ASSERT_EQ(imports->openSheet(), ImportController::kBillImportSheet);
    ASSERT_TRUE(imports->bill().doTheBillImport());
    ASSERT_EQ(entries().size(), 2);
    // Tells the two entries apart by their gross amount, 119.5 or 10.7, so the test does not
    // depend on their order in the tab.
    const RecordPtr beratung = entries().at(0)->floatValue(k("incomeWith")) > 100 ? entries().at(0) : entries().at(1);
    const RecordPtr buecher = beratung == entries().at(0) ? entries().at(1) : entries().at(0);
    EXPECT_EQ(beratung->floatValue(k("incomeWith")), 119.5f);
    EXPECT_EQ(beratung->floatValue(k("taxPerecent")), 19.0f);
    // 119.5 * 19 / 119 is about 19.08, which leaves 100.42 net. A reader that stopped at the point
    // would see a rate of 0 and an amount of 119, and both the tax and the gross amount would be
    // wrong.
    EXPECT_NEAR(beratung->floatValue(k("taxFee")), 19.08f, 0.005);
    EXPECT_NEAR(beratung->floatValue(k("incomeWithout")), 100.42f, 0.005);
    EXPECT_EQ(buecher->floatValue(k("incomeWith")), 10.7f);
    EXPECT_EQ(buecher->floatValue(k("taxPerecent")), 7.0f);
    // 10.7 * 7 / 107 = 0.70, leaving 10.00 net. The second line repeats the check with a rate
    // below 10 %, written as 0.07.
    EXPECT_NEAR(buecher->floatValue(k("taxFee")), 0.70f, 0.005);
    EXPECT_NEAR(buecher->floatValue(k("incomeWithout")), 10.0f, 0.005);
}
