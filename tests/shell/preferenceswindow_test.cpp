// The preferences window: its toolbar, switching panes, the resize that keeps
// the top edge, and the controls tied to settings keys and client records.
#include "model/appdelegate.h"
#include "model/sharedcontrollers.h"
#include "platform/images.h"
#include "platform/testing/recordinglocalizer.h"
#include "shell/mainwindow.h"
#include "shell/preferenceswindow.h"

#include "support/servicesfixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using namespace selvano;

namespace {

class Prefs : public ::testing::Test {
protected:
    // The order matters: the localizer enters the services before the delegate is made from them,
    // and the clients are loaded and the first one selected before the window is built. The window
    // therefore starts with a client to show.
    Prefs() : images(Paths::systemRoots().resources)
    {
        services.services.localizer = &localizer;
        controllers = makeSharedControllers(&owner);
        delegate = new SelvanoAppDelegate(services.services, controllers, &owner);
        main = std::make_unique<MainWindow>(controllers, &images);
        delegate->setWindows(main.get());
        auto clients = std::make_shared<RecordList>();
        for (const char* company : {"Alpha GmbH", "Beta KG"}) {
            RecordPtr c = Record::create(RecordType::Client);
            c->setValue(QStringLiteral("company"), Value::string(QString::fromUtf8(company)));
            clients->append(c);
        }
        delegate->setClients(clients);
        controllers.clientController->setSelectionIndex(0);
        prefs = std::make_unique<PreferencesWindow>(
            PreferencesWindow::Context{&services.settings, &localizer, &images, &services.alerts, controllers, delegate},
            nullptr);
        // Without animation a call to changePanes has reached its final geometry when it returns.
        // One test turns it on again and has to wait for the end.
        prefs->setAnimated(false);
        main->setPreferencesWindow(prefs.get());
    }

    // Takes the windows down in the reverse of the order they were made, while the controllers,
    // images and localizer they were given still exist.
    ~Prefs() override
    {
        prefs.reset();
        main.reset();
    }

    // Reads through the delegate's current list: 0 is Alpha GmbH and 1 is Beta KG as long as a
    // test has not created or deleted a client.
    RecordPtr client(int i) const { return delegate->clients()->at(i); }
    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // What the window adds to the height of a pane; the geometry tests expect pane height plus
    // this value.
    int toolbarHeight() const { return prefs->toolbar()->sizeHint().height(); }
    // Collects all checked actions instead of stopping at the first. Comparing the result with a
    // list of one name thus proves both that the right button is checked and that no other is.
    QStringList checkedPanes() const
    {
        QStringList out;
        for (QAction* a : prefs->toolbar()->actions())
            if (a->isChecked())
                out << a->objectName();
        return out;
    }

    testsupport::TestServices services;
    RecordingLocalizer localizer;
    ImageLibrary images;
    // Passed as owner to the controllers and the delegate, so the raw delegate pointer below is
    // not deleted by the fixture. It is declared before the windows and so outlives them.
    QObject owner;
    SharedControllers controllers;
    SelvanoAppDelegate* delegate = nullptr;
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<PreferencesWindow> prefs;
};

} // namespace

TEST_F(Prefs, StartsAtGeneralCentredWithAFixedToolbarOfSevenPanes)
{
    EXPECT_EQ(prefs->windowTitle(), QStringLiteral("Preferences - General"));
    EXPECT_EQ(prefs->currentPane(), int(PreferencesWindow::General));
    EXPECT_EQ(checkedPanes(), QStringList{QStringLiteral("GeneralItemIdentifier")});
    EXPECT_TRUE(prefs->pane(PreferencesWindow::General)->isVisibleTo(prefs.get()));
    // QRect::center works in whole pixels, so a centred window may be one pixel off.
    EXPECT_LE((prefs->frameGeometry().center() - available().center()).manhattanLength(), 1);

    QToolBar* bar = prefs->toolbar();
    EXPECT_EQ(bar->objectName(), QStringLiteral("Selvano.kvpreferencepanel.toolbar"));
    EXPECT_FALSE(bar->isMovable());
    EXPECT_FALSE(bar->isFloatable());
    EXPECT_EQ(bar->contextMenuPolicy(), Qt::PreventContextMenu);
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QStringList labels, names;
    QList<int> tags;
    for (QAction* a : bar->actions()) {
        labels << a->text();
        names << a->objectName();
        tags << a->data().toInt();
        EXPECT_TRUE(a->isCheckable());
        EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
        // An ASSERT, because the next line goes through the pointer.
        ASSERT_NE(a->actionGroup(), nullptr);
        EXPECT_TRUE(a->actionGroup()->isExclusive());
    }
    EXPECT_EQ(labels, (QStringList{"General", "Taxes", "Clients", "Data", "Categories", "Accounts", "Templates"}));
    EXPECT_EQ(names, (QStringList{"GeneralItemIdentifier", "DatevItemIdentifier", "AccountItemIdentifier",
                                  "DataItemIdentifier", "CategoriesItemIdentifier", "AccountsItemIdentifier",
                                  "TemplatesItemIdentifier"}));
    // The tag in an action's data is not its position in the toolbar: the second button, Taxes,
    // has tag 6 and the third, Clients, has tag 5.
    EXPECT_EQ(tags, (QList<int>{0, 6, 5, 1, 2, 3, 4}));
    // The labels are looked up.
    for (const QString& label : labels)
        EXPECT_TRUE(localizer.keys().contains(label)) << label.toStdString();
}

