// The newer GrandTotal import: the invoices of a hand-over file through the
// preview into the tab, the date choices, the duplicates, and the files it
// refuses without changing anything. Every fixture is written here from the
// keys the file holds, as XML or binary property list.
#include "import/grandtotalinvoices.h"
#include "import/grandtotalproimport.h"
#include "import/importcontroller.h"
#include "import/importpreview.h"
#include "model/archive.h"
#include "platform/bplist.h"
#include "platform/plist.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "importfixture.h"

using namespace selvano;
using namespace importtest;

namespace {

Value text(const char* s)
{
    return Value::string(k(s));
}

// The trailing Z makes Qt read the text as UTC, so the moment is the same in whatever time zone
// the test runs.
Value at(const char* iso)
{
    return Value::date(Date::fromDateTime(QDateTime::fromString(k(iso), Qt::ISODate)));
}

// A null rate leaves the key out altogether, which is a different file from one with a rate of 0;
// the tests need both.
Dict line(const char* name, double cost, const Value& rate, const char* uid)
{
    Dict d{{k("name"), text(name)}, {k("cost"), Value::real(cost)}, {k("uid"), text(uid)}};
    if (!rate.isNull())
        d.set(k("taxPercentage"), rate);
    return d;
}

// The result has no datePaid, so an invoice counts as unpaid until a test adds one. Lines are not
// made to add up to the gross, because an import uses one or the other, depending on its mode.
Dict invoice(const char* name, const char* uid, double gross, const Array& lines)
{
    return Dict{{k("name"), text(name)},         {k("uid"), text(uid)},
                {k("clientName"), text("Muster GmbH")}, {k("gross"), Value::real(gross)},
                {k("dateDue"), at("2014-03-31T12:00:00Z")}, {k("dateSent"), at("2014-03-01T12:00:00Z")},
                {k("items"), Value::array(lines)}};
}

// R-10 of 119 at 19 % (paid) and R-9 of 107 at 7 % (not paid).
Array standardInvoices()
{
    Dict r10 = invoice("R-10", "A-10", 119, {Value::dict(line("Beratung", 119, Value::int32(19), "A-10-1"))});
    // Only R-10 gets a payment date, so choosing the paid date for both invoices has to be
    // refused.
    r10.set(k("datePaid"), at("2014-04-02T12:00:00Z"));
    Dict r9 = invoice("R-9", "A-9", 107, {Value::dict(line("Buch", 107, Value::int32(7), "A-9-1"))});
    // R-9 gets due and sent dates of its own, earlier than those of R-10, so a date that ended up
    // on the wrong entry shows.
    r9.set(k("dateDue"), at("2014-02-28T12:00:00Z"));
    r9.set(k("dateSent"), at("2014-02-01T12:00:00Z"));
    return {Value::dict(r10), Value::dict(r9)};
}

// addValue returns the reference that finish needs to name the root, so the value has to be added
// first.
QByteArray binaryPlist(const Value& root)
{
    BinaryPlistWriter w;
    return w.finish(w.addValue(root));
}

// A property list of arrays nested `depth` deep, closed or not.
QByteArray deepXml(int depth, bool closed)
{
    // Without the closing tags the text ends at its deepest point, which tests a reader that
    // descends before it notices the missing end.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + QByteArray("<array>").repeated(depth);
    return closed ? xml + QByteArray("</array>").repeated(depth) + "\n</plist>\n" : xml;
}

// Each test follows the path of a real import: the invoices are written to a file, the button
// action asks for the mode and fills the preview, and doTheProImport moves the rows into the
// selected tab. Tests read rows() for the preview and entries() for the tab, and a row reaches the
// tab only in that last step.
class GrandTotalImportTest : public ImportFixture {
protected:
    // A file of the same name is overwritten, so consecutive hand-overs can share one. The QFile
    // closes when the function returns, which puts the bytes on disk before the importer opens the
    // path. An empty path means that the file could not be created.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = testsupport::home() + QLatin1Char('/') + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        f.write(bytes);
        return path;
    }
    // Hands the invoices over as a ".brevo" file and opens the import with the given mode answer.
    void handOver(const Array& invoices, int mode = kAlertDefault, bool binary = false)
    {
        const Value root = Value::array(invoices);
        // The default answer asks for one entry per invoice, the alternate answer for one entry
        // per line.
        handOverBytes(binary ? binaryPlist(root) : writeXmlPlist(root), mode);
    }
    // Path and answer have to be in place before the button action, which reads the file and asks
    // its question within the call. Tests with damaged files start here, past the writers that
    // would only produce well-formed ones.
    void handOverBytes(const QByteArray& bytes, int mode = kAlertDefault)
    {
        settings.setString(k("importFilePath"), writeFile(k("Rechnungen.brevo"), bytes));
        alerts.queueAnswer(mode);
        imports->gtImportButtonaction();
    }
    bool sheetOpen() const { return imports->isSheetOpen(ImportController::kGTProImportSheet); }
    // This is the controller's arranged list, sorted for display, and not the order of the file.
    // It is returned by reference, so a test that compares before and after has to copy it first.
    const RecordList& rows() const { return imports->preview().importArrayController()->arrangedObjects(); }
    QStringList titles(const RecordList& list) const
    {
        QStringList out;
        for (const RecordPtr& e : list)
            out << e->text(k("title"));
        return out;
    }
    // The setting is written first because applyGTDateAll takes the choice from there: 1 is the
    // due date, 2 the paid date, 3 the sent date. A refused choice falls back to 0.
    void chooseDate(int choice)
    {
        settings.set(settingkeys::grandTotalImportDate, choice);
        imports->grandTotal().applyGTDateAll();
    }
    // The tab is appended directly to the year's records, so the list controller has to be told
    // before a test can select it.
    RecordPtr secondTab()
    {
        auto other = Record::create(RecordType::Thelist);
        other->setValue(k("title"), text("März"));
        client->mutableRecords(k("theYears")).front()->mutableRecords(k("thelists")).append(other);
        ctl.listController->contentDidChange();
        return other;
    }
};

} // namespace

