// The older GrandTotal sheet on the import controller: the File-menu command
// opens it, Import reads the file at "importFilePath" and adds every invoice
// or nothing.
#include "import/oldgtimport.h"
#include "platform/plist.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <QFile>

#include "importfixture.h"

using namespace selvano;
using namespace importtest;

namespace {

const Date kDue{480000000.0}, kSent{479000000.0}, kPaid{481000000.0};

Value invoice(const char* name, double gross)
{
    return Value::dict(Dict{{k("name"), Value::string(k(name))},
                            {k("gross"), Value::real(gross)},
                            {k("dateDue"), Value::date(kDue)},
                            {k("dateSent"), Value::date(kSent)},
                            {k("datePaid"), Value::date(kPaid)},
                            {k("PDFPath"), Value::string(k("/home/anna/GT/%1.pdf").arg(k(name)))},
                            {k("recipient"), Value::dict(Dict{{k("formattedAddress"), Value::string(k("Meier\nBerlin"))}})}});
}

class OldGTImportTest : public ImportFixture {
protected:
    OldGTImportTest()
    {
        // A tab that holds an entry already.
        auto earlier = Record::create(RecordType::Item);
        earlier->setValue(k("title"), Value::string(k("Miete")));
        tab->mutableRecords(k("items")).append(earlier);
        ctl.accountController->setContent(std::make_shared<RecordList>(RecordList{}));
        ctl.accountController->content()->append(accountWith("8400", "Erlöse 19 %"));
        ctl.groupController->setContent(std::make_shared<RecordList>(RecordList{}));
        ctl.groupController->content()->append(categoryWith("Handwerk"));
        ctl.accountController->rearrangeObjects();
        ctl.groupController->rearrangeObjects();
        ctl.listController->setSelectionIndex(0);
    }

    static RecordPtr accountWith(const char* number, const char* title)
    {
        auto a = Record::create(RecordType::Account);
        a->setValue(k("number"), Value::string(k(number)));
        a->setValue(k("title"), Value::string(k(title)));
        return a;
    }
    static RecordPtr categoryWith(const char* title)
    {
        auto g = Record::create(RecordType::Group);
        g->setValue(k("title"), Value::string(k(title)));
        return g;
    }

    // Writes the bytes as the file and opens the sheet for it as the File menu does.
    void openWith(const QByteArray& bytes, const char* name = "Rechnungen.sel")
    {
        const QString path = testsupport::home() + QLatin1Char('/') + k(name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        panels.queuePath(path);
        imports->importFile();
    }

    void choose(int kind, bool vat, int tag)
    {
        imports->oldGT().setKind(kind);
        imports->oldGT().setWithVat(vat);
        imports->oldGT().setTaxTag(tag);
    }

    OldGTImport& gt() { return imports->oldGT(); }
};

} // namespace

TEST_F(OldGTImportTest, TheSheetOpensWithTheChartAndCategoriesAndImportsEveryInvoice)
{
    openWith(writeXmlPlist(Value::array({invoice("RE-1", 119.0), invoice("RE-2", 59.5)})));
    ASSERT_TRUE(imports->isSheetOpen(ImportController::kOldGTImportSheet));
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_EQ(gt().accountTitles(), QStringList{k("Erlöse 19 %")});
    EXPECT_EQ(gt().categoryTitles(), QStringList{k("Handwerk")});
    EXPECT_EQ(gt().selectedAccount(), k("Erlöse 19 %"));

    choose(2, true, 1);
    settings.setInteger(k("selectedImportDateTag"), 1);
    gt().doTheImport();
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_FALSE(imports->isSheetOpen(ImportController::kOldGTImportSheet));
    ASSERT_EQ(entries().size(), 3);
    const Record& e = *entries()[1];
    EXPECT_EQ(e.text(k("number")), k("RE-1"));
    EXPECT_EQ(e.text(k("title")), k("Rechnung Meier Berlin"));
    EXPECT_EQ(e.value(k("date")).toDate(), kSent);
    EXPECT_EQ(e.text(k("accountNumber")), k("8400"));
    EXPECT_EQ(e.text(k("group")), k("Handwerk"));
    EXPECT_NEAR(e.floatValue(k("taxFeePay")), 19.0f, 1e-4);
    EXPECT_EQ(e.text(k("filePath")), k("/home/anna/GT/RE-1.pdf"));
    EXPECT_EQ(entries()[2]->text(k("number")), k("RE-2"));
    EXPECT_EQ(ctl.itemsController->selectedObject(), entries()[2]);
}

TEST_F(OldGTImportTest, WithoutAKindTheSheetStaysOpenAndNothingIsImported)
{
    openWith(writeXmlPlist(Value::array({invoice("RE-1", 119.0)})));
    const QByteArray before = tabArchive();
    gt().doTheImport(); // every choice still 0
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().message, k("«Please choose whether the invoices are imported as expenses or as income.»"));
    EXPECT_EQ(alerts.last().cancelButton, 0);
    EXPECT_TRUE(imports->isSheetOpen(ImportController::kOldGTImportSheet));
    EXPECT_EQ(tabArchive(), before);