TEST_F(Prefs, EachTagShowsItsPaneAloneInTheContentView)
{
    // Listed by tag, not in toolbar order. Names are easily mixed up here: accountView with
    // AccountItemIdentifier is the pane titled Clients (5), while accountsView with
    // AccountsItemIdentifier is the one titled Accounts (3).
    const struct {
        int tag;
        const char* view;
        const char* title;
        const char* identifier;
    } cases[] = {
        {0, "generalView", "Preferences - General", "GeneralItemIdentifier"},
        {1, "dataView", "Preferences - Data", "DataItemIdentifier"},
        {2, "categoriesView", "Preferences - Categories", "CategoriesItemIdentifier"},
        {3, "accountsView", "Preferences - Accounts", "AccountsItemIdentifier"},
        {4, "templatesView", "Preferences - Templates", "TemplatesItemIdentifier"},
        {5, "accountView", "Preferences - Clients", "AccountItemIdentifier"},
        {6, "datevView", "Preferences - Taxes", "DatevItemIdentifier"},
    };
    prefs->show();
    for (const auto& c : cases) {
        prefs->changePanes(c.tag);
        QWidget* pane = prefs->pane(c.tag);
        EXPECT_EQ(pane->objectName(), QString::fromLatin1(c.view));
        EXPECT_EQ(prefs->windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(checkedPanes(), QStringList{QString::fromLatin1(c.identifier)}) << c.tag;
        EXPECT_TRUE(pane->isVisible()) << c.tag;
        // The pane shown is the only direct child of the content view, so the panes left before
        // have been taken out of it and not merely hidden.
        EXPECT_EQ(prefs->contentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly), QList<QWidget*>{pane})
            << c.tag;
    }
    // The toolbar's buttons switch as well.
    prefs->paneAction(PreferencesWindow::Clients)->trigger();
    EXPECT_EQ(prefs->windowTitle(), QStringLiteral("Preferences - Clients"));
    // A tag outside 0 to 6 chooses nothing.
    for (int tag : {-1, 7, 99}) {
        // -1 and 7 are the direct neighbours of the valid range. Neither the pane nor the title
        // may move from Clients, the last valid choice.
        prefs->changePanes(tag);
        EXPECT_EQ(prefs->currentPane(), int(PreferencesWindow::Clients));
        EXPECT_EQ(prefs->windowTitle(), QStringLiteral("Preferences - Clients"));
    }
}

TEST_F(Prefs, TallToShortKeepsTheTopEdgeAndFitsThePaneBelowTheToolbar)
{
    // Away from the corner and from the centre, so a kept top edge can be told from a window that
    // was placed anew.
    prefs->move(available().topLeft() + QPoint(40, 30));
    prefs->show();
    prefs->changePanes(PreferencesWindow::Clients);
    const QRect tall = prefs->geometry();
    // The window is exactly as tall as its pane and the toolbar together; the shorter pane below
    // is held to the same sum.
    EXPECT_EQ(tall.height(), prefs->paneSize(PreferencesWindow::Clients).height() + toolbarHeight());
    prefs->changePanes(PreferencesWindow::General);
    const QRect shortOne = prefs->geometry();
    EXPECT_LT(shortOne.height(), tall.height());
    EXPECT_EQ(shortOne.top(), tall.top());
    EXPECT_EQ(shortOne.left(), tall.left());
    EXPECT_EQ(shortOne.size(), prefs->paneSize(PreferencesWindow::General) + QSize(0, toolbarHeight()));
    // Lets pending layout and resize events run, so the pane has its final size when it is read.
    QApplication::processEvents();
    EXPECT_EQ(prefs->pane(PreferencesWindow::General)->size(), prefs->paneSize(PreferencesWindow::General));

    // The open help drawer adds its width.
    prefs->openHelpDrawer();
    EXPECT_EQ(prefs->geometry().width(), prefs->paneSize(PreferencesWindow::General).width() + prefs->helpDrawer()->width());
    // A switch with the drawer open has to keep the drawer's share: the new width is that of the
    // Accounts pane plus the drawer, and closing the drawer leaves the pane's width alone.
    prefs->changePanes(PreferencesWindow::Accounts);
    EXPECT_EQ(prefs->geometry().width(), prefs->paneSize(PreferencesWindow::Accounts).width() + prefs->helpDrawer()->width());
    EXPECT_EQ(prefs->geometry().top(), tall.top());
    prefs->closeHelpDrawer();
    EXPECT_EQ(prefs->geometry().width(), prefs->paneSize(PreferencesWindow::Accounts).width());
}