TEST_F(GrandTotalImportTest, OneEntryPerInvoiceFromXmlAndBinaryFiles)
{
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "XML");
        // The second pass hands over the same invoices; without an empty tab they would be skipped
        // as already present.
        tab->mutableRecords(k("items")).clear();
        ctl.itemsController->contentDidChange();
        alerts.clear();
        handOver(standardInvoices(), kAlertDefault, binary);
        ASSERT_TRUE(sheetOpen());
        // The question first: its buttons, and Escape cancels.
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.last().title, k("«How do you want brevalo to handle the GrandTotal data?»"));
        EXPECT_EQ(alerts.last().buttons, (QStringList{k("«Create one invoice…»"), k("«Create individual entries…»"),
                                                      k("«Cancel»")}));
        // Index 2 is the Cancel button in the list above.
        EXPECT_EQ(alerts.last().escapeButtonIndex(), 2);
        EXPECT_EQ(imports->grandTotal().gtImportKind(), GTImportKind::PerInvoice);
        EXPECT_FALSE(imports->grandTotal().isGTPaid());

        // R-10 before R-9, as texts sort.
        ASSERT_EQ(rows().size(), 2);
        // The amounts are checked through these same references after the import, so it is the
        // preview's own records that have to be filled.
        const Record& r10 = *rows()[0];
        const Record& r9 = *rows()[1];
        EXPECT_EQ(r10.text(k("number")), k("R-10"));
        EXPECT_EQ(r10.text(k("title")), k("Muster GmbH"));
        // misc3 holds the identity from the file, by which a later import recognises the entry.
        // Here it is the invoice's uid; with one entry per line it is the line's.
        EXPECT_EQ(r10.text(k("misc3")), k("A-10"));
        EXPECT_EQ(r10.intValue(k("kind")), 2);
        EXPECT_TRUE(r10.flag(k("taxBool")));
        EXPECT_EQ(r10.intValue(k("taxTag")), 1);
        EXPECT_EQ(r10.floatValue(k("taxPerecent")), 19.0f);
        // The entry carries its whole invoice as a dictionary until a date choice has been
        // applied.
        EXPECT_TRUE(r10.value(k("misc6")).isDict());
        EXPECT_EQ(r9.intValue(k("taxTag")), 2);
        // Filling the preview leaves the tab untouched.
        EXPECT_TRUE(entries().isEmpty());

        imports->grandTotal().doTheProImport();
        EXPECT_FALSE(sheetOpen());
        ASSERT_EQ(entries().size(), 2);
        // 119 at 19 % holds 119 * 19 / 119 = 19, and being income it goes to taxFeePay. R-9 works
        // the same way: 107 * 7 / 107 = 7.
        EXPECT_NEAR(r10.floatValue(k("taxFee")), 19, 1e-4);
        EXPECT_NEAR(r10.floatValue(k("taxFeePay")), 19, 1e-4);
        EXPECT_NEAR(r10.floatValue(k("incomeWithout")), 100, 1e-4);
        EXPECT_EQ(r10.floatValue(k("incomeWith")), 119.0f);
        EXPECT_NEAR(r9.floatValue(k("taxFee")), 7, 1e-4);
        EXPECT_NEAR(r9.floatValue(k("incomeWithout")), 100, 1e-4);
        EXPECT_EQ(alerts.count(), 1); // nothing skipped, no hint
    }
}

