// The main window in the user's language, its first-steps guide, the notice
// while saving is off, and Save and Quit from any window of the program.
#include "editing/periodnames.h"
#include "model/sharedcontrollers.h"
#include "platform/images.h"
#include "platform/localization.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "shell/entrycolumns.h"
#include "shell/mainwindow.h"
#include "shell/preferenceswindow.h"
#include "shell/trackingviewsidebar.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QStyleOptionViewItem>
#include <QToolButton>

#include <algorithm>

#include <cmath>
#include <memory>

using namespace selvano;

namespace {

QStringList headers(const QTableView* table)
{
    QStringList out;
    const QAbstractItemModel* m = table->model();
    for (int c = 0; c < m->columnCount(); ++c)
        out << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

QStringList labels(const QWidget& w)
{
    QStringList out;
    for (const QLabel* l : w.findChildren<QLabel*>())
        if (!l->text().isEmpty())
            out << l->text();
    return out;
}

class MainWindowTexts : public ::testing::Test {
protected:
    MainWindowTexts() : images(Paths::systemRoots().resources) { controllers = makeSharedControllers(&owner); }
    QObject owner;
    SharedControllers controllers;
    ImageLibrary images;
};

} // namespace

TEST_F(MainWindowTexts, EveryTextIsInTheUsersLanguage)
{
    const struct {
        Localizer::Language language;
        QStringList years, tabs, items, labels;
        QString search, guide;
    } cases[] = {
        {Localizer::Language::German, {"Jahr"}, {"Abrechnung"},
         {"Datum", "Beschreibung", "Nummer", "Kategorie", "Konto", "USt.", "Betrag"}, {"Summe"}, "Posten suchen",
         QStringLiteral("N\u00e4chster Schritt: Ein Jahr anlegen")},
        {Localizer::Language::English, {"Year"}, {"Tab"},
         {"Date", "Description", "Number", "Category", "Account", "VAT", "Amount"}, {"Sum"}, "Search entries",
         "Next step: Create a year"},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(int(cs.language));
        Localizer localizer(cs.language);
        ASSERT_TRUE(localizer.hasTranslations());
        MainWindow window(controllers, &images, &localizer);
        EXPECT_EQ(headers(window.yearsTable()), cs.years);
        EXPECT_EQ(headers(window.listsTable()), cs.tabs);
        EXPECT_EQ(headers(window.itemsTable()), cs.items);
        EXPECT_EQ(labels(window), cs.labels);
        EXPECT_EQ(window.searchViewButton()->toolTip(), cs.search);
        // The guide draws its text in the language, no picture with English baked in.
        window.setFirstStepsImage(QStringLiteral("ja2"));
        EXPECT_EQ(window.firstStepsStep(), 2);
        EXPECT_EQ(window.firstStepsText(), cs.guide);
        window.setFirstStepsImage(QString());
        EXPECT_EQ(window.firstStepsStep(), 0);
    }
}

TEST_F(MainWindowTexts, TheTitleSaysWhenSavingIsOff)
{
    Localizer german(Localizer::Language::German);
    MainWindow window(controllers, &images, &german);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Selvano"));
    window.showSavingOff(german.text(QStringLiteral("the data folder cannot be used")));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Selvano \u2013 Speichern ist aus: der Datenordner ist nicht nutzbar"));
}

TEST_F(MainWindowTexts, TheDescriptionTakesTheSpareWidth)
{
    MainWindow window(controllers, &images);
    window.resize(1400, 700);
    window.show();
    QApplication::processEvents();
    const QHeaderView* header = window.itemsTable()->horizontalHeader();
    for (int c = 0; c < header->count(); ++c) {
        if (c != 1) {
            EXPECT_GT(header->sectionSize(1), header->sectionSize(c)) << c;
        }
    }
    EXPECT_EQ(header->sectionResizeMode(1), QHeaderView::Stretch);
}

// On a small screen (the main window 1024 pixels wide) no column of the entry list, the
// stretched description included, is narrower than its heading in the window's font.
TEST_F(MainWindowTexts, NoEntryColumnIsNarrowerThanItsHeading)
{
    Localizer german(Localizer::Language::German);
    for (const int width : {1016, 800}) {
        SCOPED_TRACE(width);
        MainWindow window(controllers, &images, &german);
        window.resize(width, 600);
        window.show();
        QApplication::processEvents();
        const QTableView* table = window.itemsTable();
        const QHeaderView* header = table->horizontalHeader();
        const QFontMetrics metrics(header->font());
        for (int c = 0; c < header->count(); ++c) {
            const QString heading = table->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            EXPECT_GE(header->sectionSize(c), metrics.horizontalAdvance(heading) + 8) << heading.toStdString();
        }
    }
}

// The columns' widths in the width shown: figures whole, text columns down to their headings by
// the same part of what they have above them, the spare column taking what is left over.
TEST(EntryColumns, FiguresStayWholeAndTextColumnsShareWhatIsLeft)
{
    // date (figure), description (spare), number, amount (figure)
    const QList<ColumnNeed> columns = {{90, 90, true}, {80, 240, false}, {50, 90, false}, {100, 100, true}};
    const struct {
        int available;
        QList<int> widths;
    } cases[] = {
        {600, {90, 320, 90, 100}}, // room: the description takes what is spare
        {520, {90, 240, 90, 100}}, // just room
        {420, {90, 160, 70, 100}}, // short by 100 of the 200 above the headings: each keeps half of its part
        {403, {90, 147, 66, 100}}, // 83 of 200 kept: 66.4 and 16.6 rounded down, the 1 left over to the description
        {320, {90, 80, 50, 100}},  // only the headings: the minima
        {200, {90, 80, 50, 100}},  // narrower still: the minima; the view scrolls
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available);
        const QList<int> widths = fittedColumnWidths(c.available, columns, 1);
        EXPECT_EQ(widths, c.widths);
        if (c.available >= 320) {
            int sum = 0;
            for (int w : widths)
                sum += w;
            EXPECT_EQ(sum, c.available);
        }
    }
}