TEST_F(Prefs, TheAnimatedSwitchEndsWhereTheImmediateOneDoes)
{
    prefs->move(available().topLeft() + QPoint(40, 30));
    prefs->show();
    prefs->changePanes(PreferencesWindow::Clients);
    const QRect tall = prefs->geometry();
    prefs->setAnimated(true);
    prefs->changePanes(PreferencesWindow::Data);
    prefs->changePanes(PreferencesWindow::General); // while the first glide runs
    QElapsedTimer clock;
    clock.start();
    const QSize expected = prefs->paneSize(PreferencesWindow::General) + QSize(0, toolbarHeight());
    // Runs the event loop until the expected size is reached. The limit of 3000 ms turns a glide
    // that never arrives into a failed check below instead of a hanging test.
    while (prefs->geometry().size() != expected && clock.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // The corner is the one from before both switches, so interrupting the first glide may not
    // leave the window at a position from halfway.
    EXPECT_EQ(prefs->geometry(), QRect(tall.topLeft(), expected));
}

TEST_F(Prefs, ASwitchNeverPushesTheBottomEdgeOffTheScreen)
{
    prefs->show();
    const QRect area = available();
    const int generalHeight = prefs->paneSize(PreferencesWindow::General).height() + toolbarHeight();
    // Leaves about 10 pixels below the short General pane, too few for the taller Clients pane to
    // grow downwards from the same top edge.
    prefs->move(area.left() + 20, area.bottom() - generalHeight - 10);
    const int shortTop = prefs->geometry().top();
    prefs->changePanes(PreferencesWindow::Clients);
    const QRect tall = prefs->frameGeometry();
    EXPECT_LE(tall.bottom(), area.bottom());
    // Together with the check before it this rules out a jump to the centre or the top: the bottom
    // edge lands exactly on the edge of the available area.
    EXPECT_EQ(tall.bottom(), area.bottom()); // moved up just enough
    EXPECT_LT(prefs->geometry().top(), shortTop);
    // Only the vertical position gives way; the left edge stays where the test put it.
    EXPECT_EQ(prefs->frameGeometry().left(), area.left() + 20);
}

TEST_F(Prefs, OpeningAtAPaneShowsTheHiddenWindowCentredThere)
{
    // The number in a selectTab name is not always the pane's tag: selectTab2 opens Categories,
    // tag 2, but selectTab1 opens General, tag 0. General comes second, so the window has already
    // left its starting pane when it is asked for.
    const struct {
        void (PreferencesWindow::*select)();
        int tag;
        const char* title;
    } cases[] = {
        {&PreferencesWindow::selectTab2, PreferencesWindow::Categories, "Preferences - Categories"},
        {&PreferencesWindow::selectTab1, PreferencesWindow::General, "Preferences - General"},
        {&PreferencesWindow::selectTab3, PreferencesWindow::Accounts, "Preferences - Accounts"},
        {&PreferencesWindow::selectTab4, PreferencesWindow::Templates, "Preferences - Templates"},
    };
    for (const auto& c : cases) {
        prefs->hide();
        // Puts the hidden window into the corner, so a centred position afterwards can only come
        // from the select call and not from the round before.
        prefs->move(available().topLeft());
        (prefs.get()->*c.select)();
        EXPECT_TRUE(prefs->isVisible()) << c.title;
        EXPECT_EQ(prefs->currentPane(), c.tag);
        EXPECT_EQ(prefs->windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(checkedPanes(), QStringList{PreferencesWindow::paneIdentifier(c.tag)});
        EXPECT_LE((prefs->frameGeometry().center() - available().center()).manhattanLength(), 1) << c.title;
    }
}

TEST_F(Prefs, ClosingKeepsTheLastPane)
{
    prefs->show();
    prefs->changePanes(PreferencesWindow::Accounts);
    // The fixture owns the window, so closing has to hide it and keep the object; the same window
    // is shown again two lines on.
    prefs->close();
    EXPECT_FALSE(prefs->isVisible());
    prefs->show();
    EXPECT_EQ(prefs->currentPane(), int(PreferencesWindow::Accounts));
    EXPECT_EQ(prefs->windowTitle(), QStringLiteral("Preferences - Accounts"));
}

// The first control Tab reaches in a pane.
QWidget* firstControlOf(QWidget* pane)
{
    // The focus chain is a ring through the widgets of the window, so the walk ends when it is
    // back at the pane. It also passes widgets outside the pane, which the isAncestorOf test
    // skips, along with disabled or hidden ones and those Tab does not stop at.
    for (QWidget* w = pane->nextInFocusChain(); w != pane; w = w->nextInFocusChain())
        if (pane->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(pane))
            return w;
    // A pane without such a control gives null, so callers compare only after checking the result
    // or against a focus widget they expect to exist.
    return nullptr;
}

TEST_F(Prefs, KeysSwitchPanesInTheToolbarsOrderAndPutTheKeyboardOnThePanesFirstControl)
{
    prefs->openHelpDrawer(); // the help beside the pane never takes the keyboard
    prefs->show();
    prefs->activateWindow();
    // Key events go to QApplication::focusWidget(), which is null as long as no window of the
    // application is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(prefs.get()));
    ASSERT_EQ(prefs->currentPane(), int(PreferencesWindow::General));
    // Each step starts from the pane the one before it reached, so the rows cannot be reordered
    // singly. The order is that of the toolbar: General, Taxes, Clients, Data, Categories,
    // Accounts, Templates. It wraps at both ends, so Page Up from General gives Templates and Tab
    // from there gives General. Going back with Tab is sent as Key_Backtab with Shift, the form in
    // which Qt reports Shift+Tab.
    const struct {
        QKeyCombination key;
        int pane;
    } steps[] = {
        {Qt::CTRL | Qt::Key_PageDown, PreferencesWindow::Taxes},
        {Qt::CTRL | Qt::Key_Tab, PreferencesWindow::Clients},
        {Qt::CTRL | Qt::Key_PageDown, PreferencesWindow::Data},
        {Qt::CTRL | Qt::Key_PageUp, PreferencesWindow::Clients},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, PreferencesWindow::Taxes},
        {Qt::CTRL | Qt::Key_PageUp, PreferencesWindow::General},
        {Qt::CTRL | Qt::Key_PageUp, PreferencesWindow::Templates}, // round
        {Qt::CTRL | Qt::Key_Tab, PreferencesWindow::General},
        {Qt::CTRL | Qt::Key_Tab, PreferencesWindow::Taxes},
        {Qt::CTRL | Qt::Key_Tab, PreferencesWindow::Clients},
        {Qt::CTRL | Qt::Key_Tab, PreferencesWindow::Data},
        {Qt::CTRL | Qt::Key_Tab, PreferencesWindow::Categories},
        {Qt::CTRL | Qt::Key_Tab, PreferencesWindow::Accounts},
    };
    for (const auto& step : steps) {
        // The key goes to whatever holds the keyboard, as it would for a user. A switch that lost
        // the focus would therefore stop the next step here.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, step.key.key(), step.key.keyboardModifiers());
        const QString what = QStringLiteral("%1 to %2").arg(QKeySequence(step.key).toString()).arg(step.pane);
        EXPECT_EQ(prefs->currentPane(), step.pane) << what.toStdString();
        EXPECT_EQ(prefs->windowTitle(), QStringLiteral("Preferences - ") + PreferencesWindow::paneLabel(step.pane));
        QWidget* first = firstControlOf(prefs->pane(step.pane));
        ASSERT_TRUE(first) << what.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), first)
            << what.toStdString() << ": " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    }

    // Tab reaches the pane buttons: Shift+Tab from the pane's first control lands on the toolbar,
    // Space there switches, and the keyboard goes on into the new pane.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    // The toolbar shows each action through a QToolButton, and its defaultAction leads back to the
    // action and so to the pane.
    auto* button = qobject_cast<QToolButton*>(QApplication::focusWidget());
    ASSERT_TRUE(button) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none")
                        << " " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
    EXPECT_TRUE(prefs->toolbar()->isAncestorOf(button));
    // Walks back button by button until the one for Clients. The ASSERT inside ends the loop if
    // the focus leaves the toolbar before that, so it cannot run forever.
    while (button->defaultAction() != prefs->paneAction(PreferencesWindow::Clients)) {
        QTest::keyClick(button, Qt::Key_Backtab, Qt::ShiftModifier);
        button = qobject_cast<QToolButton*>(QApplication::focusWidget());
        ASSERT_TRUE(button && prefs->toolbar()->isAncestorOf(button));
    }
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(prefs->currentPane(), int(PreferencesWindow::Clients));
    EXPECT_EQ(QApplication::focusWidget(), firstControlOf(prefs->pane(PreferencesWindow::Clients)));
    // A switch by the mouse as well.
    prefs->paneAction(PreferencesWindow::Data)->trigger();
    EXPECT_EQ(QApplication::focusWidget(), firstControlOf(prefs->pane(PreferencesWindow::Data)));
}