TEST_F(GrandTotalImportTest, OneEntryPerLineAndTheRatesOfLines)
{
    Array invoices = standardInvoices();
    // A third invoice: two lines at 7 % and 19 %, one without VAT, one at 0 %, and an invoice without lines.
    invoices.append(Value::dict(invoice("R-11", "A-11", 300,
                                        {Value::dict(line("Buch", 107, Value::real(7), "A-11-1")),
                                         Value::dict(line("Beratung", 119, Value::real(19.0), "A-11-2")),
                                         Value::dict(line("Porto", 4, Value(), "A-11-3")),
                                         Value::dict(line("Spende", 10, Value::int32(0), "A-11-4"))})));
    invoices.append(Value::dict(invoice("R-12", "A-12", 0, {})));
    handOver(invoices, kAlertAlternate);
    ASSERT_TRUE(sheetOpen());
    EXPECT_EQ(imports->grandTotal().gtImportKind(), GTImportKind::PerLine);
    // One line each from R-10 and R-9, four from R-11 and none from R-12, which leaves no trace in
    // this mode.
    ASSERT_EQ(rows().size(), 6);
    // The content keeps the order of the file, which the index-based checks below rely on; rows()
    // would give the sorted order. A controller without content yields an empty list, which the
    // comparison then reports.
    const RecordList list = imports->preview().importArrayController()->content() ? *imports->preview().importArrayController()->content()
                                                                         : RecordList();
    EXPECT_EQ(titles(list), (QStringList{k("Muster GmbH | Beratung"), k("Muster GmbH | Buch"), k("Muster GmbH | Buch"),
                                         k("Muster GmbH | Beratung"), k("Muster GmbH | Porto"),
                                         k("Muster GmbH | Spende")}));
    QStringList ids;
    for (const RecordPtr& e : list)
        ids << e->text(k("misc3"));
    EXPECT_EQ(ids, (QStringList{k("A-10-1"), k("A-9-1"), k("A-11-1"), k("A-11-2"), k("A-11-3"), k("A-11-4")}));
    EXPECT_EQ(list[2]->intValue(k("taxTag")), 2);
    EXPECT_EQ(list[2]->text(k("number")), k("R-11"));
    // The amount is the line's cost of 107 and not the invoice's gross of 300.
    EXPECT_EQ(list[2]->value(k("amount")).toFloat(), 107.0f);
    EXPECT_EQ(list[3]->intValue(k("taxTag")), 1);
    // A line without a rate and a line at 0 % come out alike: no VAT and tag 0.
    for (int i : {4, 5}) {
        EXPECT_FALSE(list[i]->flag(k("taxBool"))) << i;
        EXPECT_EQ(list[i]->intValue(k("taxTag")), 0) << i;
    }
    imports->grandTotal().doTheProImport();
    ASSERT_EQ(entries().size(), 6);
    EXPECT_EQ(list[4]->value(k("image")).imageName(), k("miniItemGreen"));
    EXPECT_EQ(list[4]->floatValue(k("incomeWithout")), 4.0f);

    // One entry per invoice: an invoice without lines is one entry without VAT.
    tab->mutableRecords(k("items")).clear();
    ctl.itemsController->contentDidChange();
    // The same invoice that gave no entry per line gives one here, because this mode takes the
    // gross of 50 from the invoice itself.
    handOver({Value::dict(invoice("R-12", "A-12", 50, {}))});
    ASSERT_EQ(rows().size(), 1);
    EXPECT_FALSE(rows()[0]->flag(k("taxBool")));
}

