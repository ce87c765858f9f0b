// The editing library's installer: the main window's buttons and tables, the
// preferences' commands and the Entries menu reach the entry editor.
#include "editing/addcontroller.h"
#include "editing/editinginstall.h"
#include "editing/entrylist.h"
#include "editing/itemwindow.h"
#include "editing/tabwindow.h"
#include "editing/yearwindow.h"
#include "model/listcontroller.h"
#include "platform/settingkeys.h"

#include <QAction>
#include <QMenu>
#include <QTableView>

#include "support/installfixture.h"

using namespace selvano;

namespace {

// Flattens an action list into plain strings, so that names, order and the place of a separator
// are checked in one comparison. A separator gives "-", and an action without an object name gives
// an empty string instead of dropping out.
QStringList actionNames(const QList<QAction*>& actions)
{
    QStringList names;
    for (const QAction* a : actions)
        names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return names;
}

// Runs the installer in the constructor, so each test starts with the editing library already
// wired to the host's widgets and reads the result from `features`.
class EditingInstall : public testsupport::InstallFixture {
protected:
    EditingInstall()
    {
        // The Entries menu as the shell builds it: the calculator after a separator.
        QMenu* entries = host.menu(QStringLiteral("entriesMenu"));
        // The menu has to be filled before installEditing() runs, because the tests check where
        // the installer puts its own actions relative to these.
        for (const char* name : {"addItemAction", "deleteItemAction"})
            entries->addAction(QString::fromLatin1(name))->setObjectName(QString::fromLatin1(name));
        entries->addSeparator();
        entries->addAction(QStringLiteral("calc"))->setObjectName(QStringLiteral("calculatorAction"));
        features = installEditing(services, ctl, host, &owner);
    }

    // Adds a titled record and makes it the list's only selection, because the remove commands are
    // triggered without an argument and work on what is selected.
    RecordPtr selectedRecord(ArrayController* list, RecordType type, const char* title)
    {
        auto r = Record::create(type);
        r->setValue(QStringLiteral("title"), Value::string(QString::fromLatin1(title)));
        list->addObject(r);
        list->setSelectedObjects({r});
        return r;
    }

    EditingFeatures features;
};

TEST_F(EditingInstall, TheMainWindowsButtonsReachTheirCommands)
{
    ASSERT_NE(features.addController, nullptr);
    for (const char* button : {"yearButton", "listButton", "addItemButton", "deleteItemButton"})
        EXPECT_TRUE(clickReaches(button)) << button;
}

TEST_F(EditingInstall, ThePreferencesAddCommandsAddARowToTheClientsList)
{
    // Ties each preferences command to the one controller whose list it has to change.
    const std::pair<const char*, ArrayController*> commands[] = {
        {"addAccount", ctl.accountController},
        {"addGroup", ctl.groupController},
        {"addTemplate", ctl.templateController},
    };
    for (const auto& [name, list] : commands) {
        // Counts against the state just before the trigger, so rows already in the list do not
        // matter: 3 rows before must be 4 after.
        const qsizetype before = list->arrangedObjects().size();
        host.preferencesCommand(QString::fromLatin1(name))->trigger();
        EXPECT_EQ(list->arrangedObjects().size(), before + 1) << name;
    }
}

TEST_F(EditingInstall, ThePreferencesRemoveCommandsAskFirstAndKeepTheRowOnCancel)
{
    // Templates are kept as Item records in a controller of their own, hence the Item type in the
    // last row.
    const std::tuple<const char*, ArrayController*, RecordType> commands[] = {
        {"removeAccount", ctl.accountController, RecordType::Account},
        {"removeGroup", ctl.groupController, RecordType::Group},
        {"removeTemplate", ctl.templateController, RecordType::Item},
    };
    // Each pass triggers the same command twice on the same row, first answered with Cancel and
    // then with the default. The row must survive the first and be gone after the second.
    for (const auto& [name, list, type] : commands) {
        const RecordPtr row = selectedRecord(list, type, "Bürobedarf");
        // Alerts add up over the loop, so each pass compares with the count it started from.
        const int asked = alerts.count();
        // The queued answer serves the next alert alone. The second trigger finds none queued and
        // so gets the default button.
        alerts.queueAnswer(kAlertAlternate); // Cancel
        host.preferencesCommand(QString::fromLatin1(name))->trigger();
        EXPECT_EQ(alerts.count(), asked + 1) << name;
        EXPECT_TRUE(list->arrangedObjects().contains(row)) << name;
        host.preferencesCommand(QString::fromLatin1(name))->trigger(); // Delete, the default
        EXPECT_FALSE(list->arrangedObjects().contains(row)) << name;
    }
}

TEST_F(EditingInstall, RowCommandsSitInTheTablesContextMenusAndTheEntriesMenu)
{
    const std::pair<const char*, QStringList> tables[] = {
        {"yearsTable", {QStringLiteral("editYearAction"), QStringLiteral("deleteYearAction")}},
        {"listsTable", {QStringLiteral("editTabAction"), QStringLiteral("deleteTabAction")}},
        {"itemsTable", {QStringLiteral("duplicateItemAction"), QStringLiteral("makeTemplateAction")}},
    };
    // Qt builds this kind of context menu from the widget's own action list, so both the list and
    // the policy have to be right for the rows to appear.
    for (const auto& [name, expected] : tables) {
        QTableView* table = host.table(QString::fromLatin1(name));
        EXPECT_EQ(actionNames(table->actions()), expected) << name;
        EXPECT_EQ(table->contextMenuPolicy(), Qt::ActionsContextMenu) << name;
    }
    EXPECT_EQ(host.table(QStringLiteral("yearsTable"))->actions().first()->text(), QStringLiteral("«Edit Year…»"));
    // After "Delete Entry", before the separator above the calculator.
    EXPECT_EQ(actionNames(host.menu(QStringLiteral("entriesMenu"))->actions()),
              (QStringList{QStringLiteral("addItemAction"), QStringLiteral("deleteItemAction"),
                           QStringLiteral("duplicateItemAction"), QStringLiteral("makeTemplateAction"), QStringLiteral("-"),
                           QStringLiteral("calculatorAction")}));
}

TEST_F(EditingInstall, TheWindowsAreTheMainWindowsAndTheEntryWindowHasItsReceiptArea)
{
    // The casts give the braced list a single element type; the three windows are of different
    // classes, and only the entry window is read through get().
    for (QWidget* w : {static_cast<QWidget*>(features.itemWindow.get()), static_cast<QWidget*>(features.yearWindow),
                       static_cast<QWidget*>(features.tabWindow)}) {
        // Stops before the parent is read through a null pointer.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget(), host.mainWindow());
    }
    EXPECT_NE(features.entryAttachment, nullptr);
    EXPECT_NE(features.tabFiles, nullptr);
    EXPECT_NE(features.yearFiles, nullptr);
}

} // namespace

