// The custom-report window over its controller, opened from the annual-report
// window's button, in German and English.
#include "reports/reportswindow.h"

#include "platform/datefield.h"
#include "platform/localization.h"
#include "platform/popover.h"
#include "platform/settingkeys.h"
#include "reports/chartpageview.h"
#include "reports/journalwindow.h"
#include "reports/reportswindowcontroller.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "reportsfixture.h"

using namespace selvano;
using namespace reportsfixtures;

namespace {

// Drives the real custom-report window by clicks and keys and reads the outcome from its widgets,
// its controller's filter and the settings. A test first calls useLanguage(), which installs the
// maker that openReports() needs to build the window, and then opens it from the launcher or the
// annual-report window's button. A filter run enables the outputs at once, but the chart page
// appears only when the test moves the scheduler on by 0.3 seconds. Dates are made at noon local
// time unless an hour is given.
Date at(int y, int m, int d, int h = 12)
{
    return Date::fromDateTime(QDateTime(QDate(y, m, d), QTime(h, 0)));
}

// Changes the given record in place and returns it, so that calls can be nested inside the entry
// list of a tab.
RecordPtr dated(RecordPtr e, Date date, const QString& account, const QString& comment)
{
    e->setValue(QStringLiteral("date"), Value::date(date));
    e->setValue(QStringLiteral("account"), Value::string(account));
    e->setValue(QStringLiteral("comment"), Value::string(comment));
    return e;
}

// The year holds one income of 1,190.00 and one unpaid expense of 119.00. The unfiltered total is
// therefore 1,071.00, and a filter that keeps only the expense gives -119.00.
class ReportsWindowTest : public JournalTest {
protected:
    ReportsWindowTest()
    {
        year->mutableRecords(QStringLiteral("thelists")) = {
            tab(QStringLiteral("Januar"),
                {dated(income(1190.0f, 1000.0f), at(2015, 1, 10), QStringLiteral("Erlöse 19 %"), QStringLiteral("Projekt A")),
                 dated(expense(-119.0f, -100.0f, true), at(2015, 1, 20), QStringLiteral("Bürobedarf"),
                       QStringLiteral("Reisekosten Mai"))})};
        auto account = Record::create(RecordType::Account);
        account->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Bürobedarf")));
        client->mutableRecords(QStringLiteral("accounts")) = {account};
        // The tabs and accounts above were put straight into the records, so the list controllers
        // have to be told before a window reads them.
        refreshLists();
        // With the help switched off at opening, the popovers a test finds come from its own
        // clicks.
        settings.set(settingkeys::alwaysShowReportsHelp, false);
        settings.setBool(QStringLiteral("showUnpaidOption"), true);
    }

    // Has to run before the window is opened. The fixture owns the localizer because the window
    // receives only a bare pointer to it.
    void useLanguage(Localizer::Language language)
    {
        texts = std::make_unique<Localizer>(language);
        // The maker runs at every opening, so `window` follows the newest one.
        controller->customReports().setReportsWindowMaker([this](ReportsWindowController& c) {
            auto* w = new ReportsWindow(&c, texts.get(), &settings);
            c.setWindow(w);
            window = w;
        });
    }

    // Searches at any depth by type and object name and gives null when nothing matches. A widget
    // renamed in the window has to be renamed in these tests too.
    template <typename T>
    T* child(const char* name)
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    // With SELVANO_SCREENSHOTS set to a folder, the window's picture goes there.
    void screenshot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("SELVANO_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // Pending layout and paint events run first, so that the picture shows the finished
        // window.
        QApplication::processEvents();
        window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    std::unique_ptr<Localizer> texts;
    // Turns null by itself when the window is deleted, which lets a test see that an old window is
    // gone.
    QPointer<ReportsWindow> window;
};

} // namespace

TEST_F(ReportsWindowTest, ShowsTheFilterAndSendsTheUsersChoices)
{
    // The window's texts follow the localizer and the page's figures follow the default locale, so
    // the test sets both. The page's own words stay English, as "Entries: 1" below shows.
    const LocaleGuard locale(german());
    useLanguage(Localizer::Language::German);
    controller->customReports().openReports();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Eigene Berichte"));
    // The period begins at the earliest entry, the income of 10 January.
    EXPECT_EQ(child<DateField>("beginDateField")->date(), QDate(2015, 1, 10));
    EXPECT_EQ(child<DateField>("endDateField")->date(), Date::now().toDateTime().toLocalTime().date());
    // The choice offers the client's account records, not the accounts named by entries: "Erlöse
    // 19 %" stands on an entry but has no record.
    EXPECT_EQ(child<QComboBox>("accountChoice")->count(), 1);

    auto* output = new QPushButton(QStringLiteral("Drucken"));
    window->addOutputButton(output);
    // A button added before the first filter run starts disabled.
    EXPECT_FALSE(output->isEnabled());

    // Only entries whose comment begins with "reise".
    child<QCheckBox>("filterCustomSwitch")->click();
    // The lower-case text still finds "Reisekosten Mai", because the match ignores case.
    QTest::keyClicks(child<QLineEdit>("searchStringField"), QStringLiteral("reise"));
    ReportsWindowController& r = *controller->customReports().reportsController();
    // This refers to the live filter, so the end date read further down shows what the field
    // changed.
    const CustomReportFilter& filter = r.filterFields().filter();
    EXPECT_TRUE(filter.filterCustom);
    EXPECT_EQ(filter.searchString, QStringLiteral("reise"));
    child<QPushButton>("filterButton")->click();
    EXPECT_TRUE(output->isEnabled());
    // The chart area stays hidden between the run and the delayed page, although the outputs are
    // already enabled.
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("tabView"))->isVisible(), false);
    scheduler.advance(0.3);
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("tabView"))->isVisible());
    const QString page = window->chartView()->toPlainText();
    EXPECT_TRUE(page.contains(QStringLiteral("Entries: 1"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("-119,00 EUR"))) << page.toStdString();
    screenshot(QStringLiteral("customreports_de"));

    // A day typed into the end field keeps the time of the period's end.
    const Date before = *filter.endDate;
    DateField* end = child<DateField>("endDateField");
    end->setText(QStringLiteral("31.01.2015"));
    ASSERT_TRUE(end->commit());
    ASSERT_TRUE(filter.endDate);
    EXPECT_EQ(filter.endDate->toDateTime().toLocalTime().date(), QDate(2015, 1, 31));
    // The typed text has only a day, so the time of day has to come from the previous end, the
    // moment of opening.
    EXPECT_EQ(filter.endDate->toDateTime().toLocalTime().time(), before.toDateTime().toLocalTime().time());
}