TEST_F(GrandTotalImportTest, TheDateChoicesTakeTheInvoiceDatesAndRefuseOneSomeInvoiceLacks)
{
    handOver(standardInvoices());
    ASSERT_TRUE(sheetOpen());
    // Kept as a value, so the date from before the choice can be compared after the refusal.
    const Value made = rows()[0]->value(k("date"));

    // Paid: R-9 is not paid.
    settings.set(settingkeys::billImportDate, 2);
    alerts.clear();
    // billImportDate was set to 2 as well, so that the reset further down can be seen on both
    // settings.
    chooseDate(2);
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, k("«Error!»"));
    EXPECT_EQ(alerts.last().message,
              k("«You've selected 'Paid' to be used as the entry date for imported GrandTotal items but some of them "
                "were not marked as paid yet. Therefore, you can't use 'Paid' as the entry date.»"));
    EXPECT_EQ(alerts.last().buttons, QStringList{k("OK")});
    // The choice is all or nothing: R-10 has a payment date and still keeps its old one, because
    // R-9 has none.
    EXPECT_EQ(rows()[0]->value(k("date")), made);
    EXPECT_TRUE(rows()[0]->value(k("misc6")).isDict());
    // The setting goes back to 0 only after 0.3 seconds. The test moves the clock itself: at 0.29
    // the refused choice is still there, and the next 0.01 clears it.
    scheduler.advance(0.29);
    EXPECT_EQ(settings.get(settingkeys::grandTotalImportDate), 2);
    scheduler.advance(0.01);
    EXPECT_EQ(settings.get(settingkeys::grandTotalImportDate), 0);
    EXPECT_EQ(settings.get(settingkeys::billImportDate), 0);
    EXPECT_FALSE(imports->preview().isPreviewBusy());

    // Due, then sent: each entry its own invoice's date; the second choice still finds the invoices.
    chooseDate(1);
    EXPECT_EQ(rows()[0]->value(k("date")), at("2014-03-31T12:00:00Z"));
    EXPECT_EQ(rows()[1]->value(k("date")), at("2014-02-28T12:00:00Z"));
    // A successful choice replaces the invoice in misc6 with an empty text. The next choice can
    // therefore not read its dates from the entry and has to find the invoices elsewhere.
    EXPECT_EQ(rows()[0]->value(k("misc6")), Value::string(QString()));
    chooseDate(3);
    EXPECT_EQ(rows()[0]->value(k("date")), at("2014-03-01T12:00:00Z"));
    EXPECT_EQ(rows()[1]->value(k("date")), at("2014-02-01T12:00:00Z"));
    EXPECT_EQ(alerts.count(), 1);
    imports->grandTotal().doTheProImport();
    ASSERT_EQ(entries().size(), 2);
    // The tab's list is sorted by date, so R-9 with 1 February comes first, although R-10 led the
    // preview.
    EXPECT_EQ(ctl.itemsController->arrangedObjects()[0]->value(k("date")), at("2014-02-01T12:00:00Z")); // by date

    // A due date one invoice lacks is refused naming it; the dates stay.
    Array invoices = standardInvoices();
    Dict r9 = invoices[1].toDict();
    r9.remove(k("dateDue"));
    // The dictionary was taken out as a separate value, so the change counts only once it is put
    // back into the array.
    invoices[1] = Value::dict(r9);
    handOver(invoices);
    alerts.clear();
    const Value before = rows()[0]->value(k("date"));
    chooseDate(1);
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_TRUE(alerts.last().message.contains(k("«Invoice “R-9”»"))) << alerts.last().message.toStdString();
    EXPECT_TRUE(alerts.last().message.contains(k("no due date"))) << alerts.last().message.toStdString();
    EXPECT_EQ(rows()[0]->value(k("date")), before);
    scheduler.advance(0.3);
    EXPECT_EQ(settings.get(settingkeys::grandTotalImportDate), 0);
}

TEST_F(GrandTotalImportTest, InvoicesHandedOverTwiceAreCountedOnce)
{
    handOver(standardInvoices());
    imports->grandTotal().doTheProImport();
    ASSERT_EQ(entries().size(), 2);
    // Comparing the archived bytes catches a change inside an existing entry too, which a count of
    // entries would miss.
    const QByteArray archived = tabArchive();

    // Again into the same tab: nothing added, both counted.
    alerts.clear();
    handOver(standardInvoices());
    imports->grandTotal().doTheProImport();
    EXPECT_EQ(tabArchive(), archived);
    // The mode question and then the hint about skipped entries.
    ASSERT_EQ(alerts.count(), 2);
    EXPECT_EQ(alerts.last().title, k("«Hinweis!»"));
    EXPECT_EQ(alerts.last().message, k("«%1 from %2 items were not imported since they already existed in the tab. "
                                       "You may want to check this to be on the safe side.»")
                                         .arg(2)
                                         .arg(2));
    EXPECT_EQ(alerts.last().escapeButtonIndex(), 0);

    // The list shows only some of the tab's entries: still none is taken twice.
    ctl.itemsController->setFilterPredicate(keyPathEquals(k("properties.number"), text("nothing")));
    handOver(standardInvoices());
    imports->grandTotal().doTheProImport();
    // The filter is lifted again before the next steps, which need the tab's full list.
    ctl.itemsController->setFilterPredicate({});
    EXPECT_EQ(tabArchive(), archived);

    // Into another tab: both again.
    RecordPtr other = secondTab();
    // The import goes into the selected tab, and entries are duplicates only against that tab, so
    // the same two invoices are new here.
    ASSERT_TRUE(ctl.listController->setSelectedObjects({other}));
    handOver(standardInvoices());
    imports->grandTotal().doTheProImport();
    EXPECT_EQ(other->records(k("items")).size(), 2);
    EXPECT_EQ(entries().size(), 2);
}