TEST_F(Prefs, EscapeAndCtrlWCloseAsTheCloseButtonDoesAfterACellOrListTookItsEscape)
{
    RecordPtr account = Record::create(RecordType::Account);
    account->setValue(QStringLiteral("number"), Value::string(QStringLiteral("1200")));
    account->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Bank")));
    client(0)->mutableRecords(QStringLiteral("accounts")).append(account);
    // The account was appended straight to the record's list, so the controller is told separately
    // that its content changed.
    controllers.accountController->contentDidChange();
    // Shows the window and waits until it is active. It is needed again after every close, since
    // the keys below depend on the focus; the result goes to the caller because an ASSERT cannot
    // be used in a lambda that returns a value.
    const auto open = [this] {
        prefs->show();
        prefs->activateWindow();
        return QTest::qWaitForWindowActive(prefs.get());
    };
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
        const std::string what = QKeySequence(key).toString().toStdString();
        ASSERT_TRUE(open()) << what;
        prefs->changePanes(PreferencesWindow::Accounts);
        // A text typed into a field stays, as after the close button.
        QLineEdit* currency = prefs->clientsPane().clientField(QStringLiteral("currency"));
        // The field sits on the Clients pane and has to be visible there to take the focus and the
        // typed keys.
        prefs->changePanes(PreferencesWindow::Clients);
        currency->setFocus();
        currency->selectAll();
        QTest::keyClicks(currency, QStringLiteral("EUR"));
        // Leaves the field before the closing key is sent, so the typed text has to survive both
        // the change of pane and the close.
        prefs->changePanes(PreferencesWindow::Accounts);
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        EXPECT_FALSE(prefs->isVisible()) << what;
        EXPECT_EQ(client(0)->text(QStringLiteral("currency")), QStringLiteral("EUR")) << what;
        // Empties the currency again, so the round with Ctrl+W cannot pass on the "EUR" typed in
        // the round with Escape.
        client(0)->setValue(QStringLiteral("currency"), Value::string(QString()));
        // Shown again: the last pane.
        ASSERT_TRUE(open()) << what;
        EXPECT_EQ(prefs->currentPane(), int(PreferencesWindow::Accounts)) << what;
        EXPECT_EQ(prefs->windowTitle(), QStringLiteral("Preferences - Accounts")) << what;
        prefs->close();
    }

    // Escape in a cell being edited cancels the edit only; the next one closes.
    ASSERT_TRUE(open());
    QTableView* table = prefs->accountsPane().table();
    table->setFocus();
    // Column 1 holds the title, "Bank"; F2 then opens the editor of the current cell.
    table->setCurrentIndex(table->model()->index(0, 1));
    QTest::keyClick(table, Qt::Key_F2);
    // A QPointer, because the view may delete the editor once the edit ends. It then becomes null,
    // and the check after Escape accepts either a null or a hidden editor.
    QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(table->isAncestorOf(editor));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Kasse"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(prefs->isVisible());
    EXPECT_EQ(account->text(QStringLiteral("title")), QStringLiteral("Bank"));
    EXPECT_TRUE(!editor || !editor->isVisible()) << "the edit goes on";
    // The focus has to come back to the table, as the next Escape is sent to the focus widget and
    // is the one that closes the window.
    EXPECT_EQ(QApplication::focusWidget(), table);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(prefs->isVisible());

    // Escape in an open list closes the list only.
    ASSERT_TRUE(open());
    prefs->changePanes(PreferencesWindow::General);
    auto* order = prefs->pane(PreferencesWindow::General)->findChild<QComboBox*>(QStringLiteral("prefsTabSortOrder"));
    ASSERT_TRUE(order);
    order->setFocus();
    order->showPopup();
    ASSERT_TRUE(order->view()->isVisible());
    // Sent to the list of the open popup, not to the combo box; the second Escape goes to the box
    // itself and so reaches the window.
    QTest::keyClick(order->view(), Qt::Key_Escape);
    EXPECT_FALSE(order->view()->isVisible());
    EXPECT_TRUE(prefs->isVisible());
    QTest::keyClick(order, Qt::Key_Escape);
    EXPECT_FALSE(prefs->isVisible());
    EXPECT_EQ(prefs->currentPane(), int(PreferencesWindow::General));
}