// Where not even the headings fit, the text columns give way below them by the same part of
// what they have above their floors, down to the floors; the figures keep their widths.
TEST(EntryColumns, BelowTheHeadingsTextColumnsGiveWayDownToTheirFloors)
{
    // date (figure), description (spare), number, amount (figure)
    const QList<ColumnNeed> columns = {{90, 90, true}, {80, 240, false, 30}, {50, 90, false, 30}, {100, 100, true}};
    const struct {
        int available;
        QList<int> widths;
    } cases[] = {
        {320, {90, 80, 50, 100}}, // the headings just fit
        {295, {90, 63, 42, 100}}, // 45 of 70 above the floors kept: 32.1 and 12.9 rounded down, 1 to the description
        {250, {90, 30, 30, 100}}, // the floors
        {200, {90, 30, 30, 100}}, // narrower still: the floors; the view scrolls
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available);
        EXPECT_EQ(fittedColumnWidths(c.available, columns, 1), c.widths);
    }
}

// On a 1024×768 screen the date, the description and the amount of every entry are in view
// without scrolling sideways: the figures whole, the text columns sharing what is left (cut at
// their end), the sum's side view as wide as its figures, the years and tabs as wide as before.
TEST_F(MainWindowTexts, OnA1024ScreenEveryEntrysDateDescriptionAndAmountAreInView)
{
    const struct {
        const char* title;
        const char* group;
        const char* account;
        const char* number;
        float amount;
        float vat;
    } rows[] = {
        {"Honorar M\u00fcller; Beratung zum Gesamtprojekt Februar und M\u00e4rz", "Erl\u00f6se aus Beratung und Schulung",
         "Erl\u00f6se 19 % USt. Inland", "RE-2026-000117", 12345.67f, 1971.15f},
        {"Druckerpapier", "B\u00fcrobedarf", "B\u00fcrobedarf", "7", -119.0f, 19.0f},
        {"Miete B\u00fcro Januar", "Raumkosten", "Miete (unbewegliche Wirtschaftsg\u00fcter)", "", -1234567.89f, 0.0f},
    };
    RecordList entries;
    for (const auto& r : rows) {
        auto e = Record::create(RecordType::Item);
        e->setValue(QStringLiteral("title"), Value::string(QString::fromUtf8(r.title)));
        e->setValue(QStringLiteral("group"), Value::string(QString::fromUtf8(r.group)));
        e->setValue(QStringLiteral("account"), Value::string(QString::fromUtf8(r.account)));
        e->setValue(QStringLiteral("number"), Value::string(QString::fromUtf8(r.number)));
        e->setValue(QStringLiteral("finalAmount"), Value::float32(r.amount));
        e->setValue(QStringLiteral("taxFee"), Value::float32(r.vat));
        e->setValue(QStringLiteral("date"),
                    Value::date(Date::fromDateTime(QDateTime(QDate(2026, 12, 28), QTime(12, 0)))));
        entries.append(e);
    }
    for (const auto language : {Localizer::Language::German, Localizer::Language::English}) {
        SCOPED_TRACE(int(language));
        Localizer localizer(language);
        MainWindow window(controllers, &images, &localizer);
        window.installTrackingView(nullptr, nullptr, nullptr); // the side view, as the program has it
        controllers.itemsController->setContent(std::make_shared<RecordList>(entries));
        window.resize(1016, 700); // the window on a 1024×768 screen, its frame aside
        window.show();
        QApplication::processEvents();
        QApplication::processEvents();
        QTableView* table = window.itemsTable();
        const QHeaderView* header = table->horizontalHeader();
        ASSERT_EQ(table->model()->rowCount(), 3);
        const int shown = table->viewport()->width();
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << "the list scrolls sideways";
        EXPECT_EQ(header->offset(), 0);
        for (const int c : {0, 1, 6}) {
            EXPECT_GE(header->sectionViewportPosition(c), 0) << c;
            EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c), shown)
                << c << " lies beyond the right edge: " << header->sectionViewportPosition(c) << "+"
                << header->sectionSize(c) << " of " << shown;
        }
        // The figures whole: date, VAT and amount as wide as their widest text, as the list's delegate draws it.
        for (const int c : {0, 5, 6}) {
            int widest = 0;
            for (int row = 0; row < table->model()->rowCount(); ++row) {
                QStyleOptionViewItem option;
                option.initFrom(table);
                option.decorationSize = table->iconSize().isValid() ? table->iconSize() : QSize(16, 16);
                widest = std::max(widest, table->itemDelegate()->sizeHint(option, table->model()->index(row, c)).width());
            }
            EXPECT_GE(header->sectionSize(c), widest) << c;
        }
        // The text columns share what is left: none narrower than its heading, the description the widest.
        const QFontMetrics metrics(table->font());
        for (const int c : {1, 2, 3, 4}) {
            const QString heading = table->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            EXPECT_GE(header->sectionSize(c), metrics.horizontalAdvance(heading) + 8) << heading.toStdString();
            if (c != 1) {
                EXPECT_GT(header->sectionSize(1), header->sectionSize(c)) << c;
            }
        }
        EXPECT_GE(header->sectionSize(1), metrics.horizontalAdvance(QStringLiteral("Honorar M\u00fcller; Beratung")))
            << "the description shows too little";
        EXPECT_EQ(table->textElideMode(), Qt::ElideRight);
        // The side view: as wide as the sum's figures (shown whole), not more.
        auto* sum = window.findChild<QLineEdit*>(QStringLiteral("mainSumField"));
        ASSERT_TRUE(sum);
        const QFontMetrics sumMetrics(sum->font());
        EXPECT_GE(sum->width(), sumMetrics.horizontalAdvance(sum->text()) + 4) << sum->text().toStdString();
        EXPECT_LE(window.trackingView()->width(), sumMetrics.horizontalAdvance(QStringLiteral("-9.999.999,99")) + 40);
        // The years and tabs keep their width.
        const QWidget* years = window.findChild<QWidget*>(QStringLiteral("yearsAndTabsPane"));
        ASSERT_TRUE(years);
        EXPECT_EQ(years->width(), years->minimumWidth());
        if (const QString folder = qEnvironmentVariable("SELVANO_SCREENSHOTS"); !folder.isEmpty())
            window.grab().save(folder + (language == Localizer::Language::German ? QStringLiteral("/entries1024_de.png")
                                                                                  : QStringLiteral("/entries1024_en.png")));
        controllers.itemsController->setContent(std::make_shared<RecordList>());
    }
}

