// The CSV sheet and the File menu's import items over the import controller.
#include "import/csvimportsheet.h"
#include "import/importmenu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "importfixture.h"

using namespace selvano;
using namespace importtest;

namespace {

// Both tests share one controller, settings and queued panel answers from the base class; the
// plain main window only serves as the sheet's parent.
class CsvImportSheetTest : public ImportFixture {
protected:
    // Set in the constructor, so the flag is on before a test body builds its sheet; the picture
    // test has no fixture and sets the same key itself.
    CsvImportSheetTest() { settings.setBool(k("1CSVBOOL"), true); }
    QWidget mainWindow;
};

} // namespace

TEST_F(CsvImportSheetTest, TheSheetFollowsTheControllerAndSetsTheLayout)
{
    mainWindow.show();
    CsvImportSheet sheet(imports.get(), &localizer, &mainWindow);
    EXPECT_FALSE(sheet.isVisible());
    // Nothing here calls show() on the sheet: opening goes through the controller, so a visible
    // sheet proves that it follows the controller's state.
    imports->csv().openCSVImport();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    auto* older = sheet.findChild<QRadioButton*>(k("eightColumnsButton"));
    auto* nine = sheet.findChild<QRadioButton*>(k("nineColumnsButton"));
    ASSERT_TRUE(older && nine);
    EXPECT_TRUE(nine->isChecked());
    older->click();
    EXPECT_EQ(imports->csv().layout(), CsvLayout::OlderEightColumns);

    // Choose File… with a cancelled panel: the sheet stays.
    panels.queueCancel();
    // The panel's answer has to be queued first, because click() runs the connected handlers
    // before it returns.
    sheet.findChild<QPushButton*>(k("loadCSVButton"))->click();
    EXPECT_TRUE(sheet.isVisible());
    // A chosen file in the older layout: the sheet goes, the entry is there.
    panels.queuePath(writeCsv(k("older.csv"), k("1/02/14;Bürobedarf;B-001;Büro;4930;Bürobedarf;19;-119")));
    // The older layout picked above still applies, since the cancelled panel left the sheet open;
    // its number is the third cell, B-001.
    sheet.findChild<QPushButton*>(k("loadCSVButton"))->click();
    EXPECT_FALSE(sheet.isVisible());
    ASSERT_EQ(entries().size(), 1);
    EXPECT_EQ(entries().front()->text(k("number")), k("B-001"));

    // Opening again starts with nine columns; Escape cancels.
    imports->csv().openCSVImport();
    EXPECT_TRUE(nine->isChecked());
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    // Escape has to reach the controller as well; a widget that merely hid itself would leave the
    // sheet's name set here.
    EXPECT_TRUE(imports->openSheet().isEmpty());
    EXPECT_EQ(entries().size(), 1);
}

TEST_F(CsvImportSheetTest, TheImportMenuItems)
{
    QMenu menu;
    installImportCommands(&menu, imports.get(), &localizer);
    for (const QString& name : importMenuCommands())
        ASSERT_TRUE(menu.findChild<QAction*>(name)) << name.toStdString();
    menu.findChild<QAction*>(k("importCSVEntriesAction"))->trigger();
    EXPECT_TRUE(imports->isSheetOpen(ImportController::kCSVImportSheet));
    imports->csv().cancelCSVImport();
    panels.queueCancel();
    menu.findChild<QAction*>(k("importExternalFileAction"))->trigger();
    // One panel in all: the CSV command opened its sheet without asking for a file, so the
    // recorded panel belongs to the second command.
    ASSERT_EQ(panels.count(), 1);
    EXPECT_EQ(panels.last().open.title, k("Aus externem Programm importieren"));
}

// Pictures of the sheet and the menu items in both languages, for a look:
// SELVANO_SCREENSHOTS names the folder.
TEST(CsvImportSheetPictures, Screenshots)
{
    const QString folder = qEnvironmentVariable("SELVANO_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "SELVANO_SCREENSHOTS not set";
    for (const auto language : {Localizer::Language::German, Localizer::Language::English}) {
        const QString suffix = language == Localizer::Language::German ? k("_de") : k("_en");
        testsupport::TestServices t;
        t.settings.setBool(k("1CSVBOOL"), true);
        Localizer texts(language);
        // Replaced before the controller is built from these services; sheet and menu get the same
        // object, so each picture is in one language.
        t.services.localizer = &texts;
        QObject owner;
        SharedControllers ctl = makeSharedControllers(&owner);
        auto client = Record::create(RecordType::Client);
        auto year = Record::create(RecordType::Year);
        year->mutableRecords(k("thelists")) = {Record::create(RecordType::Thelist)};
        client->mutableRecords(k("theYears")) = {year};
        ctl.clientController->setContent(std::make_shared<RecordList>(RecordList{client}));
        ImportController imports(t.services, ctl);
        QWidget main;
        main.resize(900, 600);
        main.show();
        CsvImportSheet sheet(&imports, &texts, &main);
        imports.csv().openCSVImport();
        // Runs the event loop so that pending layout and paint events are handled before the
        // picture is taken.
        QTest::qWait(100);
        sheet.grab().save(folder + k("/csvimport_sheet") + suffix + k(".png"));
        imports.csv().cancelCSVImport();
        QMenu menu;
        installImportCommands(&menu, &imports, &texts);
        // popup() returns at once, where exec() would block until the menu closes and no picture
        // could be taken.
        menu.popup(QPoint(20, 20));
        QTest::qWait(100);
        menu.grab().save(folder + k("/csvimport_menu") + suffix + k(".png"));
        menu.hide();
    }
}
