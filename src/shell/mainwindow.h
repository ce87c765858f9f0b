#pragma once
// The main window: the years, tabs and entries of the current client in three
// tables bound to the shared list controllers, the first-steps picture, the main
// sum, and the hidden buttons through which toolbar and menu reach the commands
// of the features. Widgets carry the names the code and the tests look them up by.
#include "model/appdelegate.h"
#include "model/sharedcontrollers.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;

namespace selvano {

class FirstStepsView;
class KvSplitViewController;
class Scheduler;
class SettingsStore;
class TrackingRegistry;
class ZoTrackingViewSidebar;
class ImageLibrary;
class PreferencesWindow;
class Localizer;

class MainWindow : public QMainWindow, public AppWindows {
    Q_OBJECT
public:
    // Every text goes through the localizer (shown as its key without one).
    // `fileMenuNow`: the File menu (Save and Quit) with the window, or at its first use (fileMenu()).
    MainWindow(const SharedControllers& controllers, const ImageLibrary* images, const Localizer* localizer = nullptr,
               QWidget* parent = nullptr, bool fileMenuNow = true);

    // The hidden buttons, by name: "yearButton", "listButton", "addItemButton", ...
    QPushButton* hiddenButton(const QString& name) const { return m_buttons.value(name); }
    static QStringList hiddenButtonNames();

    // AppWindows
    void showMainWindow() override;
    void hideMainWindow() override;
    bool isMainWindowVisible() const override;
    void setFirstStepsImage(const QString& imageName) override;
    double mainSumValue() const override { return m_mainSum; }
    void setMainSumColor(const QColor& color) override;
    // The newsletter panel is the newsletter feature's; the composition root connects it.
    void showSubscribePanel() override;
    void setSubscribePanelHandler(std::function<void()> handler) { m_subscribePanelHandler = std::move(handler); }
    void focusNewClientField() override;
    // The preferences window when one is set, else this window.
    QWidget* preferencesWindow() override;
    void setPreferencesWindow(PreferencesWindow* prefs);
    void showSavingOff(const QString& reason) override;
    void showSavingOn() override;

    // Once the program is ending, closing the window just closes it.
    void setClosingAllowed(bool allowed) { m_closingAllowed = allowed; }

    QTableView* yearsTable() const { return m_years; }
    QTableView* listsTable() const { return m_lists; }
    QTableView* itemsTable() const { return m_items; }

    // The File menu with Save and Quit (made now if the window was made without it).
    QMenu* fileMenu() const;
    // The first-steps guide: its step (1 to 4), 0 while none is shown.
    int firstStepsStep() const;
    QString firstStepsText() const;

    // The two small views at the top right, over the menu bar and toolbar (the title
    // bar's place on this desktop): the newsletter view and the search view with its button.
    // placeTitleBarViews() puts them there once the toolbar is in; they keep their
    // distance to the right edge as the window changes size.
    void placeTitleBarViews();
    QWidget* newsletterView() const { return m_newsletterView; }
    QWidget* searchView() const { return m_searchView; }
    QToolButton* searchViewButton() const { return m_searchViewButton; }
    // The newsletter view's button, which opens the newsletter window.
    QToolButton* newsletterViewButton() const { return m_newsletterViewButton; }

    // The two splitters' controller: years and tabs 184 wide, years 112 to 374 high.
    KvSplitViewController* splitViewController() const { return m_splitViews; }
    // Puts the side column (the main sum) into the side view that fades with the pointer.
    ZoTrackingViewSidebar* installTrackingView(SettingsStore* settings, Scheduler* scheduler, TrackingRegistry* registry);
    ZoTrackingViewSidebar* trackingView() const { return m_trackingView; }

signals:
    void saveRequested();
    void quitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildFileMenu();
    void updateMainSum();
    void fitSideColumn(); // the side column as wide as the sum's figures need
    QString text(const char* key) const;

    SharedControllers m_ctl;
    const ImageLibrary* m_images;
    QTableView* m_years = nullptr;
    QTableView* m_lists = nullptr;
    QTableView* m_items = nullptr;
    const Localizer* m_localizer;
    FirstStepsView* m_jaImage = nullptr;
    QLineEdit* m_mainSumField = nullptr;
    QString m_jaImageName;
    double m_mainSum = 0.0;
    bool m_closingAllowed = false;
    QHash<QString, QPushButton*> m_buttons;
    QMenu* m_fileMenu = nullptr;
    QWidget* m_newsletterView = nullptr;
    QWidget* m_searchView = nullptr;
    QToolButton* m_searchViewButton = nullptr;
    QToolButton* m_newsletterViewButton = nullptr;
    std::function<void()> m_subscribePanelHandler;
    QPointer<PreferencesWindow> m_prefs;
    QWidget* m_sideColumn = nullptr;
    int m_sideColumnWidth = 0;
    KvSplitViewController* m_splitViews = nullptr;
    ZoTrackingViewSidebar* m_trackingView = nullptr;
};

} // namespace selvano