TEST_F(GrandTotalImportTest, IdentitiesRepeatedInTheFileOrEmptyAreJudgedSoundly)
{
    // The tab holds an entry typed by hand: its identity is the empty text.
    RecordPtr typed = imports->newEntry();
    typed->setValue(k("title"), text("Miete"));
    tab->mutableRecords(k("items")).append(typed);
    ctl.itemsController->contentDidChange();

    Array invoices = standardInvoices();
    // Both copies have the uid A-10, so a comparison within the file would drop one of them.
    invoices.append(invoices[0]);                                           // R-10 twice in the file
    Dict noId = invoice("R-20", "", 50, {});                                // empty identity
    Dict noUid = invoice("R-21", "", 60, {});
    noUid.remove(k("uid"));                                                 // no identity at all
    invoices.append(Value::dict(noId));
    invoices.append(Value::dict(noUid));
    handOver(invoices);
    alerts.clear();
    imports->grandTotal().doTheProImport();
    // Only what the tab held before counts: R-10 twice, R-9, R-20 and R-21 beside the typed entry.
    ASSERT_EQ(entries().size(), 6);
    // No hint appears, although R-10 came twice: the repetition lies in the file and not in the
    // tab. The empty identity of R-20 does not match the typed entry's empty one either.
    EXPECT_EQ(alerts.count(), 0);
    int r10 = 0;
    for (const RecordPtr& e : entries()) {
        r10 += e->text(k("number")) == k("R-10");
        if (e->text(k("number")) == k("R-21")) {
            // An invoice without a uid leaves misc3 unset instead of storing an empty text.
            EXPECT_FALSE(e->properties().contains(k("misc3")));
        }
    }
    EXPECT_EQ(r10, 2);

    // The same file again: both R-10 and R-9 are skipped; R-20 (an empty identity) and R-21 (none) come in again.
    handOver(invoices);
    alerts.clear();
    imports->grandTotal().doTheProImport();
    EXPECT_EQ(entries().size(), 6 + 2);
    ASSERT_EQ(alerts.count(), 1);
    // Skipped are both copies of R-10 and the single R-9, 3 of the 5 invoices in the file.
    EXPECT_TRUE(alerts.last().message.contains(k("3 from 5"))) << alerts.last().message.toStdString();
}

TEST_F(GrandTotalImportTest, ACreditNoteGivesNegativeIncomeAndVat)
{
    // The sign runs through the whole calculation: -238 * 19 / 119 = -38 for the VAT and -200 for
    // the net amount. The entry stays an income with negative amounts and does not turn into an
    // expense.
    handOver({Value::dict(invoice("G-1", "C-1", -238, {Value::dict(line("Gutschrift", -238, Value::int32(19), "C-1-1"))}))});
    imports->grandTotal().doTheProImport();
    ASSERT_EQ(entries().size(), 1);
    const Record& e = *entries()[0];
    EXPECT_NEAR(e.floatValue(k("taxFee")), -38, 1e-4);
    EXPECT_NEAR(e.floatValue(k("incomeWithout")), -200, 1e-4);
    EXPECT_EQ(e.floatValue(k("finalAmount")), -238.0f);
    EXPECT_EQ(e.value(k("amount")).toFloat(), -238.0f);

    // Imported without a date choice the entry keeps its invoice, and the tab is saved and read back with it.
    ASSERT_TRUE(e.value(k("misc6")).isDict());
    // The dictionary in misc6 becomes part of the saved tab, so the archive has to write and read
    // a nested value without loss.
    const auto back = unarchiveRecord(tabArchive(), RecordType::Thelist);
    ASSERT_TRUE(back) << back.error().toStdString();
    // The outer dereference opens the result, the inner one the record; back stays in scope, so
    // the reference remains valid for the checks.
    const Record& saved = *(*back)->records(k("items")).at(0);
    EXPECT_EQ(saved.value(k("misc6")), e.value(k("misc6")));
    EXPECT_EQ(saved.text(k("misc3")), k("C-1"));
    EXPECT_EQ(saved.floatValue(k("taxFee")), e.floatValue(k("taxFee")));
}