TEST_F(Prefs, EachBoundKeyFollowsItsControlAndTheControlFollowsTheKey)
{
    SettingsStore& settings = services.settings;
    const char* boxes[] = {"alwaysShowProView", "geduld",         "loadInPreview.app", "prefsPrintBorder",
                           "prefsPrintCurrency", "prefsPrintUnshortened", "showUnpaidOption",
                           "prefsMakeBackup",   "prefsUseMultipleAccounts"};
    // Each box carries its settings key as object name, so one string finds both. The round goes
    // from control to store by two clicks, then from store to control by setting and removing the
    // key.
    for (const char* name : boxes) {
        const QString key = QString::fromLatin1(name);
        auto* box = prefs->findChild<QCheckBox*>(key);
        ASSERT_NE(box, nullptr) << name;
        EXPECT_FALSE(box->isChecked()) << name; // absent reads as NO
        box->click();
        EXPECT_EQ(settings.value(key), Value::boolean(true)) << name;
        box->click();
        // Unchecking stores an explicit false and does not remove the key, which is why the later
        // remove is a case of its own.
        EXPECT_EQ(settings.value(key), Value::boolean(false)) << name;
        settings.setBool(key, true);
        EXPECT_TRUE(box->isChecked()) << name;
        settings.remove(key);
        EXPECT_FALSE(box->isChecked()) << name;
    }
    // The own database folder: the box shows the key, and a click is a request to the command
    // "useCustomLocation" (which asks for the folder), never a write of its own.
    {
        const QString key = QStringLiteral("useCustomLocation");
        auto* box = prefs->findChild<QCheckBox*>(key);
        ASSERT_NE(box, nullptr);
        QAction* command = prefs->command(key);
        ASSERT_NE(command, nullptr);
        QList<bool> asked;
        bool grant = false;
        // Plays the part of the command's handler: it notes the state asked for in the action's
        // data and writes the setting only when grant is set. The lambda refers to locals of this
        // block, so the command must not be triggered after the block ends.
        QObject::connect(command, &QAction::triggered, [&] {
            asked << command->data().toBool();
            if (grant)
                settings.setBool(key, command->data().toBool());
        });
        // The click alone would check the box, so the box has to go back to what the key says,
        // here absent and therefore unchecked.
        box->click(); // refused (the folder panel cancelled)
        EXPECT_FALSE(settings.contains(key));
        EXPECT_FALSE(box->isChecked());
        grant = true;
        box->click(); // a folder chosen
        EXPECT_EQ(settings.value(key), Value::boolean(true));
        EXPECT_TRUE(box->isChecked());
        box->click();
        EXPECT_EQ(settings.value(key), Value::boolean(false));
        EXPECT_FALSE(box->isChecked());
        // The refused click leaves no trace: the second click asks for true again, and only the
        // third, with the key now true, asks for false.
        EXPECT_EQ(asked, (QList<bool>{true, true, false}));
        settings.setBool(key, true);
        EXPECT_TRUE(box->isChecked());
        settings.remove(key);
        EXPECT_FALSE(box->isChecked());
    }
    // Folders are shown as stored and chosen only through their buttons.
    for (const char* name : {"customLocationPath", "prefsBackupPath", "prefsDocPath"}) {
        const QString key = QString::fromLatin1(name);
        auto* field = prefs->findChild<QLineEdit*>(key);
        ASSERT_NE(field, nullptr) << name;
        EXPECT_TRUE(field->isReadOnly()) << name;
        settings.setString(key, QStringLiteral("~/Stored as typed/"));
        EXPECT_EQ(field->text(), QStringLiteral("~/Stored as typed/")) << name;
        // Emitted by hand to show that finishing in the field does not write back a changed form
        // of the path, such as one with the tilde expanded.
        emit field->editingFinished();
        EXPECT_EQ(settings.stringValue(key), QStringLiteral("~/Stored as typed/")) << name;
    }
}