// A narrow window, down to the narrowest it can be made: every figure of entries with long
// texts and large amounts stays whole and inside the view; the text columns give way first.
TEST_F(MainWindowTexts, InANarrowWindowEveryFigureStaysWholeAndInView)
{
    RecordList entries;
    for (const float amount : {-1234567.89f, 987654.32f, -5.0f}) {
        auto e = Record::create(RecordType::Item);
        e->setValue(QStringLiteral("title"),
                    Value::string(QStringLiteral("Honorar M\u00fcller; Beratung zum Gesamtprojekt Februar und M\u00e4rz")));
        e->setValue(QStringLiteral("group"), Value::string(QStringLiteral("Erl\u00f6se aus Beratung und Schulung")));
        e->setValue(QStringLiteral("account"), Value::string(QStringLiteral("Miete (unbewegliche Wirtschaftsg\u00fcter)")));
        e->setValue(QStringLiteral("number"), Value::string(QStringLiteral("RE-2026-000117-ABCDEF")));
        e->setValue(QStringLiteral("finalAmount"), Value::float32(amount));
        e->setValue(QStringLiteral("taxFee"), Value::float32(-amount * 0.19f / 1.19f));
        e->setValue(QStringLiteral("date"), Value::date(Date::fromDateTime(QDateTime(QDate(2026, 12, 28), QTime(12, 0)))));
        entries.append(e);
    }
    for (const auto language : {Localizer::Language::German, Localizer::Language::English}) {
        Localizer localizer(language);
        MainWindow window(controllers, &images, &localizer);
        window.installTrackingView(nullptr, nullptr, nullptr);
        controllers.itemsController->setContent(std::make_shared<RecordList>(entries));
        window.resize(1016, 700);
        window.show();
        QApplication::processEvents();
        QApplication::processEvents();
        const int narrowest = window.minimumSize().width();
        EXPECT_GT(narrowest, 0);
        for (const int width : {800, 760, narrowest}) {
            SCOPED_TRACE(std::to_string(int(language)) + " at " + std::to_string(width));
            window.resize(width, 700);
            QApplication::processEvents();
            QApplication::processEvents();
            EXPECT_EQ(window.width(), width) << "the window cannot be made this narrow";
            QTableView* table = window.itemsTable();
            const QHeaderView* header = table->horizontalHeader();
            const int shown = table->viewport()->width();
            EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << "the list scrolls sideways";
            for (const int c : {0, 5, 6}) {
                EXPECT_GE(header->sectionViewportPosition(c), 0) << c;
                EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c), shown)
                    << c << " lies beyond the right edge: " << header->sectionViewportPosition(c) << "+"
                    << header->sectionSize(c) << " of " << shown;
                for (int row = 0; row < table->model()->rowCount(); ++row) {
                    const QModelIndex index = table->model()->index(row, c);
                    QStyleOptionViewItem option;
                    option.initFrom(table);
                    option.decorationSize = table->iconSize().isValid() ? table->iconSize() : QSize(16, 16);
                    EXPECT_GE(header->sectionSize(c), table->itemDelegate()->sizeHint(option, index).width())
                        << c << ": " << index.data().toString().toStdString();
                    EXPECT_TRUE(table->viewport()->rect().contains(table->visualRect(index))) << c << ", row " << row;
                }
            }
            // The text columns gave way, none to nothing.
            const QFontMetrics metrics(table->font());
            for (const int c : {1, 2, 3, 4})
                EXPECT_GE(header->sectionSize(c), metrics.horizontalAdvance(QStringLiteral("xxx"))) << c;
        }
        // Narrower than its narrowest the window does not get.
        window.resize(narrowest - 100, 700);
        QApplication::processEvents();
        EXPECT_GE(window.width(), narrowest);
        if (const QString folder = qEnvironmentVariable("SELVANO_SCREENSHOTS"); !folder.isEmpty()) {
            window.resize(760, 700);
            QApplication::processEvents();
            window.grab().save(folder + (language == Localizer::Language::German ? QStringLiteral("/entries760_de.png")
                                                                                 : QStringLiteral("/entries760_en.png")));
        }
        controllers.itemsController->setContent(std::make_shared<RecordList>());
    }
}