TEST_F(GrandTotalImportTest, AnAccountTheChartLacksStopsImportAndTheSheetStays)
{
    auto account = Record::create(RecordType::Account);
    account->setValue(k("number"), text("8400"));
    account->setValue(k("title"), text("Erlöse 19 %"));
    client->mutableRecords(k("accounts")) = {account};
    ctl.accountController->contentDidChange();
    // The setting names an account by its title, and no account in the chart is called Porto.
    settings.set(settingkeys::billImportAccount, k("Porto"));
    settings.set(settingkeys::billImportCategory, k("Beratung"));
    handOver(standardInvoices());
    // Account and category are copied into the rows at the hand-over, without a look at the chart;
    // the missing account is found only on import.
    EXPECT_EQ(rows()[0]->text(k("account")), k("Porto"));
    EXPECT_EQ(rows()[0]->text(k("group")), k("Beratung"));
    alerts.clear();
    imports->grandTotal().doTheProImport();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_TRUE(alerts.last().message.contains(k("Porto")));
    EXPECT_TRUE(sheetOpen());
    EXPECT_TRUE(entries().isEmpty());

    settings.set(settingkeys::billImportAccount, k("Erlöse 19 %"));
    // The waiting rows still hold Porto; changing the setting alone does not reach them, so the
    // new account is applied to all of them before the second try.
    imports->preview().applyBillAccountAll();
    imports->grandTotal().doTheProImport();
    ASSERT_EQ(entries().size(), 2);
    // The number comes from the chart's account with the chosen title.
    EXPECT_EQ(entries()[0]->text(k("accountNumber")), k("8400"));

    // Without a chosen account the entries come without one.
    tab->mutableRecords(k("items")).clear();
    ctl.itemsController->contentDidChange();
    // With the setting gone, the empty account is accepted and no lookup can fail; only a chosen
    // account has to exist.
    settings.remove(settingkeys::billImportAccount);
    handOver(standardInvoices());
    imports->grandTotal().doTheProImport();
    ASSERT_EQ(entries().size(), 2);
    EXPECT_EQ(entries()[0]->text(k("account")), QString());
    EXPECT_EQ(entries()[0]->text(k("accountNumber")), QString());
}