TEST_F(Prefs, CommandsOfOtherFeaturesSitBehindNamedActions)
{
    QMap<QString, int> triggered;
    // Counts every named command, not only the six clicked below, so a button that triggers a
    // wrong or a second command shows up in the final comparison.
    for (const QString& name : PreferencesWindow::commandNames()) {
        QAction* action = prefs->command(name);
        ASSERT_NE(action, nullptr) << name.toStdString();
        QObject::connect(action, &QAction::triggered, [&triggered, name] { ++triggered[name]; });
    }
    // Each button is named after its command with "Button" added: setLibraryPathButton triggers
    // setLibraryPath.
    for (const char* name : {"setLibraryPathButton", "setBackupPathButton", "setDocumentsPathButton",
                             "addGroupButton", "addAccountButton", "addTemplateButton"})
        prefs->findChild<QPushButton*>(QString::fromLatin1(name))->click();
    // A name enters the map only when its command is triggered, so equality means these six once
    // each and no others.
    EXPECT_EQ(triggered, (QMap<QString, int>{{"setLibraryPath", 1}, {"setBackupPath", 1}, {"setDocumentsPath", 1},
                                             {"addGroup", 1}, {"addAccount", 1}, {"addTemplate", 1}}));
}

TEST_F(Prefs, RemovingWithoutASelectionBeepsAndNeverDeletesDirectly)
{
    RecordPtr alpha = client(0);
    alpha->mutableRecords(QStringLiteral("accounts")).append(Record::create(RecordType::Account));
    // Only the account list gets a record, and the controller then has it selected. The groups and
    // templates stay without a selection, which gives the loop both cases.
    controllers.accountController->contentDidChange();
    const struct {
        const char* button;
        const char* command;
        ArrayController* controller;
    } cases[] = {
        {"removeGroupButton", "removeGroup", controllers.groupController},
        {"removeAccountButton", "removeAccount", controllers.accountController},
        {"removeTemplateButton", "removeTemplate", controllers.templateController},
    };
    for (const auto& c : cases) {
        int triggered = 0;
        QObject::connect(prefs->command(QString::fromLatin1(c.command)), &QAction::triggered, [&triggered] { ++triggered; });
        auto* button = prefs->findChild<QPushButton*>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr) << c.button;
        // Beeps add up over the whole test, so each round compares with the count at its own
        // start.
        const int beeps = services.alerts.beeps();
        const qsizetype rows = c.controller->arrangedCount();
        button->click();
        // The expectation follows the controller: with a selection the command is triggered once
        // without a beep, without one there is a beep and no command. The check after the loop
        // makes sure that the first branch was really taken.
        if (c.controller->hasSelection()) {
            EXPECT_EQ(services.alerts.beeps(), beeps) << c.button;
            EXPECT_EQ(triggered, 1) << c.button;
        } else {
            EXPECT_EQ(services.alerts.beeps(), beeps + 1) << c.button;
            EXPECT_EQ(triggered, 0) << c.button;
        }
        EXPECT_EQ(c.controller->arrangedCount(), rows) << c.button; // the command deletes, not the button
    }
    EXPECT_TRUE(controllers.accountController->hasSelection()); // the one case with a selection
}

