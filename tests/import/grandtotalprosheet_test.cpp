// The preview sheet of the newer GrandTotal import over the import controller:
// it follows the controller, its choices write the settings the controller
// reads and follow them back, and Import, Cancel and Escape end it.
#include "import/grandtotalproimport.h"
#include "import/grandtotalprosheet.h"
#include "import/importpreview.h"
#include "platform/plist.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "importfixture.h"

using namespace selvano;
using namespace importtest;

namespace {

// The trailing Z of the ISO text makes it a UTC time. The file's dates and the expected ones both
// come through here, so a comparison does not depend on the machine's time zone.
Value date(const char* iso)
{
    return Value::date(Date::fromDateTime(QDateTime::fromString(k(iso), Qt::ISODate)));
}

// Two invoices of 119 at 19 % and 107 at 7 %, the second not paid.
QByteArray invoicesFile()
{
    // An invoice holds one line item whose cost is the whole gross and whose uid is the invoice's
    // name with "-1" added, so R-10 gets the item R-10-1. The invoice's own uid is its name.
    const auto invoice = [](const char* name, double gross, int rate, bool paid) {
        Dict line{{k("name"), Value::string(k("Beratung"))},
                  {k("cost"), Value::real(gross)},
                  {k("taxPercentage"), Value::int32(rate)},
                  {k("uid"), Value::string(k(name) + k("-1"))}};
        Dict d{{k("name"), Value::string(k(name))},           {k("uid"), Value::string(k(name))},
               {k("clientName"), Value::string(k("Muster GmbH"))}, {k("gross"), Value::real(gross)},
               {k("dateDue"), date("2014-03-31T12:00:00Z")},   {k("dateSent"), date("2014-03-01T12:00:00Z")},
               {k("items"), Value::array({Value::dict(line)})}};
        // An unpaid invoice lacks the key altogether instead of carrying an empty date. R-9
        // therefore has a due date and a sent date but no date of payment.
        if (paid)
            d.set(k("datePaid"), date("2014-04-02T12:00:00Z"));
        return Value::dict(d);
    };
    return writeXmlPlist(Value::array({invoice("R-10", 119, 19, true), invoice("R-9", 107, 7, false)}));
}

RecordPtr account(const char* number, const char* title)
{
    auto a = Record::create(RecordType::Account);
    a->setValue(k("number"), Value::string(k(number)));
    a->setValue(k("title"), Value::string(k(title)));
    return a;
}

class GrandTotalProSheetTest : public ImportFixture {
protected:
    // Returns void because ASSERT_TRUE leaves the function with a plain return. Such a failure
    // ends this helper but not the calling test, so callers still assert that the sheet is visible
    // afterwards.
    void open()
    {
        const QString path = testsupport::home() + k("/Rechnungen.brevo");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(invoicesFile());
        // Closing writes out what QFile still buffers; without it the import could read a
        // truncated file.
        f.close();
        settings.setString(k("importFilePath"), path);
        // The answer must be queued before the import starts, because the call below runs right
        // through to the open sheet and a question on the way needs its reply at once.
        alerts.queueAnswer(kAlertDefault);
        imports->gtImportButtonaction();
    }
    // Setting the index from code does not emit activated(), which Qt sends for a user's choice.
    // The signal is therefore emitted by hand, after the index is set, so that a slot reading the
    // box sees the new choice.
    static void choose(QComboBox* box, int index)
    {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    QWidget mainWindow;
};

} // namespace

TEST_F(GrandTotalProSheetTest, TheChoicesWriteTheSettingsAndFollowThem)
{
    client->mutableRecords(k("accounts")) = {account("8400", "Erlöse 19 %"), account("8300", "Erlöse 7 %")};
    // The accounts were put straight into the client's list, so the controller has to be told
    // before the sheet can offer them. The groups below need the same call.
    ctl.accountController->contentDidChange();
    auto group = Record::create(RecordType::Group);
    group->setValue(k("title"), Value::string(k("Beratung")));
    client->mutableRecords(k("groups")) = {group};
    ctl.groupController->contentDidChange();

    mainWindow.show();
    // The sheet is built before anything is imported and stays hidden until the controller opens
    // it. Its parent is a fixture member and outlives it, so the parent never deletes this stack
    // object.
    GrandTotalProSheet sheet(imports.get(), &localizer, &mainWindow);
    EXPECT_FALSE(sheet.isVisible());
    open();
    ASSERT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet.table()->model()->rowCount(), 2);
    // R-10 stands first in the file and also first in text order, since "1" sorts before "9".
    EXPECT_EQ(sheet.table()->model()->index(0, 0).data().toString(), k("R-10"));

    // The account list: none, then the chart's titles.
    QComboBox* accounts = sheet.accountChoice();
    ASSERT_EQ(accounts->count(), 3);
    EXPECT_EQ(accounts->itemText(1), k("Erlöse 19 %"));
    choose(accounts, 1);
    EXPECT_EQ(settings.get(settingkeys::billImportAccount), k("Erlöse 19 %"));
    // The second row is read here and the first one for the category below: a choice has to reach
    // the rows of the list without any of them being selected.
    EXPECT_EQ(imports->preview().importArrayController()->arrangedObjects()[1]->text(k("account")), k("Erlöse 19 %"));
    choose(sheet.categoryChoice(), 1);
    EXPECT_EQ(imports->preview().importArrayController()->arrangedObjects()[0]->text(k("group")), k("Beratung"));

