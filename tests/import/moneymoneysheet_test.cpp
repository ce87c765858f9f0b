// The MoneyMoney sheet and its File menu command over the import.
#include "import/moneymoneyimport.h"
#include "import/moneymoneysheet.h"
#include "platform/localization.h"
#include "platform/plist.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "importfixture.h"

using namespace selvano;
using namespace importtest;

namespace {

// Even rows are incomes from 1190 upwards without a category, odd rows expenses with the category
// "Telefon", for instance -40.95 for row 1. The value date is one day after the booking date, so a
// test can tell which of the two an entry took. Purposes count up from "Rechnung 4700", which lets
// a message be traced to its row.
Value sampleFile(int count)
{
    Array items;
    for (int i = 0; i < count; ++i) {
        Dict d;
        d.set(k("name"), Value::string(i % 2 ? k("Telekom Deutschland GmbH") : k("Kunde Müller AG")));
        d.set(k("purpose"), Value::string(k("Rechnung %1").arg(4700 + i)));
        d.set(k("amount"), Value::real(i % 2 ? -39.95 - i : 1190.0 + i));
        d.set(k("bookingDate"), Value::date(Date::fromUnixSeconds(1391212800.0 + 86400.0 * i)));
        d.set(k("valueDate"), Value::date(Date::fromUnixSeconds(1391299200.0 + 86400.0 * i)));
        if (i % 2)
            d.set(k("category"), Value::string(k("Telefon")));
        items.append(Value::dict(d));
    }
    return Value::dict(Dict{{k("items"), Value::array(items)}});
}

QString writeSample(int count)
{
    const QString path = testsupport::home() + k("/Umsaetze.plist");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    f.write(writeXmlPlist(sampleFile(count)));
    return path;
}

// Appends to the client's records directly, so callers have to notify the client controller or
// hand it the client afterwards. "Telefon" is both an account and a group, so a mix-up of the two
// choices would not fail on a missing title.
void addChart(const RecordPtr& client)
{
    for (const auto& [number, title] : {std::pair{"1200", "Bank"}, {"4920", "Telefon"}}) {
        auto a = Record::create(RecordType::Account);
        a->setValue(k("number"), Value::string(k(number)));
        a->setValue(k("title"), Value::string(k(title)));
        client->mutableRecords(k("accounts")).append(a);
    }
    for (const char* title : {"Büro", "Telefon"}) {
        auto g = Record::create(RecordType::Group);
        g->setValue(k("title"), Value::string(k(title)));
        client->mutableRecords(k("groups")).append(g);
    }
}

// The chart is filled and announced in the constructor, before a test builds its sheet. The window
// and the import are members while the sheet is a local of each test, so the sheet is destroyed
// first and does not outlive what it points to.
class MoneyMoneySheetTest : public ImportFixture {
protected:
    MoneyMoneySheetTest() : mm(*imports) { addChart(client); ctl.clientController->contentDidChange(); }
    QWidget mainWindow;
    MoneyMoneyImport mm;
};

} // namespace

TEST_F(MoneyMoneySheetTest, TheMenuCommandOpensTheSheetWhoseControlsChooseForAllRows)
{
    mainWindow.show();
    QMenu menu;
    installMoneyMoneyCommand(&menu, &mm, &localizer);
    MoneyMoneySheet sheet(&mm, &localizer, &mainWindow);
    auto* command = menu.findChild<QAction*>(k("importMoneyMoneyAction"));
    ASSERT_TRUE(command);
    EXPECT_EQ(command->text(), k("«Import MoneyMoney Transactions…»"));
    panels.queuePath(writeSample(4));
    command->trigger();
    ASSERT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet.findChild<QTableView*>(k("moneyMoneyTable"))->model()->rowCount(), 4);

    auto* date = sheet.findChild<QComboBox*>(k("moneyMoneyDateChoice"));
    auto* account = sheet.findChild<QComboBox*>(k("moneyMoneyAccountChoice"));
    auto* category = sheet.findChild<QComboBox*>(k("moneyMoneyCategoryChoice"));
    ASSERT_TRUE(date && account && category);
    EXPECT_EQ(account->count(), 3); // none, Bank, Telefon
    date->setCurrentIndex(1);
    // Setting the index from code does not make a combo box emit activated(), which is reserved
    // for a choice by the user. The signal is therefore sent by hand, here and for the other two
    // controls.
    emit date->activated(1);
    EXPECT_EQ(mm.appliedDateTag(), 1);
    account->setCurrentIndex(2);
    emit account->activated(2);
    category->setCurrentIndex(1);
    emit category->activated(1);
    EXPECT_EQ(settings.stringValue(k("selectedMMImportCategoryValue")), k("Büro"));

    sheet.findChild<QPushButton*>(k("importMoneyMoneyButton"))->click();
    EXPECT_FALSE(sheet.isVisible());
    ASSERT_EQ(entries().size(), 4);
    for (const RecordPtr& e : entries()) {
        // Index 2 was "Telefon", whose number in the chart is 4920. The chosen account and
        // category apply to the four rows alike, and "Büro" also replaces the "Telefon" category
        // that the odd rows had from the file.
        EXPECT_EQ(e->text(k("accountNumber")), k("4920"));
        EXPECT_EQ(e->text(k("group")), k("Büro"));
        // The transaction kept with the entry still has both dates, so it serves to check that the
        // value date was taken.
        EXPECT_EQ(e->value(k("date")), e->value(k("misc6")).toDict().value(k("valueDate")));
    }

    // Opening again starts from the booking date and no account; Escape cancels.
    panels.queuePath(writeSample(2));
    command->trigger();
    ASSERT_TRUE(sheet.isVisible());
    EXPECT_EQ(date->currentIndex(), 0);
    EXPECT_EQ(account->currentIndex(), 0);
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    // Still the four entries of the first import: the two rows of the cancelled sheet were not
    // added.
    EXPECT_EQ(entries().size(), 4);
}