    gt().cancelSheet();
    EXPECT_FALSE(imports->isSheetOpen(ImportController::kOldGTImportSheet));
    EXPECT_EQ(tabArchive(), before);
}

// A property list of arrays nested `depth` deep, closed or not.
static QByteArray deepXml(int depth, bool closed)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + QByteArray("<array>").repeated(depth);
    return closed ? xml + QByteArray("</array>").repeated(depth) + "\n</plist>\n" : xml;
}

TEST_F(OldGTImportTest, ABadInvoiceOrFileLeavesTheTabAsItWas)
{
    Value noGross = invoice("RE-2", 1.0);
    noGross.mutableDict().remove(k("gross"));
    const QByteArray good = writeXmlPlist(Value::array({invoice("RE-1", 119.0), invoice("RE-3", 1.0)}));
    const struct {
        const char* what;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"second invoice without gross", writeXmlPlist(Value::array({invoice("RE-1", 119.0), noGross})),
         "«The invoice %1 has no gross amount. Nothing was imported.»"},
        {"truncated", good.left(good.size() / 2), "«The selected file is either empty, not formatted correctly, or corrupted.»"},
        {"not a list", writeXmlPlist(invoice("RE-1", 119.0)), "«The selected file is either empty, not formatted correctly, or corrupted.»"},
        {"empty list", writeXmlPlist(Value::array({})), "«The selected file is either empty, not formatted correctly, or corrupted.»"},
        {"empty file", QByteArray(), "«The selected file is either empty, not formatted correctly, or corrupted.»"},
        {"nested 200000 deep", deepXml(200000, true), "«The selected file is either empty, not formatted correctly, or corrupted.»"},
        {"nested 200000 deep, never closed", deepXml(200000, false),
         "«The selected file is either empty, not formatted correctly, or corrupted.»"},
    };
    for (const auto& c : cases) {
        alerts.clear();
        openWith(c.bytes);
        choose(1, false, 0);
        const QByteArray before = tabArchive();
        gt().doTheImport();
        EXPECT_EQ(tabArchive(), before) << c.what;
        ASSERT_EQ(alerts.count(), 1) << c.what;
        EXPECT_EQ(alerts.last().title, k("«Error!»"));
        const QString message = k(c.message);
        EXPECT_EQ(alerts.last().message, message.contains(k("%1")) ? message.arg(k("“RE-2”")) : message) << c.what;
        EXPECT_FALSE(imports->isSheetOpen(ImportController::kOldGTImportSheet));
    }
}

TEST_F(OldGTImportTest, WithoutATabTheSheetIsRefused)
{
    ctl.listController->setSelectionIndexes({});
    openWith(writeXmlPlist(Value::array({invoice("RE-1", 119.0)})));
    EXPECT_FALSE(imports->isSheetOpen(ImportController::kOldGTImportSheet));
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().message, k("«You need to create a tab first.»"));
}

TEST_F(OldGTImportTest, TheHelpAndTheEnabledFlag)
{
    gt().gtHint();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, k("«GrandTotal Import»"));
    EXPECT_EQ(alerts.last().buttons, QStringList{k("OK")});
    EXPECT_EQ(alerts.last().cancelButton, 0);
    EXPECT_FALSE(settings.boolValue(k("isImportButtonEnabled")));
    gt().setButtonEnabled();
    EXPECT_TRUE(settings.boolValue(k("isImportButtonEnabled")));
}