TEST_F(MainWindowTexts, SaveAndQuitWorkFromEveryWindow)
{
    MainWindow window(controllers, &images);
    window.show();
    QWidget other(&window, Qt::Window); // the entry window, the preferences, ...
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QSignalSpy saves(&window, &MainWindow::saveRequested);
    QSignalSpy quits(&window, &MainWindow::quitRequested);
    QTest::keyClick(&other, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(&other, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(saves.count(), 1);
    EXPECT_EQ(quits.count(), 1);
}

TEST(PreferencesRates, AreTypedAndShownInTheUsersLocale)
{
    // A German user types "7,5"; the rate field neither takes "nan" nor goes beyond 100.
    const QLocale before;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    SettingsStore settings;
    settings.setInteger(QStringLiteral("prefs1Rate"), 19);
    PreferencesWindow prefs(&settings, nullptr);
    QDoubleSpinBox* rate = prefs.taxesPane().rateField(1);
    EXPECT_EQ(rate->text(), QStringLiteral("19,00 %"));
    const auto type = [rate](const QString& text) {
        rate->selectAll();
        QTest::keyClicks(rate, text);
        QTest::keyClick(rate, Qt::Key_Return);
    };
    type(QStringLiteral("7,5"));
    EXPECT_EQ(settings.doubleValue(QStringLiteral("prefs1Rate")), 7.5);
    for (const char* typed : {"nan", "inf", "1e40", "250"}) {
        type(QString::fromLatin1(typed));
        const double stored = settings.doubleValue(QStringLiteral("prefs1Rate"));
        EXPECT_TRUE(std::isfinite(stored) && stored >= 0 && stored <= 100) << typed << " " << stored;
    }
    QLocale::setDefault(before);
}

TEST_F(MainWindowTexts, TheTabListShowsEveryPeriodNameInFull)
{
    // Every period the tab window offers, in one year: the list scrolls, and no name is cut.
    RecordList tabs;
    for (const QString& name : periodNames()) {
        auto tab = Record::create(RecordType::Thelist);
        tab->setValue(QStringLiteral("title"), Value::string(name));
        tabs.append(tab);
    }
    for (const auto language : {Localizer::Language::German, Localizer::Language::English}) {
        SCOPED_TRACE(int(language));
        Localizer localizer(language);
        MainWindow window(controllers, &images, &localizer);
        controllers.listController->setContent(std::make_shared<RecordList>(tabs));
        window.resize(1024, 700);
        window.show();
        QApplication::processEvents();
        QTableView* list = window.listsTable();
        ASSERT_EQ(list->model()->rowCount(), int(tabs.size()));
        // What the longest name needs, icon and margins included, as the list's own delegate measures it.
        int needed = 0;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            QStyleOptionViewItem option;
            option.initFrom(list);
            option.decorationSize = list->iconSize().isValid() ? list->iconSize() : QSize(16, 16);
            option.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
            needed = std::max(needed, list->itemDelegate()->sizeHint(option, list->model()->index(row, 0)).width());
        }
        EXPECT_LE(needed, list->viewport()->width())
            << "\"2. Kalendervierteljahr\" is cut: the list shows " << list->viewport()->width() << " of " << needed;
        // A picture for a look: SELVANO_SCREENSHOTS names the folder.
        if (const QString folder = qEnvironmentVariable("SELVANO_SCREENSHOTS"); !folder.isEmpty()) {
            list->setCurrentIndex(list->model()->index(2, 0));
            window.grab().save(folder + (language == Localizer::Language::German ? QStringLiteral("/tablist_de.png")
                                                                                  : QStringLiteral("/tablist_en.png")));
        }
        controllers.listController->setContent(std::make_shared<RecordList>());
    }
}
