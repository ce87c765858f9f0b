#pragma once
// The custom-report window ("Reports"): the period, the three filter switches
// with the account, the category and the comment text, the filter button, the
// help and settings popovers, the manual button, the chart page, and a row
// for the output buttons (enabled once the filter has run). A thin view over
// ReportsWindowController; made for each opening and deleted with its
// controller.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace selvano {

class ChartPageView;
class DateField;
class JournalController;
class JournalWindow;
class Localizer;
class QtPopover;
class ReportsWindowController;
class SettingsStore;
struct Date;

// Shows a report window: centred, in front, the key window.
class CustomReportController : public QObject {
    Q_OBJECT
public:
    explicit CustomReportController(QObject* parent = nullptr) : QObject(parent) {}
    void setReportWindow(QWidget* window) { m_reportWindow = window; }
    QWidget* reportWindow() const { return m_reportWindow; }
    void showCustomReports();

private:
    QPointer<QWidget> m_reportWindow;
};

// The custom-report button ("customReportsButton") in the annual-report
// window's command row; it opens a new custom-report window.
QPushButton* addCustomReportsButton(JournalWindow* window, JournalController* controller, const Localizer* localizer);

// The small sheet on `mainWindow` while the custom report gathers its entries
// (CustomReportsLauncher::reportsProgressChanged); it goes with the main window.
QWidget* installReportsProgressSheet(JournalController* controller, const Localizer* localizer, QWidget* mainWindow);

// The moment a day chosen in a date field stands for: the day with the time
// of `previous` (local time), as a date picker keeps it; without one the
// start of the day, or its last second for an end date.
std::optional<Date> dayWithTimeOf(const QDate& day, std::optional<Date> previous, bool endOfDay);

class ReportsWindow : public QWidget {
    Q_OBJECT
public:
    // The window is given to the controller, which deletes it.
    ReportsWindow(ReportsWindowController* controller, const Localizer* localizer, SettingsStore* settings,
                  QWidget* parent = nullptr);
    ~ReportsWindow() override;

    // The row where the output buttons go.
    QBoxLayout* outputArea() const { return m_outputArea; }
    // Adds an output button to that row; it is enabled while the controller's
    // areButtonsEnabled is.
    void addOutputButton(QPushButton* button);

    ChartPageView* chartView() const { return m_webView; }

    // Shows the controller's state and filter.
    void refresh();
    void refreshFilter();

private:
    QString text(const char* key) const;

    ReportsWindowController* m_controller;
    const Localizer* m_localizer;
    CustomReportController m_shower;
    DateField* m_begin = nullptr;
    DateField* m_end = nullptr;
    QCheckBox* m_filterAccount = nullptr;
    QCheckBox* m_filterCategory = nullptr;
    QCheckBox* m_filterCustom = nullptr;
    QComboBox* m_account = nullptr;
    QComboBox* m_category = nullptr;
    QLineEdit* m_comment = nullptr;
    QPushButton* m_filterButton = nullptr;
    QPushButton* m_helpButton = nullptr;
    QPushButton* m_settingsButton = nullptr;
    QPushButton* m_manualButton = nullptr;
    QBoxLayout* m_outputArea = nullptr;
    QList<QPointer<QPushButton>> m_outputButtons;
    ChartPageView* m_webView = nullptr;
    QProgressBar* m_indicator = nullptr;
    QStackedWidget* m_stack = nullptr;
    QtPopover* m_popover = nullptr;
    QString m_shownPage;
};

} // namespace selvano