TEST_F(MoneyMoneySheetTest, ARefusedValueDateSetsTheControlBack)
{
    mainWindow.show();
    MoneyMoneySheet sheet(&mm, &localizer, &mainWindow);
    Value file = sampleFile(3);
    // Takes the value date from the third transaction, index 2, whose purpose is "Rechnung 4702".
    // The alert has to name that one.
    file.mutableDict().ref(k("items")).mutableArray()[2].mutableDict().remove(k("valueDate"));
    const QString path = testsupport::home() + k("/ohne.plist");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(writeXmlPlist(file));
    // Closed explicitly because the file object lives until the end of the test. Without this the
    // import could read a file whose last bytes are still in the buffer.
    f.close();
    panels.queuePath(path);
    mm.importMoneyMoneyFile();
    auto* date = sheet.findChild<QComboBox*>(k("moneyMoneyDateChoice"));
    date->setCurrentIndex(1);
    emit date->activated(1);
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_TRUE(alerts.last().message.contains(k("Rechnung 4702")));
    // The test had moved the control to 1 itself. After the refusal it has to show the booking
    // date again, in step with the rows.
    EXPECT_EQ(date->currentIndex(), 0);
}

// With SELVANO_SHOTS set to a folder: pictures of the sheet in German and English.
TEST(MoneyMoneySheetPictures, SavedWhenAsked)
{
    const QString folder = qEnvironmentVariable("SELVANO_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "SELVANO_SHOTS not set";
    for (const auto language : {Localizer::Language::German, Localizer::Language::English}) {
        const bool german = language == Localizer::Language::German;
        // Set before the sheet is built, so that numbers and dates formatted with the default
        // locale suit the language of the picture.
        QLocale::setDefault(QLocale(german ? k("de_DE") : k("en_US")));
        testsupport::TestServices t;
        Localizer localizer(language);
        ScriptedPanels panels;
        t.services.localizer = &localizer;
        t.services.panels = &panels;
        QObject owner;
        SharedControllers ctl = makeSharedControllers(&owner);
        auto client = Record::create(RecordType::Client);
        auto year = Record::create(RecordType::Year);
        auto tab = Record::create(RecordType::Thelist);
        year->mutableRecords(k("thelists")).append(tab);
        client->mutableRecords(k("theYears")).append(year);
        addChart(client);
        ctl.clientController->setContent(std::make_shared<RecordList>(RecordList{client}));
        ImportController imports(t.services, ctl);
        MoneyMoneyImport mm(imports);
        QWidget main;
        main.show();
        MoneyMoneySheet sheet(&mm, &localizer, &main);
        panels.queuePath(writeSample(12));
        mm.importMoneyMoneyFile();
        ASSERT_TRUE(sheet.isVisible());
        // Lets the event loop run briefly, so that pending layout and paint work is done before
        // the picture is taken.
        QTest::qWait(50);
        sheet.grab().save(folder + k("/moneymoney_sheet_%1.png").arg(german ? k("de") : k("en")));
    }
    // The default locale belongs to the whole process, so it is put to "C" again for tests that
    // run later.
    QLocale::setDefault(QLocale(k("C")));
}
