/*
 * Checks a toolbar controller from outside: which identifiers it shows, how its factory builds
 * items, how an arrangement is edited, stored and read back, and how the customisation dialog
 * hands its result over. Identifiers are the common currency: they sit in the arrangement, in the
 * stored dictionary and in the object name of each toolbar action, so one list can be compared at
 * all three places. Most tests get their controller from the fixture, whose handler collects
 * triggered action names. The last two tests work without the fixture, with real localizers in
 * German and English.
 */
#include "platform/images.h"
#include "platform/localization.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/testing/recordinglocalizer.h"
#include "shell/maintoolbar.h"
#include "shell/toolbarcustomization.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QToolBar>
#include <QWidgetAction>

#include <memory>

#include "support/testsupport.h"

using namespace selvano;

namespace {

// The order matters, since whole lists are compared. The 15 entries are ten commands, three fixed
// spaces and two flexible ones; later tests rely on these numbers and on the calculator being
// first and the journal last.
const QStringList kDefault = {RechnerItemIdentifier,      ToolbarSpaceItemIdentifier,
                              JahrItemIdentifier,         NewEntryItemIdentifier,
                              ToolbarFlexibleSpaceItemIdentifier, PostenItemIdentifier,
                              DeleteItemIdentifier,       ToolbarFlexibleSpaceItemIdentifier,
                              ToolbarSpaceItemIdentifier, SearchItemIdentifier,
                              VoranmeldungItemIdentifier, ToolbarSpaceItemIdentifier,
                              UebersichtItemIdentifier,   KassenbuchItemIdentifier,
                              JournalItemIdentifier};

// Holds the same ten commands as the default plus the three spacing items. Its order is also the
// order in which the palette offers unused items.
const QStringList kAllowed = {JahrItemIdentifier,       NewEntryItemIdentifier,   PostenItemIdentifier,
                              DeleteItemIdentifier,     VoranmeldungItemIdentifier, RechnerItemIdentifier,
                              UebersichtItemIdentifier, KassenbuchItemIdentifier, JournalItemIdentifier,
                              SearchItemIdentifier,     ToolbarSeparatorItemIdentifier, ToolbarSpaceItemIdentifier,
                              ToolbarFlexibleSpaceItemIdentifier};

// Reads what the toolbar widget really holds, independent of the list the controller reports. It
// works only because each action carries its identifier as object name, spacers and separators
// included.
QStringList shownIdentifiers(const QToolBar* toolbar)
{
    QStringList ids;
    for (const QAction* a : toolbar->actions())
        ids << a->objectName();
    return ids;
}

// The controllers receive pointers to these members. Tests keep their controllers as locals, so
// they are gone before the fixture and its members are destroyed.
class Toolbar : public ::testing::Test {
protected:
    Toolbar() : images(Paths::systemRoots().resources) {}

    // Without an argument the controller works on the fixture's own settings. Tests that need a
    // particular store pass one and must keep it alive as long as the controller.
    std::unique_ptr<ToolbarController> make(SettingsStore* store = nullptr)
    {
        auto c = std::make_unique<ToolbarController>(store ? store : &settings, &localizer, &images);
        c->setActionHandler([this](const QString& action) { sent << action; });
        return c;
    }

    SettingsStore settings{QString()};
    // Returns a looked-up text wrapped in « and », so a label that bypassed the localizer would
    // lack the marks and fail the comparison.
    RecordingLocalizer localizer{true};
    ImageLibrary images;
    QStringList sent;
};

} // namespace

