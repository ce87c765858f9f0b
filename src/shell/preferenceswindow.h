#pragma once
// The preferences window: a fixed toolbar of seven panes above the pane shown,
// and a help drawer beside it. Each pane is its own class:
//   General     GeneralPrefsPane (shell/generalprefspane.h)
//   Data        DataPrefsPane    (shell/dataprefspane.h)
//   Clients     ClientsPrefsPane (shell/clientsprefspane.h)
//   Categories, Accounts, Templates
//               ListPrefsPane    (shell/listprefspane.h), the current client's lists
//   Taxes       TaxesPrefsPane   (shell/taxesprefspane.h)
// Every control follows its settings key or record value both ways. Switching
// panes resizes the window to the pane while its top edge stays.
//
// By keys: Tab reaches the toolbar's pane buttons (Space switches), Ctrl+PgDn
// and Ctrl+Tab show the next pane, Ctrl+PgUp and Ctrl+Shift+Tab the one before,
// in the toolbar's order; after every switch the keyboard is on the pane's
// first control. Ctrl+W and Escape close the window as its close button does
// (an Escape that a cell being edited or an open list takes goes there only).
//
// Commands of other features sit behind named actions (command()): the folder
// choices, the quick-add rows, templates, the charts of accounts and removing
// list rows. Their buttons trigger the action; the composition root connects
// each action's triggered() to its feature, so one not connected does nothing.
#include "model/sharedcontrollers.h"
#include "shell/clientsprefspane.h"
#include "shell/dataprefspane.h"
#include "shell/generalprefspane.h"
#include "shell/listprefspane.h"
#include "shell/preferencespane.h"
#include "shell/taxesprefspane.h"

#include <QWidget>

class QActionGroup;
class QFrame;
class QLabel;
class QToolBar;
class QVBoxLayout;

namespace selvano {

class AlertService;
class ImageLibrary;
class SelvanoAppDelegate;
class SettingsStore;

class PreferencesWindow : public QWidget {
    Q_OBJECT
public:
    // What the panes work with; parts whose member is null stay empty.
    struct Context {
        SettingsStore* settings = nullptr;
        const Localizer* localizer = nullptr;
        const ImageLibrary* images = nullptr; // the toolbar's images
        AlertService* alerts = nullptr;       // the beep of a command without a selection
        SharedControllers controllers;        // clients, categories, accounts, templates
        SelvanoAppDelegate* delegate = nullptr; // creates, deletes and mirrors clients
    };

    // The panes by their tags.
    enum Pane { General = 0, Data = 1, Categories = 2, Accounts = 3, Templates = 4, Clients = 5, Taxes = 6 };
    static constexpr int kPaneCount = 7;

    explicit PreferencesWindow(const Context& context, QWidget* parent = nullptr);
    PreferencesWindow(SettingsStore* settings, const Localizer* localizer, QWidget* parent = nullptr);
    ~PreferencesWindow() override;

    // --- panes ---------------------------------------------------------------
    // Shows the pane of the tag (a tag outside 0 to 6 does nothing): the title
    // "Preferences - <pane>", its button checked, the pane in the content view
    // in place of the one before, the window resized to it.
    void changePanes(int tag);
    void firstPane() { changePanes(General); }
    // Open the window at a pane: switch, centre, show in front.
    void selectTab1() { openAt(General); }
    void selectTab2() { openAt(Categories); }
    void selectTab3() { openAt(Accounts); }
    void selectTab4() { openAt(Templates); }

    int currentPane() const { return m_current; }
    // The pane views: generalView, dataView, categoriesView, accountsView,
    // templatesView, accountView (Clients), datevView (Taxes).
    QWidget* pane(int tag) const;
    QWidget* contentView() const { return m_content; }
    QToolBar* toolbar() const { return m_toolbar; }
    QAction* paneAction(int tag) const;
    // The size a pane takes in the window.
    QSize paneSize(int tag) const;
    // Pane switches glide (on by default); off, the window takes its new size at once.
    void setAnimated(bool animated) { m_animated = animated; }

    // The pane after (step 1) or before (step -1) the one shown, in the toolbar's order, round.
    void showNeighbourPane(int step);

    static QString paneIdentifier(int tag); // "GeneralItemIdentifier", ...
    static QString paneLabel(int tag);      // "General", ... (the localisation key)

    // The panes with their controls.
    GeneralPrefsPane& generalPane() const { return *m_general; }
    DataPrefsPane& dataPane() const { return *m_data; }
    ClientsPrefsPane& clientsPane() const { return *m_clients; }
    ListPrefsPane& categoriesPane() const { return *m_categories; }
    ListPrefsPane& accountsPane() const { return *m_accounts; }
    ListPrefsPane& templatesPane() const { return *m_templates; }
    TaxesPrefsPane& taxesPane() const { return *m_taxes; }

    // --- commands of other features -------------------------------------------
    // "setLibraryPath", "setBackupPath", "setDocumentsPath", "addGroup",
    // "removeGroup", "addAccount", "removeAccount", "loadCompleteAccounts",
    // "loadDefaultAccounts", "loadMinimalAccounts", "importAccountsCSV",
    // "exportAccountsCSV", "runPlanmacher", "addTemplate", "removeTemplate",
    // "useCustomLocation" (the Data pane's box; its data is the state the user asked for).
    // The remove actions are triggered only while their list has a selection;
    // without one their button beeps.
    QAction* command(const QString& name) const { return m_commands.value(name); }
    static QStringList commandNames();

    // Shows the Clients pane and focuses the company field with its text
    // selected (after a new client).
    void focusNewClientField();

    // The help drawer beside the pane; it explains the pane shown.
    QFrame* helpDrawer() const { return m_drawer; }
    bool isHelpDrawerClosed() const;
    void openHelpDrawer();
    void closeHelpDrawer();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openAt(int tag);
    void focusFirstControl();
    void fitToPane(bool animate);

    Context m_ctx;
    PreferencesCommands m_commands;
    QToolBar* m_toolbar = nullptr;
    QActionGroup* m_paneGroup = nullptr;
    QAction* m_paneActions[kPaneCount] = {};
    QWidget* m_panes[kPaneCount] = {};
    GeneralPrefsPane* m_general = nullptr;
    DataPrefsPane* m_data = nullptr;
    ClientsPrefsPane* m_clients = nullptr;
    ListPrefsPane* m_categories = nullptr;
    ListPrefsPane* m_accounts = nullptr;
    ListPrefsPane* m_templates = nullptr;
    TaxesPrefsPane* m_taxes = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QLabel* m_helpText = nullptr;
    int m_current = -1;
    bool m_animated = true;
    QFrame* m_drawer = nullptr;
};

} // namespace selvano