TEST_F(Prefs, TheClientFieldsEditTheSelectedClientAndTheMirrorFollows)
{
    auto* company = prefs->clientsPane().newClientField();
    auto* currency = prefs->clientsPane().clientField(QStringLiteral("currency"));
    ASSERT_NE(company, nullptr);
    EXPECT_EQ(company->objectName(), QStringLiteral("newClientField"));
    EXPECT_EQ(company->text(), QStringLiteral("Alpha GmbH"));
    EXPECT_TRUE(company->isEnabled());

    // Pairs each key of the client record with the settings key that mirrors it. Some names
    // differ, such as taxNumber and prefsTaxID, while the two DATEV numbers use the same name on
    // both sides.
    const struct {
        const char* key;
        const char* mirror;
    } fields[] = {{"company", "prefsCompany"},
                  {"taxNumber", "prefsTaxID"},
                  {"elsterNumber", "prefsELSTERID"},
                  {"currency", "prefsCurrency"},
                  {"datevConsultantNumber", "datevConsultantNumber"},
                  {"datevClientNumber", "datevClientNumber"}};
    for (const auto& f : fields) {
        const QString key = QString::fromLatin1(f.key);
        QLineEdit* field = prefs->clientsPane().clientField(key);
        ASSERT_NE(field, nullptr) << f.key;
        // The key is part of the text, so each field has its own value and a field wired to the
        // wrong key is noticed.
        const QString typed = key + QStringLiteral(" typed");
        field->setText(typed);
        EXPECT_EQ(client(0)->text(key), typed) << f.key;
        EXPECT_NE(client(1)->text(key), typed) << f.key;
        // The record is checked right after the edit, the mirror only after the test scheduler has
        // moved on by 0.1, so a write that waits on the scheduler has run by then.
        services.scheduler.advance(0.1);
        EXPECT_EQ(services.settings.stringValue(QString::fromLatin1(f.mirror)), typed) << f.key;
        // A change of the record from elsewhere shows in the field.
        controllers.clientController->setValue(0, QStringLiteral("properties.") + key, Value::string(QStringLiteral("outside")));
        // Every key of the first client is left at "outside", a value the checks after this loop
        // rely on.
        EXPECT_EQ(field->text(), QStringLiteral("outside")) << f.key;
    }
    EXPECT_EQ(prefs->clientsPane().table()->model()->data(prefs->clientsPane().table()->model()->index(0, 0)).toString(),
              QStringLiteral("outside"));

    // Another client selected: the fields show it and write into it only.
    controllers.clientController->setSelectionIndex(1);
    // The field pointers fetched at the start stay valid: a new selection fills the same widgets
    // with the other client's values.
    EXPECT_EQ(company->text(), QStringLiteral("Beta KG"));
    currency->setText(QStringLiteral("CHF"));
    EXPECT_EQ(client(1)->text(QStringLiteral("currency")), QStringLiteral("CHF"));
    EXPECT_EQ(client(0)->text(QStringLiteral("currency")), QStringLiteral("outside"));

    // No client selected: the fields are empty, disabled and write nowhere.
    controllers.clientController->setSelectionIndexes({});
    for (const QString& key : ClientsPrefsPane::clientKeys()) {
        EXPECT_FALSE(prefs->clientsPane().clientField(key)->isEnabled()) << key.toStdString();
        EXPECT_TRUE(prefs->clientsPane().clientField(key)->text().isEmpty()) << key.toStdString();
    }
    // setText works on a disabled field too and still reports the change, so this tries the path
    // to the records and not only the disabled state.
    company->setText(QStringLiteral("Nobody"));
    EXPECT_EQ(client(0)->text(QStringLiteral("company")), QStringLiteral("outside"));
    EXPECT_EQ(client(1)->text(QStringLiteral("company")), QStringLiteral("Beta KG"));
}