TEST_F(Toolbar, WithoutAStoredArrangementShowsTheFifteenDefaultEntries)
{
    auto c = make();
    EXPECT_EQ(c->toolbarDefaultItemIdentifiers(), kDefault);
    EXPECT_EQ(c->itemIdentifiers(), kDefault);
    EXPECT_EQ(shownIdentifiers(c->toolbar()), kDefault);
    EXPECT_EQ(c->toolbar()->actions().size(), 15);
    EXPECT_EQ(c->toolbar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // Nothing is stored until the user arranges the toolbar.
    EXPECT_FALSE(settings.contains(ToolbarController::configurationKey()));
}

TEST_F(Toolbar, TheSpacingItemsAreBlanksAndTheFlexibleOnesTakeTheRoom)
{
    QMainWindow window;
    auto c = make();
    window.addToolBar(c->toolbar());
    window.resize(1400, 300);
    window.show();
    // Widths are settled only once the window is shown and its layout events have run. The 1400
    // pixels above leave spare room for the flexible items to grow into.
    QApplication::processEvents();
    int fixed = 0, flexible = 0;
    for (QAction* a : c->toolbar()->actions()) {
        auto* spacer = qobject_cast<QWidgetAction*>(a);
        // Command entries are plain actions and are skipped; only the spacing items are widget
        // actions.
        if (!spacer)
            continue;
        QWidget* w = c->toolbar()->widgetForAction(a);
        ASSERT_NE(w, nullptr);
        if (a->objectName() == ToolbarFlexibleSpaceItemIdentifier) {
            ++flexible;
            EXPECT_EQ(w->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
            EXPECT_GT(w->width(), 40);
        } else {
            ++fixed;
            EXPECT_EQ(w->width(), 16);
        }
    }
    // The totals match kDefault and also prove that the loop met spacers at all, as it would
    // otherwise pass without checking anything.
    EXPECT_EQ(fixed, 3);
    EXPECT_EQ(flexible, 2);
}

TEST_F(Toolbar, TheFactoryBuildsTheTwelveItemsWithTheirTextsImagesAndActions)
{
    auto c = make();
    // Twelve rows: the ten allowed commands plus print and export, which the factory can build
    // although the toolbar does not allow them. Labels and tooltips are the German texts that
    // serve as lookup keys.
    const struct {
        QString id;
        const char* label;
        const char* action;
        const char* toolTip;
    } cases[] = {
        {NewEntryItemIdentifier, "Neue Abrechnung", "listButtonAction", "Hier klicken um einen neuen Abrechnungszeitraum anzulegen"},
        {JahrItemIdentifier, "Neues Jahr", "yearButtonAction", "Hier klicken um einen neues Jahr anzulegen"},
        {PostenItemIdentifier, "Neuer Posten", "addItemButtonAction", "Hier klicken um einen neuen Posten anzulegen"},
        {DeleteItemIdentifier, "Posten löschen", "deleteItemButtonAction", "Hier klicken um ausgewählten Posten zu löschen"},
        {RechnerItemIdentifier, "Rechner", "calculatorButtonAction", "Hier klicken um den Taschnrechner zu öffnen"},
        {PrintItemIdentifier, "Drucken", "printButtonAction", "Hier klicken um Übersicht Abrechnungszeitraum zu drucken"},
        {ExportItemIdentifier, "Exportieren", "exportButtonAction", "Hier klicken um Übersicht Abrechnungszeitraum zu exportieren"},
        {JournalItemIdentifier, "Berichte", "journalButtonAction", "Hier klicken um Berichte zu erstellen, drucken und exportieren"},
        {SearchItemIdentifier, "Suche", "searchButtonAction", "Hier klicken um nach Posten zu suchen"},
        {VoranmeldungItemIdentifier, "Voranmeldung", "voranmeldungButtonAction", "Hier klicken um Voranmeldung vorzubereiten und zu verwalten"},
        {KassenbuchItemIdentifier, "Kassenbuch", "kassenbuchButtonAction", "Hier klicken um das Kassenbuch einzusehen und auszudrucken"},
        {UebersichtItemIdentifier, "Übersicht", "ubersichtButtonAction", "Hier klicken um die Jahresübersicht einzusehen"},
    };
    QObject owner;
    for (const auto& k : cases) {
        for (bool willBeInserted : {true, false}) {
            // Emptied for each item, so the comparison below proves that one trigger sends exactly
            // one action name.
            sent.clear();
            QAction* item = c->itemForItemIdentifier(k.id, willBeInserted, &owner);
            ASSERT_NE(item, nullptr) << qPrintable(k.id);
            // Texts are looked up (the recording localiser marks them).
            EXPECT_EQ(item->text(), QStringLiteral("«") + QString::fromUtf8(k.label) + QStringLiteral("»"));
            EXPECT_EQ(item->toolTip(), QStringLiteral("«") + QString::fromUtf8(k.toolTip) + QStringLiteral("»"));
            EXPECT_FALSE(item->icon().isNull()) << qPrintable(k.id);
            item->trigger();
            EXPECT_EQ(sent, QStringList{QString::fromUtf8(k.action)});
        }
    }
    // The factory makes command items only. For a space, a separator, an unknown or an empty
    // identifier it returns null, so callers must handle that case.
    for (const QString& other : {ToolbarSpaceItemIdentifier, ToolbarSeparatorItemIdentifier, QStringLiteral("Nope"), QString()})
        EXPECT_EQ(c->itemForItemIdentifier(other, true, &owner), nullptr) << qPrintable(other);
}

TEST_F(Toolbar, ThePaletteOffersTheAllowedItemsAndNeverPrintOrExport)
{
    auto c = make();
    EXPECT_EQ(c->toolbarAllowedItemIdentifiers(), kAllowed);

    // The arguments are current items, allowed items and default items. With nothing in use, the
    // palette is the whole allowed list in its own order.
    ToolbarArrangement empty({}, kAllowed, kDefault);
    EXPECT_EQ(empty.palette(), kAllowed);
    // With the default arrangement every command is in use: only the spacing items are left.
    ToolbarArrangement full(kDefault, kAllowed, kDefault);
    EXPECT_EQ(full.palette(), (QStringList{ToolbarSeparatorItemIdentifier, ToolbarSpaceItemIdentifier,
                                           ToolbarFlexibleSpaceItemIdentifier}));
    // Insertion is checked against the allowed list, not against what the factory can build. A
    // refused insert returns false and leaves the items untouched.
    EXPECT_FALSE(empty.insert(PrintItemIdentifier, 0));
    EXPECT_FALSE(empty.insert(ExportItemIdentifier, 0));
    EXPECT_TRUE(empty.items().isEmpty());

    // The dialog is built directly and not shown, since its palette rows are filled on
    // construction. Each row keeps its identifier under the user role.
    ToolbarCustomizeDialog dialog(*c, &localizer, &images);
    QStringList offered;
    for (int i = 0; i < dialog.paletteList()->count(); ++i)
        offered << dialog.paletteList()->item(i)->data(Qt::UserRole).toString();
    EXPECT_FALSE(offered.contains(PrintItemIdentifier));
    EXPECT_FALSE(offered.contains(ExportItemIdentifier));
}

TEST_F(Toolbar, ArrangementEditsKeepCommandsUniqueAndSpacingFree)
{
    ToolbarArrangement a({JahrItemIdentifier, SearchItemIdentifier}, kAllowed, kDefault);
    EXPECT_FALSE(a.insert(JahrItemIdentifier, 0));              // already there
    EXPECT_TRUE(a.insert(ToolbarSpaceItemIdentifier, 1));
    EXPECT_TRUE(a.insert(ToolbarSpaceItemIdentifier, 1));       // spacing as often as wanted
    EXPECT_TRUE(a.insert(RechnerItemIdentifier, 99));           // out of range: at the end
    EXPECT_EQ(a.items(), (QStringList{JahrItemIdentifier, ToolbarSpaceItemIdentifier, ToolbarSpaceItemIdentifier,
                                      SearchItemIdentifier, RechnerItemIdentifier}));
    // Takes the calculator from index 4 to the front: calculator, year, space, space, search. The
    // next move is refused because 5 lies past the last index, 4, and removeAt(1) then drops the
    // year item.
    EXPECT_TRUE(a.move(4, 0));
    EXPECT_FALSE(a.move(0, 5));
    EXPECT_TRUE(a.removeAt(1));
    EXPECT_FALSE(a.removeAt(-1));
    EXPECT_EQ(a.items(), (QStringList{RechnerItemIdentifier, ToolbarSpaceItemIdentifier, ToolbarSpaceItemIdentifier,
                                      SearchItemIdentifier}));
    // A removed command becomes available again in the palette.
    EXPECT_TRUE(a.palette().contains(JahrItemIdentifier));
    a.restoreDefault();
    EXPECT_EQ(a.items(), kDefault);
}

TEST_F(Toolbar, ACustomisedArrangementSurvivesARestart)
{
    const QString file = testsupport::home() + QStringLiteral("/toolbar-restart.plist");
    const QStringList mine = {SearchItemIdentifier, ToolbarSeparatorItemIdentifier, PostenItemIdentifier,
                              ToolbarFlexibleSpaceItemIdentifier, RechnerItemIdentifier};
    {
        SettingsStore store(file);
        ASSERT_TRUE(store.load());
        // Declared after the store, so it is destroyed before it at the end of the block.
        auto c = make(&store);
        int changes = 0;
        QObject::connect(c.get(), &ToolbarController::arrangementChanged, [&changes] { ++changes; });
        c->setItemIdentifiers(mine);
        // Setting a whole list of five items counts as one change, not one per item.
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(shownIdentifiers(c->toolbar()), mine);
    } // the store writes on destruction
    SettingsStore again(file);
    ASSERT_TRUE(again.load());
    // The stored form is a dictionary under the configuration key, with the array of identifiers
    // under its own key inside.
    const Value stored = again.value(ToolbarController::configurationKey()).toDict().value(ToolbarController::kItemIdentifiersKey);
    EXPECT_EQ(stored.toArray().size(), mine.size());
    auto c = make(&again);
    EXPECT_EQ(c->itemIdentifiers(), mine);
    EXPECT_EQ(shownIdentifiers(c->toolbar()), mine);

    // Emptied by the user: an empty toolbar, not the default.
    c->setItemIdentifiers({});
    // A second controller on the same store reads the empty list back. A stored empty array
    // therefore differs from no stored value, which gives the default.
    EXPECT_TRUE(make(&again)->itemIdentifiers().isEmpty());
}

TEST_F(Toolbar, AStoredArrangementIsCleanedOfWhatTheToolbarDoesNotAllow)
{
    // In the first row print, export, the unknown name, the number 7 and the second year item are
    // dropped, while both spaces stay because spacing may repeat. In the other two rows the value
    // or the inner entry has the wrong type, so the whole default applies instead of an empty
    // toolbar.
    const struct {
        Value stored;
        QStringList expected;
    } cases[] = {
        {Value::dict(Dict{{ToolbarController::kItemIdentifiersKey,
                           Value::array({Value::string(PrintItemIdentifier), Value::string(JahrItemIdentifier),
                                         Value::string(QStringLiteral("Unknown")), Value::string(JahrItemIdentifier),
                                         Value::int32(7), Value::string(ToolbarSpaceItemIdentifier),
                                         Value::string(ToolbarSpaceItemIdentifier), Value::string(ExportItemIdentifier)})}}),
         {JahrItemIdentifier, ToolbarSpaceItemIdentifier, ToolbarSpaceItemIdentifier}},
        {Value::string(QStringLiteral("garbage")), kDefault},
        {Value::dict(Dict{{ToolbarController::kItemIdentifiersKey, Value::string(QStringLiteral("x"))}}), kDefault},
    };
    for (const auto& k : cases) {
        // Must be set before make(), so that a fresh controller reads each case.
        settings.setValue(ToolbarController::configurationKey(), k.stored);
        EXPECT_EQ(make()->itemIdentifiers(), k.expected) << qPrintable(debugString(k.stored));
    }
}

TEST_F(Toolbar, TheCustomisationDialogAppliesOnlyWhenConfirmed)
{
    QMainWindow window;
    auto c = make();
    window.addToolBar(c->toolbar());

    // The palette call returns while the dialog is still open, so the test can drive it as a child
    // of the window. The lambda returns a value and so cannot use ASSERT; each caller checks for
    // null itself.
    const auto openDialog = [&] {
        c->runCustomizationPalette(&window);
        auto* d = window.findChild<ToolbarCustomizeDialog*>();
        EXPECT_NE(d, nullptr);
        return d;
    };

    // Remove the calculator (the first item), then cancel: nothing changes.
    ToolbarCustomizeDialog* d = openDialog();
    ASSERT_NE(d, nullptr);
    d->toolbarList()->setCurrentRow(0);
    d->findChild<QPushButton*>(QStringLiteral("removeButton"))->click();
    // The dialog edits its own arrangement: it is down to 14 items while the controller still has
    // 15.
    EXPECT_EQ(d->arrangement().items().size(), 14);
    d->reject();
    // Deferred deletions are delivered explicitly here. Otherwise the old dialog could still be a
    // child of the window and the next findChild might return it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // delete-on-close
    EXPECT_EQ(c->itemIdentifiers(), kDefault);
    EXPECT_FALSE(settings.contains(ToolbarController::configurationKey()));

    // Remove it, put it back at the end, move it up one, confirm.
    d = openDialog();
    ASSERT_NE(d, nullptr);
    d->toolbarList()->setCurrentRow(0);
    d->findChild<QPushButton*>(QStringLiteral("removeButton"))->click();
    // The selected row decides where the added item goes, so the last one is chosen first.
    d->toolbarList()->setCurrentRow(d->toolbarList()->count() - 1);
    // Palette rows follow the arrangement's palette, so an index there is also a list row. Only
    // the calculator is unused, so it comes before the three spacing items, at row 0.
    const int calculatorRow = int(d->arrangement().palette().indexOf(RechnerItemIdentifier));
    ASSERT_GE(calculatorRow, 0);
    d->paletteList()->setCurrentRow(calculatorRow);
    d->findChild<QPushButton*>(QStringLiteral("addButton"))->click();
    // Works without a new selection because the item just added is the current one.
    d->findChild<QPushButton*>(QStringLiteral("moveUpButton"))->click();
    d->accept();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Without the calculator 14 items remain. Added at the end it has index 14, and one step up
    // gives 13, just before the journal item.
    QStringList expected = kDefault.mid(1);
    expected.insert(expected.size() - 1, RechnerItemIdentifier);
    EXPECT_EQ(c->itemIdentifiers(), expected);
    EXPECT_EQ(shownIdentifiers(c->toolbar()), expected);
    EXPECT_TRUE(settings.contains(ToolbarController::configurationKey()));

    // Restore Default brings back the fifteen entries.
    d = openDialog();
    ASSERT_NE(d, nullptr);
    // Changes only the dialog's arrangement; accepting it is what carries the default over to the
    // controller.
    d->findChild<QPushButton*>(QStringLiteral("restoreDefaultButton"))->click();
    d->accept();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(c->itemIdentifiers(), kDefault);
}

TEST(ToolbarTexts, EveryGermanKeyHasAnEnglishText)
{
    Localizer english(Localizer::Language::English);
    // Checked first, because without a loaded table the comparisons below would say nothing about
    // single texts.
    ASSERT_TRUE(english.hasTranslations());
    for (const ToolbarItemDescription& info : ToolbarController::itemDescriptions()) {
        // An unchanged key counts as a missing translation, so an English text spelled like its
        // German key would fail too.
        EXPECT_NE(english.text(info.labelKey), info.labelKey);
        EXPECT_NE(english.text(info.toolTipKey), info.toolTipKey);
    }
    // And the German program shows the keys themselves.
    Localizer german(Localizer::Language::German);
    EXPECT_EQ(german.text(QStringLiteral("Neue Abrechnung")), QStringLiteral("Neue Abrechnung"));
}

TEST(ToolbarTexts, TheToolbarsOwnTitleIsInTheUsersLanguage)
{
    // The title the desktop shows for the toolbar (its context menu of bars, a detached bar).
    SettingsStore settings{QString()};
    const struct {
        Localizer::Language language;
        const char* title;
    } cases[] = {{Localizer::Language::German, "Symbolleiste"}, {Localizer::Language::English, "Toolbar"}};
    for (const auto& c : cases) {
        Localizer localizer(c.language);
        // No image library is passed: the controller must be constructible without one, and the
        // title does not depend on it.
        ToolbarController controller(&settings, &localizer, nullptr);
        EXPECT_EQ(controller.toolbar()->windowTitle(), QString::fromUtf8(c.title));
    }
}
