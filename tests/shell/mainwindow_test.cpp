// The main window in the user's language, its first-steps guide, the notice
// while saving is off, and Save and Quit from any window of the program.
#include "editing/periodnames.h"
#include "model/sharedcontrollers.h"
#include "platform/images.h"
#include "platform/localization.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "shell/mainwindow.h"
#include "shell/preferenceswindow.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QHeaderView>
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
