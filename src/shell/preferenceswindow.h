#pragma once
// The preferences window: a fixed toolbar of seven panes above the pane shown,
// and a help drawer beside it.
//  - General: check boxes of the report, preview and entry-window settings and
//    of the update check at start-up.
//  - Data: the database, backup and attachments folders and the several-users mode.
//  - Clients: the clients with the selected client's company data.
//  - Categories, Accounts, Templates: the current client's lists, edited in place.
//  - Taxes: the three VAT rates (`prefs1Rate` .. `prefs3Rate`, fields prefsTax1 ..
//    prefsTax3) and their titles (`prefs1RateTitle` .. `prefs3RateTitle`).
// Every control follows its settings key or record value both ways. Switching
// panes resizes the window to the pane while its top edge stays.
//
// Commands of other features sit behind named actions (command()): the folder
// choices, the quick-add rows, templates, the charts of accounts and removing
// list rows. Their buttons trigger the action; the composition root connects
// each action's triggered() to its feature, so one not connected does nothing.
#include "model/recordviews.h"
#include "model/sharedcontrollers.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QCheckBox;
class QActionGroup;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTableView;
class QToolBar;
class QVBoxLayout;

namespace selvano {

class AlertService;
class ImageLibrary;
class Localizer;
class Record;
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

    static QString paneIdentifier(int tag); // "GeneralItemIdentifier", ...
    static QString paneLabel(int tag);      // "General", ... (the localisation key)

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

    // --- the lists -----------------------------------------------------------------
    QTableView* clientsTable() const { return m_clientsTable; }
    QTableView* groupsTable() const { return m_groupsTable; }
    QTableView* accountsTable() const { return m_accountsTable; }
    QTableView* templateTable() const { return m_templateTable; }
    // The selected client's fields by key: company (newClientField), taxNumber,
    // elsterNumber, currency, datevConsultantNumber, datevClientNumber.
    QLineEdit* clientField(const QString& key) const { return m_clientFields.value(key); }
    static QStringList clientKeys();
    QLineEdit* newClientField() const { return clientField(ClientKeys::company()); }
    // Focuses the company field with its text selected (after a new client).
    void focusNewClientField();

    // The General pane's box of the update check at start-up ("checkAtStartupButton").
    // It is bound to no setting here: the update checker owns it (its prefsButton).
    QCheckBox* updateCheckBox() const { return m_updateCheckBox; }

    // --- taxes ---------------------------------------------------------------------
    QDoubleSpinBox* rateField(int tag) const;   // tag 1 to 3
    QLineEdit* rateTitleField(int tag) const;  // tag 1 to 3

    // The help drawer beside the pane; it explains the pane shown.
    QFrame* helpDrawer() const { return m_drawer; }
    bool isHelpDrawerClosed() const;
    void openHelpDrawer();
    void closeHelpDrawer();

    // A rate as it is stored: whole numbers as integers, others as reals.
    static void writeRate(SettingsStore& settings, const QString& key, double rate);

private:
    QString text(const char* key) const;
    QWidget* buildGeneralPane();
    QWidget* buildDataPane();
    QWidget* buildClientsPane();
    QWidget* buildListPane(const char* name, const char* intro, QTableView* table, const char* addCommand,
                           const char* removeCommand, ArrayController* controller, QWidget* extra);
    QWidget* buildTaxesPane();
    QTableView* makeTable(const char* name, ArrayController* controller, const QStringList& keys,
                          const QStringList& titles, const QList<bool>& editable);
    QAction* makeCommand(const char* name, const QString& label);
    void addHelpButton(QVBoxLayout* layout, QWidget* pane);
    void removeSelected(ArrayController* controller, const QString& command);
    void openAt(int tag);
    void fitToPane(bool animate);
    void load(const QString& key);
    void showSelectedClient();
    void clientFieldEdited(const QString& key, const QString& text);
    void deleteClient();

    Context m_ctx;
    SettingsStore* m_settings;
    const Localizer* m_localizer;
    QToolBar* m_toolbar = nullptr;
    QActionGroup* m_paneGroup = nullptr;
    QAction* m_paneActions[kPaneCount] = {};
    QWidget* m_panes[kPaneCount] = {};
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QLabel* m_helpText = nullptr;
    int m_current = -1;
    bool m_animated = true;
    QHash<QString, QAction*> m_commands;
    QTableView* m_clientsTable = nullptr;
    QTableView* m_groupsTable = nullptr;
    QTableView* m_accountsTable = nullptr;
    QTableView* m_templateTable = nullptr;
    QHash<QString, QLineEdit*> m_clientFields;
    std::weak_ptr<Record> m_shownClient; // the client whose values the fields show
    QDoubleSpinBox* m_rates[3] = {};
    QLineEdit* m_titles[3] = {};
    QFrame* m_drawer = nullptr;
    QCheckBox* m_updateCheckBox = nullptr;
};

} // namespace selvano
