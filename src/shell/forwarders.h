#pragma once
// The commands of the main toolbar and the main menu.
//
// Each forwarder clicks one hidden button of the main window. The button's own
// connection is the command of the feature that owns it, so a toolbar item, a
// menu command and a click on the button behave exactly alike: same checks,
// same messages, run once, synchronously. A forwarder checks nothing itself;
// when its button is missing or not connected to a command yet, it does nothing.
//
// Besides the forwarders: launching the calculator, full screen, and hiding
// the title-bar views while the main window is in full screen.
#include "platform/services.h"
#include "platform/workspace.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QWidget;

namespace selvano {

class SettingsStore;

// The launch identifier of the calculator (QtWorkspace's launch commands).
inline const QString kCalculatorIdentifier = QStringLiteral("calculator");
// The setting settingkeys::calculatorCommand holds the calculator's command line, when the user
// wants another one than the one found: program and arguments, blanks quoted with double quotes;
// never run through a shell.

// The calculators looked for, in this order.
QStringList knownCalculatorPrograms();
// The command that launches the calculator: the setting `calculatorCommand` when
// it holds a command line, else the first of knownCalculatorPrograms() that
// findExecutable finds (QStandardPaths::findExecutable by default); an empty
// command when there is none.
LaunchCommand calculatorLaunchCommand(const SettingsStore& settings,
                                      const std::function<QString(const QString&)>& findExecutable = {});

class MainWindowCommands : public QObject {
    Q_OBJECT
public:
    // The hidden button of that name ("yearButton", ...), or null.
    using ButtonLookup = std::function<QAbstractButton*(const QString& name)>;

    explicit MainWindowCommands(const Services& services, QObject* parent = nullptr);

    void setButtons(ButtonLookup lookup) { m_buttons = std::move(lookup); }
    // The main window: full screen is toggled on it, and its entering and
    // leaving full screen hide and show the title-bar views.
    void setWindow(QWidget* window);
    void setTitleBarViews(QWidget* newsletterView, QWidget* searchView);

    // The forwarders.
    void yearButtonAction();
    void listButtonAction();
    void addItemButtonAction();
    void deleteItemButtonAction();
    void exportButtonAction();
    void printButtonAction();
    void journalButtonAction();
    void searchButtonAction();
    void voranmeldungButtonAction();
    void inventoryButtonAction(); // the inventory window
    void kassenbuchButtonAction();
    void allowanceButtonAction(); // the depreciation window
    void ubersichtButtonAction();

    // Launches the calculator; a failed launch is only logged.
    void calculatorButtonAction();
    void toggleFullScreen();
    // The newsletter view goes away; the search view turns invisible but keeps its place.
    void windowWillEnterFullScreen();
    // Both views are visible again.
    void windowDidExitFullScreen();

    // The action names toolbar items and menu commands send: "yearButtonAction", ...,
    // "calculatorButtonAction", "toggleFullScreen".
    static QStringList actionNames();
    // The hidden button each forwarder clicks, by action name.
    static QString buttonForAction(const QString& actionName);
    // Runs the operation of that name; false when there is none.
    bool perform(const QString& actionName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void click(const QString& buttonName);

    Services m_s;
    ButtonLookup m_buttons;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_newsletterView;
    QPointer<QWidget> m_searchView;
};

} // namespace selvano