    // Paid is refused; the choice goes back to none 0.3 s later.
    alerts.clear();
    // The refused choice is still showing right after the alert, because the reset is a delayed
    // step. Clearing the alerts first makes the count of 1 belong to this choice alone.
    choose(sheet.dateChoice(), 2);
    EXPECT_EQ(alerts.count(), 1);
    EXPECT_EQ(sheet.dateChoice()->currentIndex(), 2);
    // The test's scheduler moves when it is told to, so the 0.3 seconds pass without real waiting.
    scheduler.advance(0.3);
    EXPECT_EQ(sheet.dateChoice()->currentIndex(), 0);
    // Both invoices have a due date, so this choice is accepted. The expected 31 March is dateDue;
    // the sent date would have given 1 March.
    choose(sheet.dateChoice(), 1);
    EXPECT_EQ(imports->preview().importArrayController()->arrangedObjects()[0]->value(k("date")), date("2014-03-31T12:00:00Z"));

    sheet.findChild<QPushButton*>(k("doTheProImportButton"))->click();
    EXPECT_FALSE(sheet.isVisible());
    ASSERT_EQ(entries().size(), 2);
    // The row carried the account's title. The number 8400 was looked up in the chart during the
    // import, which is why the chart had to be filled first.
    EXPECT_EQ(entries()[0]->text(k("accountNumber")), k("8400"));

    // Opened again the remembered account shows; Escape cancels.
    open();
    ASSERT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.accountChoice()->currentText(), k("Erlöse 19 %"));
    // The account is remembered from one import to the next, but the date choice is not: index 1
    // was chosen before and the sheet opens with 0 again.
    EXPECT_EQ(sheet.dateChoice()->currentIndex(), 0);
    // The entry count checked below stays at the 2 of the first import, so the rows read for the
    // second opening were dropped.
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(entries().size(), 2);
}

// Pictures of the sheet in both languages, for a look: SELVANO_SCREENSHOTS names the folder.
TEST(GrandTotalProSheetPictures, Screenshots)
{
    const QString folder = qEnvironmentVariable("SELVANO_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "SELVANO_SCREENSHOTS not set";
    for (const auto language : {Localizer::Language::German, Localizer::Language::English}) {
        const QString suffix = language == Localizer::Language::German ? k("_de") : k("_en");
        // A default-constructed QLocale copies the current default, so this keeps the locale to
        // put back at the end of the round. The new default has to be set before the widgets are
        // made, as they take their locale from it.
        const QLocale before;
        QLocale::setDefault(QLocale(language == Localizer::Language::German ? k("de_DE") : k("en_US")));
        // Each language gets its own services and settings, so nothing chosen in the German round
        // shows up in the English picture.
        testsupport::TestServices t;
        t.settings.setInteger(k("prefs1Rate"), 19);
        t.settings.setInteger(k("prefs2Rate"), 7);
        t.settings.set(settingkeys::billImportAccount, k("Erlöse 19 %"));
        // Declared before the controller and the sheet that use it. Locals are destroyed in
        // reverse order, so the texts outlive both.
        Localizer texts(language);
        t.services.localizer = &texts;
        QObject owner;
        SharedControllers ctl = makeSharedControllers(&owner);
        auto client = Record::create(RecordType::Client);
        client->mutableRecords(k("accounts")) = {account("8400", "Erlöse 19 %")};
        auto year = Record::create(RecordType::Year);
        // One year with one tab is the least that lets the import start, as it is refused without
        // a tab.
        year->mutableRecords(k("thelists")) = {Record::create(RecordType::Thelist)};
        client->mutableRecords(k("theYears")) = {year};
        ctl.clientController->setContent(std::make_shared<RecordList>(RecordList{client}));
        ImportController imports(t.services, ctl);
        QWidget main;
        main.resize(1000, 700);
        main.show();
        // The sheet has a parent and also lives on the stack. Declared after the main window, it
        // is destroyed first and takes itself off the parent's child list, which prevents a double
        // deletion.
        GrandTotalProSheet sheet(&imports, &texts, &main);
        const QString path = testsupport::home() + k("/Rechnungen.brevo");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(invoicesFile());
        f.close();
        t.settings.setString(k("importFilePath"), path);
        imports.gtImportButtonaction();
        // The setting is written directly instead of through the combo box, so the step that puts
        // the dates into the rows has to be called by hand.
        t.settings.set(settingkeys::grandTotalImportDate, 1);
        imports.grandTotal().applyGTDateAll();
        // Runs the event loop for a moment so that pending layout and paint events are handled
        // before the picture is taken.
        QTest::qWait(100);
        sheet.grab().save(folder + k("/gtimport_sheet") + suffix + k(".png"));
        imports.grandTotal().cancelProSheet();
        QLocale::setDefault(before);
    }
}
