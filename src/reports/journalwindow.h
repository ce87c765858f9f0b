#pragma once
// The annual-report window: four report buttons, the preview, print and
// export buttons with the year-export kind chooser, and the busy display.
// A thin view over JournalController's state; later features add their
// buttons to commandArea().
#include <QWidget>

#include <array>

class QBoxLayout;
class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace selvano {

class JournalController;
class Localizer;
class SettingsStore;

class JournalWindow : public QWidget {
    Q_OBJECT
public:
    JournalWindow(JournalController* controller, const Localizer* localizer, SettingsStore* settings,
                  QWidget* parent = nullptr);
    ~JournalWindow() override;

    // The row below the output buttons where further report commands go.
    QBoxLayout* commandArea() const { return m_commandArea; }

    // Shows the controller's state and the settings the window reads.
    void refresh();

private:
    QString text(const char* key) const;
    void bringToFront();
    void fitHelpText(); // the help's text as tall as it is, where the screen allows

    JournalController* m_controller;
    const Localizer* m_localizer;
    SettingsStore* m_settings;
    std::array<QPushButton*, 4> m_reportButtons = {};
    QWidget* m_content = nullptr;
    QWidget* m_outputRow = nullptr;
    std::array<QPushButton*, 3> m_outputButtons = {};
    QComboBox* m_exportKind = nullptr;
    QProgressBar* m_indicator = nullptr;
    QStackedWidget* m_stack = nullptr;
    QFrame* m_helpDrawer = nullptr; // the help, with the box of its setting
    QScrollArea* m_helpScroll = nullptr; // the help's text
    QBoxLayout* m_commandArea = nullptr;
};

} // namespace selvano