// The entry editor starts as soon as the installer made it: the entries are sorted by date and
// the welcome sheet comes 0.4 seconds later, without any further start-up call, so the windows
// built after it do not push the sheet back.
TEST_F(EditingInstall, TheEntryEditorStartsWithItsInstallerAndTheWelcomeSheetFollowsAfterTheDelay)
{
    const QList<SortDescriptor>& order = ctl.itemsController->sortDescriptors();
    // Asserted rather than expected, since front() on an empty list is undefined.
    ASSERT_EQ(order.size(), 1);
    EXPECT_EQ(order.front().keyPath, QStringLiteral("properties.date"));
    EXPECT_TRUE(order.front().ascending);
    // Cleared first, so that finding it true later proves the delayed step set it.
    settings.set(settingkeys::windowAllowed, false);
    // 0.39 and then 0.02 more bracket the 0.4 second delay without landing on it, so rounding in
    // the summed time cannot decide the result.
    scheduler.advance(0.39);
    EXPECT_FALSE(features.addController->sheets().isWelcomeSheetShown());
    EXPECT_FALSE(settings.get(settingkeys::windowAllowed));
    scheduler.advance(0.02);
    EXPECT_TRUE(features.addController->sheets().isWelcomeSheetShown());
    EXPECT_TRUE(settings.get(settingkeys::windowAllowed));
    // The start-up wiring runs once: a later call schedules no second sheet.
    features.addController->sheets().closeWelcomeSheet();
    // With the sheet closed, a second scheduled one would show within the 1.0 second that follows,
    // well beyond the 0.4 second delay.
    features.addController->awakeEntryEditor();
    scheduler.advance(1.0);
    EXPECT_FALSE(features.addController->sheets().isWelcomeSheetShown());
}

// The entry window closed, by OK or by its close box: the keyboard is back in the main window's
// entries, on the entry just typed, not in whatever field comes first there.
TEST_F(EditingInstall, AfterTheEntryWindowClosesTheKeyboardIsInTheEntries)
{
    // A new entry needs a selected tab, so the selection is made from the client down to the tab.
    ctl.clientController->setSelectedObjects({client});
    ctl.yearController->setSelectedObjects({year});
    ctl.listController->setSelectedObjects({tab});
    QWidget* main = host.mainWindow();
    QTableView* items = host.table(QStringLiteral("itemsTable"));
    QTableView* years = host.table(QStringLiteral("yearsTable"));
    main->show();
    EntryEditing& entries = features.addController->entries();
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "OK");
        // Moves the focus away from the entries in each pass; otherwise the second pass would
        // start with the focus the first one left there and prove nothing.
        years->setFocus();
        // focusWidget() on the window names the child that last took the focus, even when the
        // window is not the active one, so this does not depend on the desktop.
        ASSERT_EQ(main->focusWidget(), years);
        host.hiddenButton(QStringLiteral("addItemButton"))->click();
        ItemWindow* w = features.itemWindow.get();
        ASSERT_TRUE(w && w->isVisible());
        entries.selectExpense();
        scheduler.runPending();
        // Title and amount are there to get OK past the entry checks. A refused save would leave
        // the window open and stop at the visibility assertion below.
        entries.setEntryValue(QStringLiteral("title"), Value::string(QStringLiteral("Papier")));
        entries.setSumFieldText(QStringLiteral("12"));
        if (closeBox)
            w->close();
        else
            w->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        ASSERT_FALSE(w->isVisible());
        EXPECT_EQ(main->focusWidget(), items);
    }
}