TEST_F(Prefs, ClientsAreCreatedAndDeletedThroughTheDelegateOnThisWindow)
{
    prefs->changePanes(PreferencesWindow::Clients);
    prefs->findChild<QPushButton*>(QStringLiteral("createClientButton"))->click();
    ASSERT_EQ(delegate->clients()->size(), 3);
    // The new client goes to the end of the list, index 2 after the two from the fixture, and
    // becomes the selection.
    EXPECT_EQ(controllers.clientController->selectionIndex(), 2);
    EXPECT_EQ(prefs->clientsPane().newClientField()->text(), QStringLiteral("New Company"));
    // The whole name is selected, so the first typed key replaces the placeholder.
    EXPECT_EQ(prefs->clientsPane().newClientField()->selectedText(), QStringLiteral("New Company"));

    // The delete question runs as a sheet on the preferences window; "Cancel" keeps the client.
    services.alerts.queueAnswer(kAlertAlternate);
    prefs->findChild<QPushButton*>(QStringLiteral("deleteClientButton"))->click();
    ASSERT_EQ(services.alerts.count(), 1);
    EXPECT_TRUE(services.alerts.shown().back().sheet);
    EXPECT_EQ(services.alerts.shown().back().window, prefs.get());
    EXPECT_EQ(delegate->clients()->size(), 3);
    // No answer is queued this time, and the recorder's default reply confirms the deletion: three
    // clients become two.
    prefs->findChild<QPushButton*>(QStringLiteral("deleteClientButton"))->click();
    EXPECT_EQ(delegate->clients()->size(), 2);

    // Without a selection: a beep, no question.
    controllers.clientController->setSelectionIndexes({});
    const int beeps = services.alerts.beeps();
    prefs->findChild<QPushButton*>(QStringLiteral("deleteClientButton"))->click();
    EXPECT_EQ(services.alerts.beeps(), beeps + 1);
    // Still the two questions from the two clicks above, one cancelled and one confirmed.
    EXPECT_EQ(services.alerts.count(), 2);
    EXPECT_EQ(delegate->clients()->size(), 2);
}

TEST_F(Prefs, TheListsShowTheCurrentClientsRecordsAndEditThemInPlace)
{
    RecordPtr account = Record::create(RecordType::Account);
    account->setValue(QStringLiteral("number"), Value::string(QStringLiteral("1200")));
    account->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Bank")));
    client(0)->mutableRecords(QStringLiteral("accounts")).append(account);
    controllers.accountController->contentDidChange();
    // Kept across the change of client below, where the same model object has to report the other
    // client's rows.
    QAbstractItemModel* model = prefs->accountsPane().table()->model();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("1200"));
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), QStringLiteral("Bank"));
    // An edit in the table goes through the model into the record itself, so the account created
    // above has the new title at once.
    EXPECT_TRUE(model->setData(model->index(0, 1), QStringLiteral("Bank 2"), Qt::EditRole));
    EXPECT_EQ(account->text(QStringLiteral("title")), QStringLiteral("Bank 2"));

    // The other client's lists replace them when it is selected.
    controllers.clientController->setSelectionIndex(1);
    // The second client has no accounts, so the row seen before has to disappear and not linger
    // from the first client.
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(prefs->categoriesPane().table()->model()->rowCount(), 0);
    EXPECT_EQ(prefs->templatesPane().table()->model()->rowCount(), 0);
}

// The settings without a control of their own elsewhere: the default DATEV
// contra account (Taxes), the order of the tab overview printout (General) and
// whether the help drawer opens with the window (the drawer itself).
TEST_F(Prefs, TheDatevAccountTheTabOrderAndTheHelpBoxWriteTheirSettings)
{
    SettingsStore& s = services.settings;
    s.setString(QStringLiteral("prefsDefaultDATEVAccount"), QStringLiteral("1000"));
    auto* contra = prefs->pane(PreferencesWindow::Taxes)->findChild<QLineEdit*>(QStringLiteral("prefsDefaultDATEVAccount"));
    ASSERT_TRUE(contra);
    EXPECT_EQ(contra->text(), QStringLiteral("1000"));
    contra->setText(QStringLiteral("1800"));
    // setText does not emit editingFinished, which Qt sends when the user leaves the field or
    // presses Return, so the test emits it before reading the setting.
    emit contra->editingFinished();
    EXPECT_EQ(s.stringValue(QStringLiteral("prefsDefaultDATEVAccount")), QStringLiteral("1800"));
    s.setString(QStringLiteral("prefsDefaultDATEVAccount"), QStringLiteral("1200"));
    EXPECT_EQ(contra->text(), QStringLiteral("1200"));

    auto* order = prefs->pane(PreferencesWindow::General)->findChild<QComboBox*>(QStringLiteral("prefsTabSortOrder"));
    ASSERT_TRUE(order);
    s.setInteger(QStringLiteral("prefsTabSortOrder"), 0);
    EXPECT_EQ(order->currentIndex(), 0);
    // The box starts at 0, so 1 comes first as a real change and 0 then leads back.
    for (int index : {1, 0}) {
        order->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user;
        // emitting it stands for that choice.
        emit order->activated(index);
        EXPECT_EQ(s.integerValue(QStringLiteral("prefsTabSortOrder")), index);
    }
    s.setInteger(QStringLiteral("prefsTabSortOrder"), 1);
    EXPECT_EQ(order->currentIndex(), 1);

    auto* help = prefs->helpDrawer()->findChild<QCheckBox*>(QStringLiteral("prefsAlwaysShowPrefsHelpDawer"));
    ASSERT_TRUE(help);
    // Starts from true, so the click below has to switch the box off and write false, which an
    // untouched setting would not show.
    s.setBool(QStringLiteral("prefsAlwaysShowPrefsHelpDawer"), true);
    EXPECT_TRUE(help->isChecked());
    help->click();
    EXPECT_FALSE(s.boolValue(QStringLiteral("prefsAlwaysShowPrefsHelpDawer")));
}