TEST_F(GrandTotalImportTest, FilesThatCannotBeImportedChangeNothing)
{
    // An earlier import's rows wait in the preview list; they must survive a refusal.
    handOver(standardInvoices());
    // Cancelling closes the sheet but keeps the rows in the list, which gives the refusals below
    // something they could wrongly clear.
    imports->grandTotal().cancelProSheet();
    const RecordList earlier = rows();
    const QByteArray archived = tabArchive();

    // The change hits the second invoice, so a sound one always comes before the fault. An
    // importer that filled the preview while still checking would leave R-10 behind.
    const auto withInvoice = [](const std::function<void(Dict&)>& change) {
        Array invoices = standardInvoices();
        Dict d = invoices[1].toDict();
        change(d);
        invoices[1] = Value::dict(d);
        return writeXmlPlist(Value::array(invoices));
    };
    // Array, line and dictionary are separate values here, so each level is written back into the
    // one above it after the change.
    const auto withLine = [&](const std::function<void(Dict&)>& change) {
        return withInvoice([&](Dict& d) {
            Array lines = d.value(k("items")).toArray();
            Dict l = lines[0].toDict();
            change(l);
            lines[0] = Value::dict(l);
            d.set(k("items"), Value::array(lines));
        });
    };
    // The file with the second invoice's gross amount as the given element.
    const auto withGross = [&](const char* element) {
        // The plist writer cannot produce a malformed number, so a marker text is written first
        // and its element is then swapped for the wanted one.
        QByteArray xml = withInvoice([](Dict& d) { d.set(k("gross"), text("@gross@")); });
        // Without this check a missing marker would leave the replacement without effect, and the
        // case would no longer test the element it was given.
        EXPECT_TRUE(xml.contains("<string>@gross@</string>"));
        return xml.replace("<string>@gross@</string>", element);
    };
    const QByteArray binary = binaryPlist(Value::array(standardInvoices()));
    QByteArray random(4096, '\0');
    // The bytes come from a fixed formula, so a failure can be repeated; the unsigned product may
    // wrap around, which is well defined.
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 2654435761u) >> 13);
    // The expected text shows how precise the message has to be: a file that cannot be read is
    // named by its file name, a fault inside by the invoice's number or the key concerned. The
    // cost case needs the alternate mode, because costs become amounts only with one entry per
    // line.
    const struct {
        const char* what;
        QByteArray bytes;
        int mode;
        const char* named; // a text the message must hold
    } cases[] = {
        {"rate 16", withLine([](Dict& l) { l.set(k("taxPercentage"), Value::int32(16)); }), kAlertDefault, "16 %"},
        {"mixed rates", withInvoice([](Dict& d) {
             // One entry can hold only one rate, so 7 % and 19 % together are refused here; with
             // one entry per line the same mixture is imported above.
             d.set(k("items"), Value::array({Value::dict(line("Buch", 107, Value::int32(7), "x1")),
                                             Value::dict(line("Beratung", 119, Value::int32(19), "x2"))}));
         }),
         kAlertDefault, "R-9"},
        {"VAT and no VAT", withInvoice([](Dict& d) {
             // No VAT counts as a rate of its own: beside a line at 7 % it makes the invoice
             // mixed.
             d.set(k("items"), Value::array({Value::dict(line("Buch", 107, Value::int32(7), "x1")),
                                             Value::dict(line("Porto", 4, Value(), "x2"))}));
         }),
         kAlertDefault, "R-9"},
        {"binary cut in half", binary.left(binary.size() / 2), kAlertDefault, "Rechnungen.brevo"},
        {"root dictionary", writeXmlPlist(Value::dict(standardInvoices()[0].toDict())), kAlertDefault, "Rechnungen.brevo"},
        {"gross as text", withInvoice([](Dict& d) { d.set(k("gross"), text("107")); }), kAlertDefault, "gross"},
        {"items as text", withInvoice([](Dict& d) { d.set(k("items"), text("Buch")); }), kAlertDefault, "items"},
        {"cost as a flag", withLine([](Dict& l) { l.set(k("cost"), Value::boolean(true)); }), kAlertAlternate, "cost"},
        {"gross not finite", withInvoice([](Dict& d) { d.set(k("gross"), Value::real(std::numeric_limits<double>::infinity())); }),
         kAlertDefault, "gross"},
        {"gross absurd", withInvoice([](Dict& d) { d.set(k("gross"), Value::real(1e12)); }), kAlertDefault, "gross"},
        {"date as text", withInvoice([](Dict& d) { d.set(k("datePaid"), text("gestern")); }), kAlertDefault, "datePaid"},
        {"line not a dictionary", withInvoice([](Dict& d) { d.set(k("items"), Value::array({text("Buch")})); }),
         kAlertDefault, "R-9"},
        {"invoice not a dictionary", writeXmlPlist(Value::array({text("R-1")})), kAlertDefault, "1"},
        {"random bytes", random, kAlertDefault, "Rechnungen.brevo"},
        {"empty file", QByteArray(), kAlertDefault, "Rechnungen.brevo"},
        {"no invoices", writeXmlPlist(Value::array({})), kAlertDefault, "Rechnungen.brevo"},
        // Read exactly or refused: numbers and dates a lenient reader would have bent, nesting without end.
        {"gross with a decimal comma", withGross("<real>119,50</real>"),
         kAlertDefault, "Rechnungen.brevo"},
        {"gross beyond 64 bits", withGross("<integer>18446744073709551615</integer>"),
         kAlertDefault, "Rechnungen.brevo"},
        {"date with an offset", QByteArray(writeXmlPlist(Value::array(standardInvoices()))).replace("Z</date>", "+02:00</date>"),
         kAlertDefault, "Rechnungen.brevo"},
        {"nested 200000 deep", deepXml(200000, true), kAlertDefault, "Rechnungen.brevo"},
        {"nested 200000 deep, never closed", deepXml(200000, false), kAlertDefault, "Rechnungen.brevo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        handOverBytes(c.bytes, c.mode);
        EXPECT_FALSE(sheetOpen());
        // Some files may be refused before the mode question and others after it, so the number of
        // messages is left open and only the last one has to be the error.
        ASSERT_GE(alerts.count(), 1);
        EXPECT_EQ(alerts.last().title, k("«Error!»"));
        EXPECT_TRUE(alerts.last().message.contains(k(c.named))) << alerts.last().message.toStdString();
        EXPECT_EQ(alerts.last().escapeButtonIndex(), 0);
        EXPECT_EQ(tabArchive(), archived);
        // The rows of the cancelled import have to be there unchanged after every refusal, so the
        // preview may be replaced only once a file has passed all checks.
        EXPECT_EQ(rows(), earlier);
        alerts.clear();
    }
    // A missing file, too.
    settings.setString(k("importFilePath"), testsupport::home() + k("/weg.brevo"));
    imports->gtImportButtonaction();
    // No answer was queued: a missing file is refused without asking for the mode.
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_TRUE(alerts.last().message.contains(k("weg.brevo")));
    EXPECT_EQ(tabArchive(), archived);
}