TEST_F(ReportsWindowTest, EnglishWindowAndTheAnnualReportWindowsButton)
{
    const LocaleGuard locale(english());
    useLanguage(Localizer::Language::English);
    JournalWindow journal(controller.get(), texts.get(), &settings);
    QPushButton* open = addCustomReportsButton(&journal, controller.get(), texts.get());
    EXPECT_EQ(open->text(), QStringLiteral("Custom Reports…"));
    QWidget mainWindow;
    QWidget* sheet = installReportsProgressSheet(controller.get(), texts.get(), &mainWindow);
    // Gathering starts and ends within the click, so afterwards the sheet is hidden again. Only a
    // slot that runs in between can see it shown.
    bool sheetShownWhileGathering = false;
    // Connected after the sheet was installed, since Qt calls slots in the order of their
    // connection and the sheet has to be visible when this one looks. The |= keeps a sighting when
    // the later signal reports the end.
    QObject::connect(&controller->customReports(), &CustomReportsLauncher::reportsProgressChanged, sheet,
            [&](bool shown) { sheetShownWhileGathering |= shown && sheet->isVisible(); });

    // The annual-report window is shown only for its picture. click() also works on a button that
    // is not visible.
    if (!qEnvironmentVariableIsEmpty("SELVANO_SCREENSHOTS")) {
        controller->output().openJournalWindow();
        QApplication::processEvents();
        journal.grab().save(QDir(qEnvironmentVariable("SELVANO_SCREENSHOTS")).filePath(QStringLiteral("journal_en.png")));
    }
    open->click();
    ASSERT_TRUE(window);
    EXPECT_TRUE(sheetShownWhileGathering);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Custom Reports"));
    // Return in the comment field runs the filter.
    QTest::keyClick(child<QLineEdit>("searchStringField"), Qt::Key_Return);
    EXPECT_TRUE(controller->customReports().reportsController()->windowState().areButtonsEnabled);
    scheduler.advance(0.3);
    const QString page = window->chartView()->toPlainText();
    EXPECT_TRUE(page.contains(QStringLiteral("Entries: 2"))) << page.toStdString();
    // 1,190.00 less 119.00 gives 1,071.00, so the unpaid expense counts as well.
    EXPECT_TRUE(page.contains(QStringLiteral("1,071.00 EUR"))) << page.toStdString();
    screenshot(QStringLiteral("customreports_en"));
    // The settings and the help popovers at their buttons.
    for (const char* name : {"settingsButton", "helpButton"}) {
        child<QPushButton>(name)->click();
        // Searched without a name, because both buttons are expected to use the window's one
        // popover.
        auto* popover = window->findChild<QtPopover*>();
        ASSERT_TRUE(popover && popover->isShown()) << name;
        const QString folder = qEnvironmentVariable("SELVANO_SCREENSHOTS");
        if (!folder.isEmpty())
            popover->grab().save(QDir(folder).filePath(QStringLiteral("customreports_en_%1.png").arg(QLatin1String(name))));
    }
    // The help button was clicked last, so the popover now holds the help view in place of the
    // settings view.
    EXPECT_EQ(window->findChild<QtPopover*>()->view()->objectName(), QStringLiteral("reportsHelpView"));

    // Opening again: a new window, the old one gone.
    QPointer<ReportsWindow> first = window;
    open->click();
    // No event loop runs between the click and this check, so the old window has to be deleted
    // within the click itself.
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(window && window->isVisible());
}

// The settings popover carries the box of the help that opens with the window.
TEST_F(ReportsWindowTest, TheSettingsPopoverTurnsTheHelpAtOpeningOnAndOff)
{
    const LocaleGuard locale(german());
    useLanguage(Localizer::Language::German);
    controller->customReports().openReports();
    ASSERT_TRUE(window);
    // The settings view already hangs below the window before its popover is shown, so the box can
    // be clicked without opening it.
    auto* view = window->findChild<QWidget*>(QStringLiteral("reportsSettingsView"));
    ASSERT_TRUE(view);
    // The box carries the setting's key as its object name.
    auto* box = view->findChild<QCheckBox*>(settingkeys::alwaysShowReportsHelp.name());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QStringLiteral("Hilfe mit dem Fenster öffnen"));
    EXPECT_FALSE(box->isChecked());
    // Each click is written to the settings at once, with no confirming step.
    box->click();
    EXPECT_TRUE(settings.get(settingkeys::alwaysShowReportsHelp));
    box->click();
    EXPECT_FALSE(settings.get(settingkeys::alwaysShowReportsHelp));
}
