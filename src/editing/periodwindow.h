#pragma once
// The common build of the year window and the tab window: a popup that names
// the selected year or tab, two panes (the popup, the attached files), a help
// drawer at the side and a Done button. The window keeps no state of its own:
// it draws what the AddController keeps (visible, drawer, pane setting, the
// selected record's value) and passes every click on to the controller.
#include "editing/addcontroller.h"
#include "platform/settingkey.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QPushButton;
class QTabWidget;

namespace selvano {

class PeriodWindow : public QWidget {
    Q_OBJECT
public:
    QComboBox* popUp() const { return m_popUp; }
    QTabWidget* panes() const { return m_panes; }
    QFrame* drawer() const { return m_drawer; }
    QPushButton* helpButton() const { return m_helpButton; }
    QPushButton* changeFilesButton() const { return m_filesButton; }
    QPushButton* doneButton() const { return m_doneButton; }
    // The attached-files pane; the file panel is placed in it.
    QWidget* filesPane() const { return m_filesPane; }
    // Places the file panel above the pane's refresh button.
    void setFilesView(QWidget* view);
    // ---- shared popover ----
    QPushButton* commentButton() const { return m_commentButton; }
    const QString& helpText() const { return m_config.helpText; }
    // ---- end shared popover ----

    // What tells the year window from the tab window (texts already looked up).
    struct Config {
        bool year = true;
        QString windowTitle;
        QString choiceLabel;
        QString helpText;
        const char* popUpName;
        const char* drawerName;
        const char* helpButtonName;
        const char* filesButtonName;
        const IntSetting* paneSetting; // the setting of the shown pane
        QStringList choices; // the popup's items
    };

signals:
    // The comment button asks the shared popover for the year's (12) or tab's (14) comment.
    void popoverRequested(int tag, QWidget* anchor);

protected:
    PeriodWindow(AddController* controller, const Config& config, QWidget* parent);

    void closeEvent(QCloseEvent* event) override;
    // A text of the interface through the localizer.
    static QString loc(const AddController* controller, const char* key);

private:
    const AddController::PeriodWindowState& state() const;
    ArrayController* recordController() const;
    QString currentValue() const;
    void choose(int index);
    void syncWindow();
    void syncPopUp();
    void syncPane();
    void done();

    AddController* m_controller;
    Config m_config;
    QComboBox* m_popUp = nullptr;
    QTabWidget* m_panes = nullptr;
    QFrame* m_drawer = nullptr;
    QPushButton* m_helpButton = nullptr;
    QPushButton* m_filesButton = nullptr;
    QPushButton* m_doneButton = nullptr;
    QPushButton* m_commentButton = nullptr;
    QWidget* m_filesPane = nullptr;
    int m_broughtToFront = 0;
};

} // namespace selvano