TEST_F(GrandTotalImportTest, NoTabAnOpenSheetOrCancelLeaveEverythingAsItWas)
{
    // Without a tab: refused before the question.
    ctl.listController->setSelectionIndexes({});
    handOver(standardInvoices());
    // The only message is the refusal, so the mode question was not asked.
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().message, k("«You need to create a tab first.»"));
    alerts.clear();
    // A tab has to be selected again, or the steps below would stop at the same refusal.
    ctl.listController->setSelectionIndex(0);

    // Cancelled question: no sheet.
    handOver(standardInvoices(), ScriptedAlerts::kEscape);
    EXPECT_FALSE(sheetOpen());
    EXPECT_TRUE(rows().isEmpty());

    // A second hand-over while the sheet is open: a message, the preview stays.
    handOver(standardInvoices());
    ASSERT_TRUE(sheetOpen());
    // A copy, since the comparison needs the list as it was before the second hand-over.
    const RecordList waiting = rows();
    alerts.clear();
    handOver({Value::dict(invoice("R-30", "A-30", 10, {}))});
    // The hint comes alone: with a sheet open, the second hand-over does not get as far as the
    // mode question.
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, k("«Hint!»"));
    EXPECT_EQ(rows(), waiting);
    EXPECT_TRUE(sheetOpen());
    alerts.clear();

    // Cancel adds nothing.
    imports->grandTotal().cancelProSheet();
    EXPECT_FALSE(sheetOpen());
    EXPECT_TRUE(entries().isEmpty());
}

// GrandTotal invoices in XML form, read in a German session: 119.50 at 19 % is booked with
// VAT 19.08, not as 119 with 19.00.
TEST_F(GrandTotalImportTest, XmlAmountsKeepTheirFractionsInAGermanSession)
{
    const Array invoices{
        Value::dict(invoice("R-10", "A-10", 119.50, {Value::dict(line("Beratung", 119.50, Value::real(19.0), "A-10-1"))})),
        Value::dict(invoice("R-9", "A-9", 10.70, {Value::dict(line("Buch", 10.70, Value::real(7.0), "A-9-1"))}))};
    // The XML is written before the German number format is switched on, so the file holds a
    // decimal point whatever the writer does under that locale.
    const QByteArray xml = writeXmlPlist(Value::array(invoices));
    ASSERT_TRUE(xml.contains("<real>119.5")) << "the file as GrandTotal writes it";
    testsupport::GermanCNumbers german;
    // Without the German format the amounts would be read correctly by any reader and the test
    // would prove nothing, so it fails here instead.
    ASSERT_TRUE(german.active()) << testsupport::germanDesktopMissing().toStdString();
    handOverBytes(xml);
    ASSERT_TRUE(sheetOpen());
    ASSERT_EQ(rows().size(), 2);
    // These are shared pointers and not references into rows(), so they stay usable whatever the
    // import does to the preview list.
    const RecordPtr r10 = rows()[0];
    const RecordPtr r9 = rows()[1];
    imports->grandTotal().doTheProImport();
    ASSERT_EQ(entries().size(), 2);
    EXPECT_EQ(r10->floatValue(k("incomeWith")), 119.5f);
    EXPECT_EQ(r10->floatValue(k("taxPerecent")), 19.0f);
    // 119.50 * 19 / 119 = 19.0798, which leaves 100.42 net. The tolerance of half a cent separates
    // this clearly from the 19.00 and 100.00 that an amount cut to 119 would give.
    EXPECT_NEAR(r10->floatValue(k("taxFee")), 19.08f, 0.005);
    EXPECT_NEAR(r10->floatValue(k("incomeWithout")), 100.42f, 0.005);
    EXPECT_EQ(r9->floatValue(k("incomeWith")), 10.7f);
    EXPECT_EQ(r9->floatValue(k("taxPerecent")), 7.0f);
    // 10.70 * 7 / 107 = 0.70; cut to 10, the amount would give only 0.65.
    EXPECT_NEAR(r9->floatValue(k("taxFee")), 0.70f, 0.005);
}
