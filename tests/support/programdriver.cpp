// Linked into a test build of the program (selvano_driven): once the program
// runs, types one entry through the real entry window as a user would (key
// clicks on its widgets) and quits with the File menu's Quit. The amount typed
// is the environment's SELVANO_DRIVE_AMOUNT. Each step is logged to stderr.
// With SELVANO_DRIVE_SHOTS set to a folder, the main window, the entry window
// and the VAT pre-return window are also saved there as pictures, for a look.
// Then it opens the search over all entries and the year overview and closes them.
// After the entry, File > Print opens the tab printout sheet, which Escape closes;
// then File > Export opens the tab export sheet twice, each time closed by Escape.
// Then the custom-report window runs its filter and shows its PDF preview.
// With SELVANO_DRIVE_IMPORT_CLIENT set to a client archive, it imports that file
// instead, through the File menu's Import > Client… and its file panel, and quits.
// With SELVANO_DRIVE_ATTACH naming a file, that file is dropped onto the entry
// window's receipt area before the entry is saved.
// With SELVANO_DRIVE_TAB_FILE naming a file, that file is dropped onto the tab
// window's attached-files pane before the entry is saved.
// With SELVANO_DRIVE_IMPORT_OLDGT naming an older GrandTotal file, it imports that
// file through File > Import and the GrandTotal sheet (income with VAT), and quits.
// With SELVANO_DRIVE_HELP set, it opens the About window, the manual window and
// the label-texts panel from the Help menu, tells what they show, and quits.
// With SELVANO_DRIVE_FEEDBACK set to a message, it looks for the subscribe panel
// of the start-up and ticks its "Don't show again", sends the message from the
// Help menu's feedback window (subject 1, sender "anna@example.com"), opens the
// newsletter window from the Help menu, and quits.
// With SELVANO_DRIVE_GRANDTOTAL naming a ".selpro" file, it imports that file through
// File > Import > "Aus externem Programm importieren …": one entry per invoice, the due
// date for all rows, Import; then it quits.
// With SELVANO_DRIVE_MONEYMONEY naming a MoneyMoney property list, it imports that file
// through File > Import > "Import MoneyMoney Transactions…": the value date, Import; then it quits.
// With SELVANO_DRIVE_BILL set, it waits for the Bill sheet of the ".brevobill" file the program
// was started with, chooses the due date and imports; then it quits.
// With SELVANO_DRIVE_QUARTER naming a folder, it types the default DATEV contra account in
// the preferences, gives the first entry its own DATEV data in the entry window's popover,
// books the VAT pre-return and marks it as filed, tries to edit the second entry, makes the
// taxes report and exports the tab as DATEV into that folder; then it quits.
// With SELVANO_DRIVE_WELCOME set, it waits for the welcome sheet of the start-up, goes on to
// the set-up assistant, adds the account 1800 in its table, finishes and closes; then it quits.
// With SELVANO_DRIVE_START_WINDOWS set, it watches the windows of the start: it tells each alert
// and what is shown with it, answers it with its default button, closes the welcome sheet with
// its Start button, then tells when and how the subscribe panel comes; then it quits.
// With SELVANO_DRIVE_OWN_FOLDER set, it ticks the preferences' "own folder" box of the database,
// answers the warning and cancels the folder panel, tells the box and saves with File > Save;
// then it quits.
// With SELVANO_DRIVE_LAZY_WINDOWS set, it tells which of the windows made at their first opening
// the start made, opens each (preferences, entry window, VAT pre-return, search, year overview,
// cash book) and tells what it shows; then it quits.
// With SELVANO_DRIVE_ONE_CHANGE set, it types one entry, saves it and leaves the program running.
// With SELVANO_DRIVE_KEYBOARD holding entries (one a line, see keyboardQuarter), it types them by
// keyboard alone into the real entry window, saves with Ctrl+S and quits. On an X display the keys
// are pressed on the server's keyboard (support/xkeyboard.h), in the layout the display has. A
// welcome sheet at the start is walked through its set-up assistant by Tab and closed with Escape;
// with SELVANO_DRIVE_KEYBOARD_CORRECT ("description|amount"), that entry is opened again from the
// entry list by the arrow keys and Return and given the amount before the save.
// With SELVANO_DRIVE_CSV naming a CSV file of the nine-column layout, it imports that file through
// File > Import > "Entries From CSV File…" and the sheet's "Choose File…"; then it quits.
// With SELVANO_DRIVE_CHANGED_FILE naming a file, it waits for the alert about a database file
// changed by another program (at most two minutes), tells it, waits until that file exists,
// then answers as SELVANO_DRIVE_ANSWER says ("open": the button "Open Changed File", "keep":
// the button "Keep Selvano's Data", in either language) and quits.
// With SELVANO_DRIVE_DATABASE_PANEL set, it opens File > Import > Database…, answers the
// confirmation with its default button, tells the folder the file panel opens in and the files
// it lists, and cancels the panel; with SELVANO_DRIVE_CHANGED_FILE, after the alert was answered.
// Then it quits.
// With SELVANO_DRIVE_FAILED_QUIT naming the database file, it puts a folder in the file's place
// (no save can write it then), types an entry and saves with File > Save (the failure's alert is
// answered), types a second entry and quits with File > Quit, whose question it answers with
// Escape; then tells whether the program still runs, removes the folder and quits again.
// The import sheets are waited for as long as a large file takes to read (minutes at most).
// In the preview sheets (GrandTotal, MoneyMoney, Bill) SELVANO_DRIVE_ACCOUNT and
// SELVANO_DRIVE_CATEGORY, when set, name the account and the category chosen for all rows.
#include <functional>
#include <memory>

#include "platform/paths.h"
#include "platform/popover.h"
#include "shell/preferenceswindow.h"
#include "support/xkeyboard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox> // GrandTotal import
#include <QLocale>
#include <QMainWindow>
#include <QMessageBox> // GrandTotal import
#include <QMimeData>
#include <QPushButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

QWidget* topLevel(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name))
            return w;
    return nullptr;
}

template <class W>
W* childOf(QWidget* parent, const char* name)
{
    return parent ? parent->findChild<W*>(QString::fromLatin1(name)) : nullptr;
}

// The PDF document shown in a window: the program makes it through its PDF module, which the
// driver does not link, so it is known by its class name and read through its properties.
QObject* pdfDocumentIn(QWidget* window)
{
    for (QObject* o : window->findChildren<QObject*>())
        if (o->inherits("QPdfDocument"))
            return o;
    return nullptr;
}

// How often (every 0.1 s) a driven import looks for its sheet: a large file takes a while.
constexpr int kSheetWaits = 3000;

void say(const char* text)
{
    std::fprintf(stderr, "driver: %s\n", text);
    std::fflush(stderr);
}

void shoot(QWidget* w, const char* name)
{
    const QString folder = qEnvironmentVariable("SELVANO_DRIVE_SHOTS");
    if (folder.isEmpty() || !w)
        return;
    QTest::qWait(100);
    w->grab().save(folder + QLatin1Char('/') + QLocale::system().name() + QLatin1Char('-') + QLatin1String(name) +
                   QStringLiteral(".png"));
}

void click(QWidget* w)
{
    // A check box takes a click on its box or text only, and a wide one's middle may be neither.
    if (qobject_cast<QCheckBox*>(w))
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
    else
        QTest::mouseClick(w, Qt::LeftButton);
    QTest::qWait(50); // the arithmetic runs 0 s later, on the main loop
}

// When the modal window is a file panel: gives it the file (saying the panel's title when
// `sayTitle`) and returns true.
bool giveFile(QWidget* modal, const QString& path, bool sayTitle = false)
{
    auto* panel = qobject_cast<QFileDialog*>(modal);
    if (!panel)
        return false;
    if (auto* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        if (sayTitle)
            say(qPrintable(QStringLiteral("panel: ") + panel->windowTitle()));
        name->setText(path);
        static_cast<QDialog*>(panel)->accept();
    }
    return true;
}

// Chooses the account and the category the environment names in a preview sheet's lists.
void chooseAccountAndCategory(QWidget* sheet, const char* accountList, const char* categoryList)
{
    const std::pair<const char*, const char*> choices[] = {{accountList, "SELVANO_DRIVE_ACCOUNT"},
                                                           {categoryList, "SELVANO_DRIVE_CATEGORY"}};
    for (const auto& [list, variable] : choices) {
        const QString title = qEnvironmentVariable(variable);
        auto* box = childOf<QComboBox>(sheet, list);
        if (title.isEmpty() || !box)
            continue;
        const int at = box->findText(title);
        if (at < 0) {
            say(qPrintable(QStringLiteral("no choice ") + title));
            continue;
        }
        box->setCurrentIndex(at);
        emit box->activated(at);
    }
}

// Starts `answer` (the modal windows on the way), triggers the command from the main loop
// and waits for its sheet; the sheet, or null when none showed.
QDialog* triggerForSheet(QWidget* main, QAction* action, QTimer& answer, const char* sheetName)
{
    answer.start();
    QTimer::singleShot(0, action, &QAction::trigger);
    QDialog* sheet = nullptr;
    for (int i = 0; i < kSheetWaits && !(sheet && sheet->isVisible()); ++i) {
        QTest::qWait(100);
        sheet = main->findChild<QDialog*>(QString::fromLatin1(sheetName));
    }
    return sheet;
}

// File > Import > Client…: the panel opens as a sheet on the main window; the file is chosen in it.
void importClient(QWidget* main, const QString& path)
{
    auto* import = main->findChild<QAction*>(QStringLiteral("importClientAction"));
    if (!import) {
        say("no import command");
        return;
    }
    import->trigger();
    QTest::qWait(200);
    auto* panel = main->findChild<QFileDialog*>();
    if (!panel || !panel->isVisible()) {
        say("no file panel");
        return;
    }
    say(qPrintable(QStringLiteral("panel: ") + panel->windowTitle()));
    // Typed into the panel's file name field, as a user may type a whole path.
    auto* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) {
        say("no file name field");
        return;
    }
    name->setText(path);
    static_cast<QDialog*>(panel)->accept(); // as the OK button does
    QTest::qWait(100);
    say("client imported");
}

// ---- older GrandTotal import ----
void importOldGrandTotal(QWidget* main, const QString& path)
{
    auto* import = main->findChild<QAction*>(QStringLiteral("importExternalFileAction"));
    if (!import) {
        say("no external import command");
        return;
    }
    // The panel runs modally: it is answered from the main loop while the command waits for it.
    QTimer::singleShot(300, main, [path] {
        QFileDialog* panel = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
                panel = d;
        auto* name = panel ? panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name) {
            say("no file panel");
            if (panel)
                panel->reject();
            return;
        }
        name->setText(path);
        static_cast<QDialog*>(panel)->accept();
    });
    import->trigger();
    QTest::qWait(200);
    auto* sheet = main->findChild<QDialog*>(QStringLiteral("GTImportAlert"));
    if (!sheet || !sheet->isVisible()) {
        say("no GrandTotal sheet");
        return;
    }
    say("GrandTotal sheet shown");
    click(childOf<QAbstractButton>(sheet, "kindIncomeButton"));
    click(childOf<QAbstractButton>(sheet, "importTaxBox"));
    click(childOf<QPushButton>(sheet, "doTheImportButton"));
    QTest::qWait(100);
    say(sheet->isVisible() ? "GrandTotal sheet still open" : "GrandTotal file imported");
}
// ---- end older GrandTotal import ----
// ---- GrandTotal import ----
// The file panel and the question are modal: a timer answers them from within their loops.
void importGrandTotal(QWidget* main, const QString& path)
{
    auto* action = main->findChild<QAction*>(QStringLiteral("importExternalFileAction"));
    if (!action) {
        say("no GrandTotal import command");
        return;
    }
    QTimer answer;
    answer.setInterval(100);
    QObject::connect(&answer, &QTimer::timeout, [&path] {
        QWidget* modal = QApplication::activeModalWidget();
        if (giveFile(modal, path, true))
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            say(qPrintable(QStringLiteral("question: ") + box->text()));
            say(qPrintable(QStringLiteral("saying: ") + box->informativeText()));
            if (QAbstractButton* first = box->defaultButton()) {
                say(qPrintable(QStringLiteral("answer: ") + first->text()));
                first->click();
            }
        }
    });
    QDialog* sheet = triggerForSheet(main, action, answer, "GTProImportAlert");
    answer.stop();
    auto* table = childOf<QTableView>(sheet, "gtImportTable");
    auto* date = childOf<QComboBox>(sheet, "gtImportDateChoice");
    auto* import = childOf<QPushButton>(sheet, "doTheProImportButton");
    if (!sheet || !sheet->isVisible() || !table || !date || !import) {
        say("no GrandTotal sheet");
        return;
    }
    say(qPrintable(QStringLiteral("GrandTotal sheet: %1 rows").arg(table->model()->rowCount())));
    date->setCurrentIndex(1);
    emit date->activated(1);
    chooseAccountAndCategory(sheet, "gtImportAccountChoice", "gtImportCategoryChoice");
    say(qPrintable(QStringLiteral("first row dated %1").arg(table->model()->index(0, 1).data().toString())));
    shoot(sheet, "grandtotal");
    import->click();
    QTest::qWait(100);
    say(sheet->isVisible() ? "GrandTotal sheet still open" : "GrandTotal imported");
}
// ---- end GrandTotal import ----

// ---- MoneyMoney import ----
// File > Import > "Import MoneyMoney Transactions…" with the file, the value date for all rows, Import.
void importMoneyMoney(QWidget* main, const QString& path)
{
    auto* action = main->findChild<QAction*>(QStringLiteral("importMoneyMoneyAction"));
    if (!action) {
        say("no MoneyMoney import command");
        return;
    }
    QTimer answer;
    answer.setInterval(100);
    QObject::connect(&answer, &QTimer::timeout, [&path] { giveFile(QApplication::activeModalWidget(), path); });
    QDialog* sheet = triggerForSheet(main, action, answer, "moneyMoneyWindow");
    answer.stop();
    auto* table = childOf<QTableView>(sheet, "moneyMoneyTable");
    auto* date = childOf<QComboBox>(sheet, "moneyMoneyDateChoice");
    auto* import = childOf<QPushButton>(sheet, "importMoneyMoneyButton");
    if (!sheet || !sheet->isVisible() || !table || !date || !import) {
        say("no MoneyMoney sheet");
        return;
    }
    say(qPrintable(QStringLiteral("MoneyMoney sheet: %1 rows").arg(table->model()->rowCount())));
    date->setCurrentIndex(1);
    emit date->activated(1);
    chooseAccountAndCategory(sheet, "moneyMoneyAccountChoice", "moneyMoneyCategoryChoice");
    shoot(sheet, "moneymoney");
    import->click();
    QTest::qWait(100);
    say(sheet->isVisible() ? "MoneyMoney sheet still open" : "MoneyMoney imported");
}
// ---- end MoneyMoney import ----

// ---- CSV import ----
// File > Import > "Entries From CSV File…": the hint is answered, the sheet's "Choose File…"
// opens the panel, which is given the file; the rows are imported when the panel closes.
void importCsv(QWidget* main, const QString& path)
{
    auto* action = main->findChild<QAction*>(QStringLiteral("importCSVEntriesAction"));
    if (!action) {
        say("no CSV import command");
        return;
    }
    QTimer answer;
    answer.setInterval(100);
    QObject::connect(&answer, &QTimer::timeout, [&path] {
        QWidget* modal = QApplication::activeModalWidget();
        if (giveFile(modal, path))
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (QAbstractButton* first = box->defaultButton())
                first->click();
        }
    });
    QDialog* sheet = triggerForSheet(main, action, answer, "CSVImport");
    auto* choose = childOf<QPushButton>(sheet, "loadCSVButton");
    if (!sheet || !sheet->isVisible() || !choose) {
        answer.stop();
        say("no CSV sheet");
        return;
    }
    say("CSV sheet shown");
    // The panel runs modally inside the click; the timer answers it, then the file is imported.
    choose->click();
    answer.stop();
    QTest::qWait(100);
    say(sheet->isVisible() ? "CSV sheet still open" : "CSV imported");
}
// ---- end CSV import ----

// ---- Bill import ----
// The Bill sheet the hand-over of a ".brevobill" file opens: the due date for all rows, Import.
void importBill(QWidget* main)
{
    QDialog* sheet = nullptr;
    for (int i = 0; i < kSheetWaits && !(sheet && sheet->isVisible()); ++i) {
        QTest::qWait(100);
        sheet = main->findChild<QDialog*>(QStringLiteral("BillImportAlert"));
    }
    auto* table = childOf<QTableView>(sheet, "billImportTable");
    auto* date = childOf<QComboBox>(sheet, "billImportDateChoice");
    auto* import = childOf<QPushButton>(sheet, "doTheBillImportButton");
    if (!sheet || !sheet->isVisible() || !table || !date || !import) {
        say("no Bill sheet");
        return;
    }
    say(qPrintable(QStringLiteral("Bill sheet: %1 rows").arg(table->model()->rowCount())));
    date->setCurrentIndex(1);
    emit date->activated(1);
    chooseAccountAndCategory(sheet, "billImportAccountChoice", "billImportCategoryChoice");
    shoot(sheet, "bill");
    import->click();
    QTest::qWait(100);
    say(sheet->isVisible() ? "Bill sheet still open" : "Bill imported");
}
// ---- end Bill import ----

// "Suche" and "Übersicht" through their hidden buttons, each closed with Escape.
void searchAndOverview(QWidget* main)
{
    childOf<QPushButton>(main, "searchButton")->click();
    QTest::qWait(100);
    auto* search = childOf<QWidget>(main, "searchWindow");
    auto* table = childOf<QTableView>(search, "searchTableView");
    if (!search || !search->isVisible() || !table) {
        say("no search sheet");
        return;
    }
    say(qPrintable(QStringLiteral("search lists %1 entries").arg(table->model()->rowCount())));
    shoot(search, "search");
    QTest::keyClick(search, Qt::Key_Escape);
    say(search->isVisible() ? "search still open" : "search closed");

    childOf<QPushButton>(main, "uebersichtBuchButton")->click();
    QTest::qWait(100);
    auto* overview = childOf<QWidget>(main, "uebersichtSheet");
    if (!overview || !overview->isVisible()) {
        say("no overview sheet");
        return;
    }
    int months = 0;
    for (int m = 1; m <= 12; ++m)
        if (auto* box = childOf<QGroupBox>(overview, qPrintable(QStringLiteral("box%1").arg(m))); box && !box->isHidden())
            ++months;
    auto* expenses = childOf<QLabel>(overview, "sumA");
    say(qPrintable(QStringLiteral("overview shows %1 months, expenses %2").arg(months).arg(expenses ? expenses->text() : QString())));
    shoot(overview, "uebersicht");
    QTest::keyClick(overview, Qt::Key_Escape);
    say(overview->isVisible() ? "overview still open" : "overview closed");
}

// Help > About, Help > Selvano Manual and Help > Report Label Texts…
void help(QWidget* main)
{
    const auto trigger = [main](const char* name) {
        auto* action = main->findChild<QAction*>(QString::fromLatin1(name));
        if (!action) {
            say(qPrintable(QStringLiteral("no help command ") + QString::fromLatin1(name)));
            return false;
        }
        action->trigger();
        QTest::qWait(300);
        return true;
    };
    const auto centred = [](QWidget* w) {
        const QPoint d = w->frameGeometry().center() - w->screen()->availableGeometry().center();
        return std::abs(d.x()) <= 1 && std::abs(d.y()) <= 1;
    };
    if (trigger("aboutAction")) {
        QWidget* about = topLevel("aboutWindow");
        if (about && about->isVisible()) {
            say(centred(about) ? "about shown centred" : "about shown off centre");
            shoot(about, "about");
            about->close();
        } else {
            say("no about window");
        }
    }
    if (trigger("manualAction")) {
        QWidget* manual = topLevel("iBookWindow");
        auto* thumbnails = childOf<QAbstractItemView>(manual, "pdfThumbnailView");
        if (manual && manual->isVisible() && thumbnails) {
            say(qPrintable(QStringLiteral("manual shows %1 thumbnails").arg(thumbnails->model()->rowCount())));
            QTest::qWait(300);
            shoot(manual, "manual");
            manual->close();
        } else {
            say("no manual window");
        }
    }
    if (trigger("labelTextsAction")) {
        QWidget* panel = topLevel("locPanel");
        auto* table = childOf<QTableView>(panel, "labelTextsTable");
        if (panel && panel->isVisible() && table) {
            const QAbstractItemModel* model = table->model();
            QString page;
            for (int r = 0; r < model->rowCount(); ++r)
                if (model->index(r, 0).data(Qt::ToolTipRole).toString() == QLatin1String("locPage"))
                    page = model->index(r, 1).data().toString();
            say(qPrintable(QStringLiteral("label panel: %1 texts, locPage \"%2\"").arg(model->rowCount()).arg(page)));
            shoot(panel, "labels");
            panel->close();
        } else {
            say("no label panel");
        }
    }
}

// ---- start windows, own database folder ----
// The visible top-level windows but the one given, by name.
QStringList visibleWindowsBut(const QWidget* except)
{
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != except && w->isVisible() && !w->objectName().isEmpty())
            names << w->objectName();
    names.sort();
    return names;
}

// Whether a window keeps itself above every other window of the desktop.
bool staysOnTop(const QWidget* w)
{
    return w && (w->windowFlags() & Qt::WindowStaysOnTopHint);
}

// Answers the modal windows that come while `until` is false: an alert with its default
// button, a file panel with Cancel. Each is told, with the windows shown beside an alert.
void answerModalsUntil(const std::function<bool()>& until, int ms)
{
    QTimer answer;
    answer.setInterval(100);
    QObject::connect(&answer, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            say(qPrintable(QStringLiteral("alert: ") + box->text() + QStringLiteral(" / ") + box->informativeText()));
            QStringList onTop;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != box && w->isVisible() && staysOnTop(w))
                    onTop << w->objectName();
            say(qPrintable(QStringLiteral("shown with the alert: ") + visibleWindowsBut(box).join(QLatin1Char(' '))));
            say(onTop.isEmpty() ? "nothing stays above the alert" : qPrintable(QStringLiteral("above the alert: ") + onTop.join(QLatin1Char(' '))));
            shoot(box, "alert");
            QAbstractButton* button = box->defaultButton() ? static_cast<QAbstractButton*>(box->defaultButton())
                                                           : box->buttons().value(0);
            if (button)
                button->click();
        } else if (auto* panel = qobject_cast<QFileDialog*>(modal)) {
            say(qPrintable(QStringLiteral("panel: ") + panel->windowTitle()));
            panel->reject();
        } else if (modal && modal->objectName() == QLatin1String("welcomeWindow")) {
            say("welcome sheet closed");
            if (auto* start = childOf<QPushButton>(modal, "closeWelcomeButton"))
                start->click();
        }
    });
    answer.start();
    [[maybe_unused]] const bool done = QTest::qWaitFor(until, ms);
}

void startWindows(QWidget* main)
{
    QWidget* panel = nullptr;
    answerModalsUntil([&panel] {
        panel = topLevel("subscribePanel");
        return panel && panel->isVisible() && !QApplication::activeModalWidget();
    }, 5000);
    if (!panel || !panel->isVisible()) {
        say("no subscribe panel");
        return;
    }
    say("subscribe panel shown");
    const QWindow* floatsOver = panel->windowHandle() ? panel->windowHandle()->transientParent() : nullptr;
    say(staysOnTop(panel) ? "the panel stays above every window"
        : floatsOver && floatsOver == main->windowHandle() ? "the panel floats above the main window"
                                                           : "the panel floats above nothing");
    QTest::qWait(300);
    shoot(panel, "subscribepanel");
    panel->close();
}

void ownDatabaseFolder(QWidget* main)
{
    if (auto* prefsAction = main->findChild<QAction*>(QStringLiteral("preferencesAction")))
        prefsAction->trigger();
    QWidget* prefs = topLevel("prefs");
    auto* data = prefs ? prefs->findChild<QAction*>(QStringLiteral("DataItemIdentifier")) : nullptr;
    if (data)
        data->trigger();
    auto* box = childOf<QCheckBox>(prefs, "useCustomLocation");
    if (!box || !box->isVisible()) {
        say("no own-folder box");
        return;
    }
    say(box->isChecked() ? "own-folder box ticked before" : "own-folder box unticked before");
    QTimer::singleShot(0, box, [box] { click(box); });
    answerModalsUntil([] { return false; }, 1500);
    say(box->isChecked() ? "own-folder box ticked" : "own-folder box unticked");
    shoot(prefs, "datapane");
    prefs->close();
    if (auto* save = main->findChild<QAction*>(QStringLiteral("saveAction"))) {
        QTimer::singleShot(0, save, &QAction::trigger);
        answerModalsUntil([] { return false; }, 1000);
        say("saved");
    }
}
// ---- end start windows, own database folder ----

} // namespace

// ---- feedback ----
void sendFeedback(QWidget* main, const QString& message)
{
    // The panel comes a second into the start, after the start's own alerts and once the
    // welcome sheet has been closed, as a user closes it.
    QWidget* panel = nullptr;
    [[maybe_unused]] const bool shown = QTest::qWaitFor([&panel] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->objectName() == QLatin1String("welcomeWindow"))
            if (auto* start = childOf<QPushButton>(modal, "closeWelcomeButton"))
                start->click();
        panel = topLevel("subscribePanel");
        return panel && panel->isVisible();
    }, 5000);
    say(panel && panel->isVisible() ? "subscribe panel shown" : "no subscribe panel");
    shoot(panel, "subscribepanel");
    if (auto* box = childOf<QCheckBox>(panel, "dontShowAgainBox"))
        click(box);
    if (panel)
        panel->close();
    if (auto* item = main->findChild<QAction*>(QStringLiteral("feedbackWindowAction")))
        item->trigger();
    QWidget* feedback = topLevel("feedbackWindow");
    if (!feedback || !feedback->isVisible()) {
        say("no feedback window");
        return;
    }
    childOf<QComboBox>(feedback, "betreff")->setCurrentIndex(1);
    QTest::keyClicks(childOf<QLineEdit>(feedback, "absender"), QStringLiteral("anna@example.com"));
    QTest::keyClicks(childOf<QPlainTextEdit>(feedback, "text"), message);
    shoot(feedback, "feedback");
    click(childOf<QPushButton>(feedback, "sendButton"));
    QWidget* thanks = childOf<QWidget>(feedback, "thanks");
    say(QTest::qWaitFor([thanks] { return thanks->isVisible(); }, 10000) ? "feedback sent" : "feedback not sent");
    say(QTest::qWaitFor([feedback] { return !feedback->isVisible(); }, 3000) ? "feedback window closed"
                                                                               : "feedback window still open");
    if (auto* item = main->findChild<QAction*>(QStringLiteral("newsletterAction")))
        item->trigger();
    QWidget* newsletter = topLevel("newsletterWindow");
    say(newsletter && newsletter->isVisible() ? "newsletter window shown" : "no newsletter window");
    shoot(newsletter, "newsletter");
}
// ---- end feedback ----


// ---- a quarter's controls ----
// Answers every modal box with its default button and every file panel with
// `file`, from a timer, while the command that opened it waits; says what it answered.
class ModalAnswerer {
public:
    explicit ModalAnswerer(const QString& file = QString())
    {
        m_timer.setInterval(100);
        QObject::connect(&m_timer, &QTimer::timeout, [file] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* panel = qobject_cast<QFileDialog*>(modal)) {
                if (auto* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); name && !file.isEmpty()) {
                    name->setText(file);
                    static_cast<QDialog*>(panel)->accept();
                } else {
                    panel->reject();
                }
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                say(qPrintable(QStringLiteral("question: ") + box->text()));
                if (QAbstractButton* first = box->defaultButton()) {
                    say(qPrintable(QStringLiteral("answer: ") + first->text()));
                    first->click();
                }
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

QWidget* anyWidget(const char* name)
{
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String(name))
            return w;
    return nullptr;
}

// A quarter's end, as a user goes through it: the default DATEV contra account
// in the preferences, one entry's own DATEV data in its popover, the booking
// and the filed mark in the VAT pre-return window, the tab report, editing an
// entry of the filed tab, the taxes report and the DATEV export into `folder`.
void driveQuarter(QWidget* main, const QString& folder)
{
    ModalAnswerer answerer(folder + QStringLiteral("/Quartal.csv"));
    // Preferences > Taxes: the default contra account.
    if (auto* prefsAction = main->findChild<QAction*>(QStringLiteral("preferencesAction")))
        prefsAction->trigger();
    QWidget* prefs = topLevel("prefs");
    auto* contra = childOf<QLineEdit>(prefs, "prefsDefaultDATEVAccount");
    if (!contra) {
        say("no default contra account field");
        return;
    }
    if (auto* taxes = prefs->findChild<QAction*>(QStringLiteral("DatevItemIdentifier")))
        taxes->trigger();
    contra->setFocus();
    contra->selectAll();
    QTest::keyClicks(contra, QStringLiteral("1800"));
    QTest::keyClick(contra, Qt::Key_Return);
    emit contra->editingFinished();
    shoot(prefs, "prefs-taxes");
    if (auto* general = prefs->findChild<QAction*>(QStringLiteral("GeneralItemIdentifier"))) {
        general->trigger();
        shoot(prefs, "prefs-general");
    }
    prefs->close();
    say("default contra account typed");

    // The first entry: its own DATEV account and key in the entry window's popover.
    auto* table = childOf<QTableView>(main, "itemsTable");
    if (!table || table->model()->rowCount() < 2) {
        say("no entries");
        return;
    }
    table->selectRow(0);
    emit table->doubleClicked(table->model()->index(0, 0));
    QTest::qWait(100);
    QWidget* entry = topLevel("itemWindow");
    if (!entry || !entry->isVisible()) {
        say("no entry window");
        return;
    }
    const QString edited = childOf<QLineEdit>(entry, "titleField")->text();
    click(childOf<QPushButton>(entry, "itemDatevButton"));
    QWidget* datev = anyWidget("multiPopoverViewDatev");
    if (!datev || !datev->isVisible()) {
        say("no DATEV popover");
        return;
    }
    click(childOf<QCheckBox>(datev, "customDatevData"));
    QTest::keyClicks(childOf<QLineEdit>(datev, "customDatevAccount"), QStringLiteral("1600"));
    QTest::keyClicks(childOf<QLineEdit>(datev, "customDatevKey"), QStringLiteral("2"));
    shoot(datev->window(), "datev-popover");
    QTest::keyClick(datev->window(), Qt::Key_Escape);
    shoot(entry, "entry-datev");
    click(childOf<QPushButton>(entry, "okButton"));
    say(qPrintable(QStringLiteral("own DATEV data for %1").arg(edited)));

    // The VAT pre-return: booked, then marked as filed by the user.
    childOf<QPushButton>(main, "voranmeldungButton")->click();
    QTest::qWait(200);
    QWidget* vat = topLevel("voranmeldungWindow");
    auto* pages = childOf<QTabWidget>(vat, "voranmeldungTabView");
    auto* filed = childOf<QCheckBox>(vat, "taxBool");
    if (!vat || !vat->isVisible() || !pages || !filed) {
        say("no VAT pre-return window");
        return;
    }
    pages->setCurrentIndex(1);
    click(childOf<QPushButton>(vat, "meldungBuchenButton"));
    QTest::qWait(300);
    click(filed);
    say(filed->isChecked() ? "marked as filed" : "not marked");
    click(childOf<QPushButton>(vat, "changeAlLCalculatesButton")); // the tab report again
    QTest::qWait(300);
    // A copy of the tab report as it is now: later pages write over its render file.
    QFile::copy(selvano::Paths().supportFolder() + QStringLiteral("PDFPreviewTab.html"),
                folder + QStringLiteral("/tabreport.html"));
    shoot(vat, "voranmeldung-filed");
    vat->close();

    // Editing an entry of the filed tab asks first; its default answer keeps the entry as it is.
    table->selectRow(1);
    emit table->doubleClicked(table->model()->index(1, 0));
    QTest::qWait(300);
    say(entry->isVisible() ? "entry window opened" : "entry window not opened");
    if (entry->isVisible())
        click(childOf<QPushButton>(entry, "cancelButton"));

    // The tab window: its help drawer with the box of its setting, the files pane.
    if (auto* tabs = childOf<QTableView>(main, "listsTable")) {
        emit tabs->doubleClicked(tabs->model()->index(0, 0));
        QTest::qWait(100);
        QWidget* tabWindow = childOf<QWidget>(main, "listWindow");
        if (tabWindow && tabWindow->isVisible()) {
            if (auto* help = childOf<QPushButton>(tabWindow, "tabHelpButton"))
                click(help);
            shoot(tabWindow, "tabwindow-help");
            if (auto* panes = childOf<QTabWidget>(tabWindow, "panes")) {
                panes->setCurrentIndex(1);
                shoot(tabWindow, "tabwindow-files");
                panes->setCurrentIndex(0);
            }
            click(childOf<QPushButton>(tabWindow, "doneButton"));
        }
    }

    // The taxes report of the year.
    childOf<QPushButton>(main, "journalButton")->click();
    QTest::qWait(200);
    QWidget* journal = topLevel("journalWindow");
    if (!journal)
        journal = childOf<QWidget>(main, "journalWindow");
    if (journal && journal->isVisible()) {
        click(childOf<QPushButton>(journal, "journalHelpButton"));
        shoot(journal, "journal-help");
        click(childOf<QPushButton>(journal, "steuerButton"));
        click(childOf<QPushButton>(journal, "previewButton"));
        QTest::qWait(1500);
        say("taxes report made");
        journal->close();
    } else {
        say("no annual reports window");
    }

    // File > Export as DATEV.
    if (auto* exportAction = main->findChild<QAction*>(QStringLiteral("exportAction"))) {
        exportAction->trigger();
        QTest::qWait(300);
        auto* sheet = main->findChild<QDialog*>(QStringLiteral("tabJournalExportWindow"));
        auto* kinds = childOf<QComboBox>(sheet, "exportKindChooser");
        const int datevIndex = kinds ? kinds->findData(99) : -1;
        if (!sheet || datevIndex < 0) {
            say("no DATEV export");
            return;
        }
        kinds->setCurrentIndex(datevIndex);
        emit kinds->activated(datevIndex);
        childOf<QPushButton>(sheet, "exportButton")->click();
        QTest::qWait(1000);
        say(QFile::exists(folder + QStringLiteral("/EXTF_Quartal.csv")) ? "DATEV file written" : "no DATEV file");
    }
}
// ---- end a quarter's controls ----


// A key pressed on whatever has the keyboard.
// It goes in through the window, as the desktop's key events do.
void pressKeyOnFocus(Qt::Key key)
{
    QWidget* focus = QApplication::focusWidget();
    if (QWindow* window = focus ? focus->window()->windowHandle() : nullptr)
        QTest::keyClick(window, key);
}

// ---- the start-up's welcome sheet and the set-up assistant ----
// The welcome sheet of the start-up leads to the assistant, whose table takes a
// new account typed in place; Finish and Close end the sheet.
void driveWelcome(QWidget* main)
{
    QWidget* welcome = nullptr;
    for (int i = 0; i < 50 && !(welcome && welcome->isVisible()); ++i) {
        QTest::qWait(100);
        welcome = topLevel("welcomeWindow");
        if (!welcome)
            welcome = childOf<QWidget>(main, "welcomeWindow");
    }
    if (!welcome || !welcome->isVisible()) {
        say("no welcome sheet");
        return;
    }
    say("welcome sheet shown");
    shoot(welcome, "welcome");
    click(childOf<QPushButton>(welcome, "assistantButton"));
    QWidget* assistant = childOf<QWidget>(welcome, "assiView");
    auto* accounts = childOf<QTableView>(welcome, "accountsTableSetup");
    if (!assistant || assistant->isHidden() || !accounts) {
        say("no set-up assistant");
        return;
    }
    say("set-up assistant shown");
    click(childOf<QPushButton>(welcome, "addAccountSetupButton"));
    auto* editor = qobject_cast<QLineEdit*>(accounts->indexWidget(accounts->currentIndex()));
    if (editor) {
        // The number, Tab to the title, the title, Return: as a user types a new account.
        QTest::keyClicks(editor, QStringLiteral("1800"));
        QTest::keyClick(editor, Qt::Key_Tab);
        QTest::qWait(300);
        if (auto* title = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            QTest::keyClicks(title, QStringLiteral("Postbank"));
        pressKeyOnFocus(Qt::Key_Return);
        QTest::qWait(300);
        say("account added in the assistant");
        say(welcome->isVisible() && !assistant->isHidden() ? "the assistant stays after Return"
                                                            : "the assistant ended with Return");
    } else {
        say("no account row in edit");
    }
    shoot(welcome, "assistant");
    click(childOf<QPushButton>(welcome, "finishAssiButton"));
    click(childOf<QPushButton>(welcome, "closeWelcomeButton"));
    say(welcome->isVisible() ? "welcome sheet still open" : "welcome sheet closed");
}
// ---- end the start-up's welcome sheet ----

// A file dragged from the file manager onto a drop view; says whether it was taken.
bool dropFile(QWidget* drop, const QString& file)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPoint at = drop->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(drop, &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(drop, &dropped);
    QTest::qWait(50);
    return enter.isAccepted();
}

// ---- a changed database file, a quit after a failed save ----
// Types an expense with VAT through the entry window; true when the window took it.
bool typeEntry(QWidget* main, const QString& title, const QString& amount)
{
    auto* addItem = childOf<QPushButton>(main, "addItemButton");
    if (!addItem)
        return false;
    addItem->click();
    QWidget* entry = topLevel("itemWindow");
    if (!entry || !entry->isVisible())
        return false;
    click(childOf<QPushButton>(entry, "expenseButton"));
    QTest::keyClicks(childOf<QLineEdit>(entry, "titleField"), title);
    auto* sum = childOf<QLineEdit>(entry, "sumField");
    sum->setFocus();
    QTest::keyClicks(sum, amount);
    QTest::keyClick(sum, Qt::Key_Tab);
    click(childOf<QPushButton>(entry, "okButton"));
    return !entry->isVisible();
}

// The button of the box with one of these texts.
QAbstractButton* buttonWithText(QMessageBox* box, const QStringList& texts)
{
    for (QAbstractButton* b : box->buttons())
        if (texts.contains(b->text()))
            return b;
    return nullptr;
}

// File > Import > Database…: answers its confirmation with the default button, tells the title
// of the file panel, the folder it opens in and the files it lists there, and cancels it.
void databasePanel(QWidget* main)
{
    auto* import = main->findChild<QAction*>(QStringLiteral("importDatabaseAction"));
    if (!import) {
        say("no import command");
        return;
    }
    QTimer confirm;
    confirm.setInterval(100);
    QObject::connect(&confirm, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        say(qPrintable(QStringLiteral("confirmation: ") + box->text()));
        if (QAbstractButton* button = box->defaultButton())
            button->click();
    });
    confirm.start();
    QTimer::singleShot(0, import, &QAction::trigger);
    QFileDialog* panel = nullptr;
    [[maybe_unused]] const bool opened = QTest::qWaitFor(
        [&] {
            panel = main->findChild<QFileDialog*>();
            return panel && panel->isVisible();
        },
        10000);
    confirm.stop();
    if (!panel || !panel->isVisible()) {
        say("no file panel");
        return;
    }
    say(qPrintable(QStringLiteral("database panel: ") + panel->windowTitle()));
    say(qPrintable(QStringLiteral("database panel folder: ") + panel->directory().absolutePath()));
    // The files it shows, once its list has been read.
    auto* list = panel->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    QStringList shown;
    [[maybe_unused]] const bool read = QTest::qWaitFor(
        [&] {
            shown.clear();
            const QAbstractItemModel* model = list ? list->model() : nullptr;
            const QModelIndex root = list ? list->rootIndex() : QModelIndex();
            for (int row = 0; model && row < model->rowCount(root); ++row)
                shown << model->index(row, 0, root).data().toString();
            return !shown.isEmpty();
        },
        5000);
    say(qPrintable(QStringLiteral("database panel lists: ") + shown.join(QStringLiteral(", "))));
    shoot(panel, "databasepanel");
    panel->reject();
    QTest::qWait(100);
}

void answerChangedFile(QWidget* main, const QString& goFile)
{
    const QString answer = qEnvironmentVariable("SELVANO_DRIVE_ANSWER");
    bool told = false, answered = false;
    // The alert runs its own loop inside the autosave: it is watched from a timer.
    QTimer watch;
    watch.setInterval(100);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || answered)
            return;
        if (!told) {
            told = true;
            say(qPrintable(QStringLiteral("changed-file alert: ") + box->text()));
            shoot(box, "changedfile");
        }
        if (!QFile::exists(goFile))
            return;
        answered = true;
        if (answer == QLatin1String("keep")) {
            say("answered: keep Selvano's data");
            if (QAbstractButton* keep = buttonWithText(box, {QStringLiteral("Keep Selvano's Data"), QStringLiteral("Selvanos Daten behalten")}))
                keep->click();
        } else {
            say("answered: open the changed file");
            if (QAbstractButton* open = buttonWithText(box, {QStringLiteral("Open Changed File"), QStringLiteral("Geänderte Datei öffnen")}))
                open->click();
        }
    });
    watch.start();
    if (!QTest::qWaitFor([&] { return answered; }, 240000))
        say(told ? "the alert was not answered" : "no changed-file alert");
    QTest::qWait(500);
    if (answered && qEnvironmentVariableIsSet("SELVANO_DRIVE_DATABASE_PANEL"))
        databasePanel(main);
}

void quitAfterFailedSave(QWidget* main, const QString& databasePath)
{
    QFile::remove(databasePath);
    QDir().mkpath(databasePath);
    if (!typeEntry(main, QStringLiteral("Druckerpapier"), QStringLiteral("12"))) {
        say("no entry typed");
        return;
    }
    say("first entry saved");
    int questions = 0;
    // Alerts come inside the commands: a timer answers them. The save's failure with OK, the
    // quit's question with Escape (after SELVANO_DRIVE_HOLD_MS, for a look at it).
    QTimer watch;
    watch.setInterval(100);
    QElapsedTimer questionShown;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (box->buttons().size() == 3) {
            if (!questionShown.isValid())
                questionShown.start();
            if (questionShown.elapsed() < qEnvironmentVariableIntValue("SELVANO_DRIVE_HOLD_MS"))
                return;
            questionShown.invalidate();
            ++questions;
            say("quit question: answered with Escape");
            shoot(box, "quitquestion");
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            say("save failure told");
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    watch.start();
    if (auto* save = main->findChild<QAction*>(QStringLiteral("saveAction")))
        save->trigger();
    QTest::qWait(1000);
    if (!typeEntry(main, QStringLiteral("Toner"), QStringLiteral("30"))) {
        say("no second entry typed");
        return;
    }
    say("second entry saved");
    auto* quit = main->findChild<QAction*>(QStringLiteral("quitAction"));
    if (!quit)
        return;
    quit->trigger();
    if (!QTest::qWaitFor([&] { return questions > 0; }, 60000)) {
        say("no quit question");
        return;
    }
    QTest::qWait(1000);
    say(main->isVisible() ? "still running after the quit was cancelled" : "the main window is gone");
    QDir(databasePath).removeRecursively();
}
// ---- end a changed database file, a quit after a failed save ----

// The windows the start leaves to their first opening: which of them are made, by name.
QString madeWindows(QWidget* main)
{
    QStringList made;
    for (const char* name : {"prefs", "itemWindow", "voranmeldungWindow", "searchWindow", "uebersichtSheet",
                             "kassenbuchWindow", "inventoryWindow", "allowanceWindow"})
        if (topLevel(name) || main->findChild<QWidget*>(QString::fromLatin1(name)))
            made << QString::fromLatin1(name);
    return made.isEmpty() ? QStringLiteral("none") : made.join(QStringLiteral(", "));
}

// Clicks each of the window's popover buttons and tells how many showed their view in the shared
// popover, which showed none and which were disabled (not clicked).
void popoversOf(QWidget* window, const char* what, std::initializer_list<const char*> buttons)
{
    QStringList missing, disabled;
    int shown = 0;
    for (const char* name : buttons) {
        auto* button = childOf<QAbstractButton>(window, name);
        if (button && !button->isEnabled()) {
            disabled << QString::fromLatin1(name);
            continue;
        }
        selvano::QtPopover* shownIn = nullptr;
        if (button) {
            button->click();
            QTest::qWait(50);
            for (QWidget* w : QApplication::allWidgets())
                if (auto* popover = qobject_cast<selvano::QtPopover*>(w); popover && popover->isVisible() && popover->view())
                    shownIn = popover;
        }
        if (shownIn) {
            ++shown;
            shoot(shownIn, qPrintable(QStringLiteral("lazy-popover-") + QString::fromLatin1(name)));
            shownIn->close();
            QTest::qWait(50);
        } else {
            missing << QString::fromLatin1(name);
        }
    }
    const auto names = [](const QStringList& list) { return list.isEmpty() ? QStringLiteral("none") : list.join(QStringLiteral(", ")); };
    say(qPrintable(QStringLiteral("%1 popovers shown: %2, missing: %3, disabled: %4")
                       .arg(QString::fromLatin1(what))
                       .arg(shown)
                       .arg(names(missing), names(disabled))));
}

// Tells which windows the start made, then opens each of the others as a user would and tells
// what it shows and that what other features wire to it works; then which are made.
void lazyWindows(QWidget* main)
{
    say(qPrintable(QStringLiteral("made at the start: ") + madeWindows(main)));
    // The first PDF document starts the PDF library: the start shows none, so it makes none.
    int pdfDocuments = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        for (QObject* o : w->findChildren<QObject*>())
            pdfDocuments += o->inherits("QPdfDocument") ? 1 : 0;
    say(qPrintable(QStringLiteral("PDF documents at the start: %1").arg(pdfDocuments)));
    // The libraries only some commands use are loaded at their first use, not at the start.
    QStringList loaded;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly)) {
        const QByteArray mapped = maps.readAll();
        for (const char* library : {"/libzip.so", "/libxlsxwriter.so", "/libcrypto.so", "/libQt6Pdf.so",
                                    "/libQt6PdfWidgets.so", "/libQt6PrintSupport.so", "/selvano-pdfkit.so",
                                    "/libQt6Network.so", "/libgssapi_krb5.so", "/selvano-network.so"})
            if (mapped.contains(library))
                loaded << QString::fromLatin1(library + 1);
    }
    say(qPrintable(QStringLiteral("libraries used later, loaded at the start: ") +
                   (loaded.isEmpty() ? QStringLiteral("none") : loaded.join(QStringLiteral(", ")))));
    // What the start made otherwise: the widgets of each top-level window, most first.
    QList<std::pair<int, QString>> tops;
    int widgets = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const int count = int(w->findChildren<QWidget*>().size()) + 1;
        widgets += count;
        tops.append({count, (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())});
    }
    std::sort(tops.begin(), tops.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList listed;
    for (const auto& [count, name] : tops)
        if (count >= 10)
            listed << QStringLiteral("%1 %2").arg(name).arg(count);
    say(qPrintable(QStringLiteral("widgets at the start: %1 in %2 top-level windows; the larger: %3")
                       .arg(widgets).arg(tops.size()).arg(listed.join(QStringLiteral(", ")))));
    // The preferences: the Categories pane's "+" (wired by the entry editor) adds a row.
    main->findChild<QAction*>(QStringLiteral("preferencesAction"))->trigger();
    QTest::qWait(100);
    auto* prefs = qobject_cast<selvano::PreferencesWindow*>(topLevel("prefs"));
    auto* groups = childOf<QTableView>(prefs, "groupsTable");
    if (!prefs || !prefs->isVisible() || !groups || !prefs->command(QStringLiteral("addGroup"))) {
        say("no preferences");
    } else {
        const int before = groups->model()->rowCount();
        prefs->command(QStringLiteral("addGroup"))->trigger();
        QTest::qWait(100);
        say(qPrintable(QStringLiteral("preferences shown, categories %1 -> %2").arg(before).arg(groups->model()->rowCount())));
        shoot(prefs, "lazy-prefs");
        prefs->close();
    }
    // The entry window, with the ledgers' buttons and the receipt area other features put into it.
    childOf<QPushButton>(main, "addItemButton")->click();
    QTest::qWait(100);
    QWidget* entry = topLevel("itemWindow");
    if (!entry || !entry->isVisible()) {
        say("no entry window");
    } else {
        int parts = 0;
        for (const char* name : {"cashBookButton", "inventoryButton", "depreciationButton", "attachmentView"})
            parts += childOf<QWidget>(entry, name) != nullptr;
        say(qPrintable(QStringLiteral("entry window shown with %1 of 4 added parts").arg(parts)));
        shoot(entry, "lazy-entry");
        popoversOf(entry, "entry window", {"datePopoverButton", "itemHelpPopoverButton", "calculatorButton",
                                           "groupPopoverButton", "accountPopoverButton", "itemDatevButton",
                                           "templateButton", "itemSettingsButton"});
        click(childOf<QPushButton>(entry, "cancelButton"));
        say(entry->isVisible() ? "entry window still open" : "entry window closed");
    }
    // The VAT pre-return of the selected tab.
    childOf<QPushButton>(main, "voranmeldungButton")->click();
    QTest::qWait(100);
    QWidget* vat = topLevel("voranmeldungWindow");
    say(vat && vat->isVisible() ? "pre-return shown" : "no pre-return");
    if (vat) {
        shoot(vat, "lazy-prereturn");
        popoversOf(vat, "pre-return", {"taxSettingsButton", "taxCommentButton", "taxHelpPopoverButton", "tabOpenButton"});
        vat->close();
    }
    searchAndOverview(main);
    // The cash book.
    childOf<QPushButton>(main, "kassenBuchButton")->click();
    QTest::qWait(100);
    QWidget* cash = topLevel("kassenbuchWindow");
    say(cash && cash->isVisible() ? "cash book shown" : "no cash book");
    shoot(cash, "lazy-cashbook");
    if (cash)
        cash->close();
    say(qPrintable(QStringLiteral("made now: ") + madeWindows(main)));
}

// One entry typed through the entry window and saved; then the program is left alone (no quit):
// what comes next (the autosave) is watched from outside.
// ---- a quarter typed by keyboard alone ----
// Key presses go to whatever has the keyboard, as they do for a user at the keyboard. On an X
// display they are real key presses through the server (the window manager decides which window
// has the keyboard, and windows opened by a key press carry that press's time); elsewhere they are
// key events sent to the widget with the focus.
std::unique_ptr<testsupport::XKeyboard> realKeys;

uint32_t keysymOf(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return uint32_t('a' + (key - Qt::Key_A));
    switch (key) {
    case Qt::Key_Tab: return 0xff09;
    case Qt::Key_Return: return 0xff0d;
    case Qt::Key_Escape: return 0xff1b;
    case Qt::Key_Left: return 0xff51;
    case Qt::Key_Right: return 0xff53;
    case Qt::Key_Up: return 0xff52;
    case Qt::Key_Down: return 0xff54;
    case Qt::Key_Space: return 0x20;
    default: return 0;
    }
}

void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (realKeys) {
        unsigned held = testsupport::XKeyboard::NoModifier;
        if (modifiers & Qt::ControlModifier)
            held |= testsupport::XKeyboard::Control;
        if (modifiers & Qt::ShiftModifier)
            held |= testsupport::XKeyboard::Shift;
        if (!realKeys->press(keysymOf(key), held))
            say(qPrintable(QStringLiteral("no key for %1 on this keyboard").arg(key, 0, 16)));
        QGuiApplication::sync();
        QTest::qWait(20);
        return;
    }
    // To the widget with the focus (its window's shortcuts first), as a user's key goes.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (!focus) {
        say("nothing has the keyboard");
        return;
    }
    QTest::keyClick(focus, Qt::Key(key), modifiers);
    QTest::qWait(20);
}

// Each character a key of its own; letters beyond ASCII (ä, ö, ü, ß) as the keys of a German keyboard.
void typeText(const QString& text)
{
    if (realKeys) {
        for (const QChar c : text) {
            if (!realKeys->press(testsupport::XKeyboard::keysymOf(c))) {
                say(qPrintable(QStringLiteral("no key for \"") + c + QStringLiteral("\" on this keyboard")));
                break;
            }
            QGuiApplication::sync();
        }
        QTest::qWait(20);
        return;
    }
    for (const QChar c : text) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            break;
        if (c.unicode() < 128)
            QTest::keyClick(focus, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, focus, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
    QTest::qWait(20);
}

QString focusName()
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(nothing)");
}

// Tab until the widget named `name` has the keyboard; false (said) when it never comes.
bool tabTo(const char* name)
{
    for (int i = 0; i < 60; ++i) {
        if (focusName() == QLatin1String(name))
            return true;
        pressKey(Qt::Key_Tab);
    }
    say(qPrintable(QStringLiteral("Tab never reaches ") + QLatin1String(name) + QStringLiteral(", stays on ") + focusName()));
    return false;
}

// One entry as the environment's line gives it, fields separated by "|": date, description,
// invoice number, kind ("A" expense, "E" income), amount, VAT choice (0 none, 1..5 the five
// choices from the left), open item ("1"), the category's first letters, the account number.
bool typeEntryByKeys(const QStringList& f)
{
    if (f.size() < 9) {
        say("an entry line with too few fields");
        return false;
    }
    if (focusName() != QLatin1String("dateField")) {
        say(qPrintable(QStringLiteral("the new entry starts at ") + focusName()));
        if (!tabTo("dateField"))
            return false;
    }
    const auto typeInto = [](const char* field, const QString& text) {
        if (!tabTo(field))
            return false;
        typeText(text);
        return true;
    };
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeText(f[0]);
    if (!typeInto("titleField", f[1]) || !typeInto("numberField", f[2]))
        return false;
    if (!tabTo(f[3] == QLatin1String("E") ? "incomeButton" : "expenseButton"))
        return false;
    pressKey(Qt::Key_Space);
    QTest::qWait(50); // the amount field takes typing once the kind is chosen
    if (!typeInto("sumField", f[4]))
        return false;
    const int choice = f[5].toInt();
    if (choice > 0) {
        if (!tabTo("taxCheckBox"))
            return false;
        pressKey(Qt::Key_Space);
        pressKey(Qt::Key_Tab);
        if (focusName() != QLatin1String("taxSegment0")) {
            say(qPrintable(QStringLiteral("the VAT choices start at ") + focusName()));
            return false;
        }
        pressKey(Qt::Key_Space);
        for (int i = 1; i < choice; ++i)
            pressKey(Qt::Key_Right);
    }
    if (f[6] == QLatin1String("1")) {
        if (!tabTo("unpaidCheckBox"))
            return false;
        pressKey(Qt::Key_Space);
    }
    if (!typeInto("groupPopUp", f[7]) || !typeInto("accountField", f[8]))
        return false;
    pressKey(Qt::Key_Tab);
    QTest::qWait(400); // the account is looked up; the keyboard goes on to the invoice number
    return true;
}

// Whether the main window has the keyboard (within 3 s); `otherwise` is said when not. A window
// manager gives it back when a window over it closes; without one nothing does, so it is asked for.
bool mainWindowHasTheKeyboard(QWidget* main, const char* otherwise)
{
    if (!realKeys)
        main->activateWindow();
    for (int i = 0; i < 30 && QApplication::activeWindow() != main; ++i)
        QTest::qWait(100);
    if (QApplication::activeWindow() == main)
        return true;
    say(otherwise);
    return false;
}

// The welcome sheet's set-up assistant by keys alone: Tab to its button and Space; then Tab from
// where the assistant puts the keyboard until "Finish", and Space. Tells each control Tab passed.
void assistantByKeys(QWidget* welcome)
{
    if (!tabTo("assistantButton"))
        return;
    pressKey(Qt::Key_Space);
    QTest::qWait(300);
    QWidget* assistant = childOf<QWidget>(welcome, "assiView");
    if (!assistant || assistant->isHidden()) {
        say("no set-up assistant by keys");
        return;
    }
    QStringList passed{focusName()};
    for (int i = 0; i < 30 && focusName() != QLatin1String("finishAssiButton"); ++i) {
        pressKey(Qt::Key_Tab);
        if (passed.last() != focusName())
            passed << focusName();
    }
    say(qPrintable(QStringLiteral("the assistant by Tab: ") + passed.join(QStringLiteral(", "))));
    if (focusName() != QLatin1String("finishAssiButton")) {
        say(qPrintable(QStringLiteral("Tab never reaches finishAssiButton, stays on ") + focusName()));
        return;
    }
    shoot(welcome, "keyboard-assistant");
    if (const QString folder = qEnvironmentVariable("SELVANO_DRIVE_SHOTS"); !folder.isEmpty() && welcome->screen())
        welcome->screen()->grabWindow(0).save(folder + QLatin1Char('/') + QLocale::system().name() +
                                              QStringLiteral("-keyboard-assistant-screen.png"));
    pressKey(Qt::Key_Space);
    QTest::qWait(300);
    say(assistant->isHidden() ? "the assistant finished by keys" : "the assistant stays after Finish");
}

// Whether the selected row of the table shows `text` in one of its cells.
bool selectedRowShows(const QTableView* table, const QString& text)
{
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    if (rows.size() != 1)
        return false;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        if (table->model()->index(rows.first().row(), c).data().toString() == text)
            return true;
    return false;
}

QWidget* waitForEntryWindow()
{
    QWidget* w = nullptr;
    for (int i = 0; i < 50 && !(w && w->isVisible()); ++i) {
        QTest::qWait(100);
        w = topLevel("itemWindow");
    }
    return w && w->isVisible() ? w : nullptr;
}

// Waits until the entry window has the keyboard. A window manager gives a new window the
// keyboard; without one the window asks for it.
void entryWindowGetsTheKeyboard(QWidget* entry)
{
    if (!QTest::qWaitForWindowActive(entry, realKeys ? 3000 : 1000)) {
        if (!realKeys)
            entry->activateWindow();
        if (!QTest::qWaitForWindowActive(entry))
            say("the entry window does not get the keyboard");
    }
    QTest::qWait(200);
}

// A saved entry corrected by keys alone: Tab to the entry list, the arrow keys to the entry whose
// description is `fix`'s first field, Return opens it, its amount is typed anew (the second
// field), Tab to OK and Space.
void correctByKeys(QWidget* main, const QString& fix)
{
    const QStringList f = fix.split(QLatin1Char('|'));
    auto* table = childOf<QTableView>(main, "itemsTable");
    if (f.size() < 2 || !table || !tabTo("itemsTable"))
        return;
    // Which way the entry lies is read from the list; the keys alone move there.
    int target = -1;
    for (int r = 0; r < table->model()->rowCount() && target < 0; ++r)
        for (int c = 0; c < table->model()->columnCount(); ++c)
            if (table->model()->index(r, c).data().toString() == f[0])
                target = r;
    for (int i = 0; i < 40 && !selectedRowShows(table, f[0]); ++i) {
        const QModelIndexList rows = table->selectionModel()->selectedRows();
        pressKey(!rows.isEmpty() && rows.first().row() > target ? Qt::Key_Up : Qt::Key_Down);
    }
    if (!selectedRowShows(table, f[0]) || focusName() != QLatin1String("itemsTable")) {
        say(qPrintable(QStringLiteral("the arrow keys do not reach ") + f[0]));
        return;
    }
    pressKey(Qt::Key_Return);
    QWidget* entry = waitForEntryWindow();
    if (!entry) {
        say("no entry window from Return on the selected entry");
        return;
    }
    entryWindowGetsTheKeyboard(entry);
    say(qPrintable(QStringLiteral("entry opened by Return: ") + f[0]));
    if (!tabTo("sumField"))
        return;
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeText(f[1]);
    pressKey(Qt::Key_Tab);
    QTest::qWait(100);
    if (!tabTo("okButton"))
        return;
    pressKey(Qt::Key_Space);
    QTest::qWait(300);
    say(entry->isVisible() ? "the corrected entry's window stays open"
                           : qPrintable(QStringLiteral("entry corrected by keys: ") + f[0]));
}

// The entries of SELVANO_DRIVE_KEYBOARD (one a line) typed into the real entry window by
// keyboard alone: Ctrl+N opens it, "Save and Next" (reached by Tab, pressed with Space) takes
// each entry but the last, OK the last; Ctrl+S saves. Each step is told.
void keyboardQuarter(QWidget* main, const QString& lines)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QString why;
        realKeys = testsupport::XKeyboard::open(&why);
        say(realKeys ? "keys pressed on the X keyboard" : qPrintable(QStringLiteral("no X keyboard: ") + why));
    }
    // The keyboard is where the window manager put it at the start; a welcome sheet there is
    // closed with Escape, as a user would.
    for (int i = 0; i < 30 && !QApplication::activeWindow(); ++i)
        QTest::qWait(100);
    say(qPrintable(QStringLiteral("the keyboard is in ") +
                   (QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : QStringLiteral("no window"))));
    if (QWidget* welcome = topLevel("welcomeWindow"); welcome && welcome->isVisible()) {
        assistantByKeys(welcome);
        pressKey(Qt::Key_Escape);
        QTest::qWait(300);
        say(welcome->isVisible() ? "the welcome sheet stays after Escape" : "the welcome sheet closed with Escape");
    }
    mainWindowHasTheKeyboard(main, "the main window does not get the keyboard");
    pressKey(Qt::Key_N, Qt::ControlModifier);
    QWidget* entry = waitForEntryWindow();
    if (!entry) {
        // Told, then the menu's command: the entries themselves are typed by keys all the same.
        say("no entry window from Ctrl+N; Entries > New Entry");
        if (auto* action = main->findChild<QAction*>(QStringLiteral("newEntryAction")))
            action->trigger();
        entry = waitForEntryWindow();
    }
    if (!entry) {
        say("no entry window");
        return;
    }
    entryWindowGetsTheKeyboard(entry);
    const QStringList entries = lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = 0; i < entries.size(); ++i) {
        const QStringList fields = entries[i].split(QLatin1Char('|'));
        if (!typeEntryByKeys(fields)) {
            say(qPrintable(QStringLiteral("entry %1 not typed").arg(i + 1)));
            return;
        }
        if (i == 1)
            shoot(entry, "keyboard-entry");
        const bool last = i == entries.size() - 1;
        if (!tabTo(last ? "okButton" : "newButton"))
            return;
        pressKey(Qt::Key_Space);
        QTest::qWait(150);
        if (last ? entry->isVisible() : focusName() != QLatin1String("dateField")) {
            say(qPrintable(QStringLiteral("entry %1 not taken; the keyboard is on %2").arg(i + 1).arg(focusName())));
            return;
        }
        say(qPrintable(QStringLiteral("entry %1 saved by keys: %2").arg(i + 1).arg(fields[1])));
    }
    QTest::qWait(200);
    shoot(main, "keyboard-main");
    // The whole screen too: the main window as it lies on it.
    if (const QString folder = qEnvironmentVariable("SELVANO_DRIVE_SHOTS"); !folder.isEmpty() && main->screen())
        main->screen()->grabWindow(0).save(folder + QLatin1Char('/') + QLocale::system().name() +
                                           QStringLiteral("-keyboard-screen.png"));
    if (const QString fix = qEnvironmentVariable("SELVANO_DRIVE_KEYBOARD_CORRECT"); !fix.isEmpty()) {
        if (mainWindowHasTheKeyboard(main, "the main window does not have the keyboard for the correction"))
            correctByKeys(main, fix);
    }
    mainWindowHasTheKeyboard(main, "the main window does not have the keyboard for Ctrl+S");
    pressKey(Qt::Key_S, Qt::ControlModifier);
    QTest::qWait(300);
    say("saved with Ctrl+S");
    realKeys.reset();
}
// ---- end a quarter typed by keyboard alone ----

void oneChange(QWidget* main)
{
    if (!childOf<QPushButton>(main, "addItemButton")) {
        say("no main window");
        return;
    }
    say(typeEntry(main, QStringLiteral("Druckerpapier"), QStringLiteral("12")) ? "entry saved" : "entry window still open");
}

void driveProgram()
{
    QTest::qWait(600); // the remembered selection is restored 0.1 s after the load
    QWidget* main = topLevel("window");
    // The single-road modes: each drives one feature with the variable's value and quits.
    using Road = std::function<void(QWidget*, const QString&)>;
    const std::pair<const char*, Road> roads[] = {
        {"SELVANO_DRIVE_HELP", [](QWidget* w, const QString&) { help(w); }},
        {"SELVANO_DRIVE_FEEDBACK", sendFeedback},
        {"SELVANO_DRIVE_IMPORT_CLIENT", importClient},
        {"SELVANO_DRIVE_IMPORT_OLDGT", importOldGrandTotal},
        {"SELVANO_DRIVE_BILL", [](QWidget* w, const QString&) { importBill(w); }},
        {"SELVANO_DRIVE_MONEYMONEY", importMoneyMoney},
        {"SELVANO_DRIVE_GRANDTOTAL", importGrandTotal},
        {"SELVANO_DRIVE_QUARTER", driveQuarter},
        {"SELVANO_DRIVE_WELCOME", [](QWidget* w, const QString&) { driveWelcome(w); }},
        {"SELVANO_DRIVE_START_WINDOWS", [](QWidget* w, const QString&) { startWindows(w); }},
        {"SELVANO_DRIVE_OWN_FOLDER", [](QWidget* w, const QString&) { ownDatabaseFolder(w); }},
        {"SELVANO_DRIVE_CSV", importCsv},
        {"SELVANO_DRIVE_CHANGED_FILE", answerChangedFile},
        {"SELVANO_DRIVE_DATABASE_PANEL", [](QWidget* w, const QString&) { databasePanel(w); }},
        {"SELVANO_DRIVE_FAILED_QUIT", quitAfterFailedSave},
        {"SELVANO_DRIVE_LAZY_WINDOWS", [](QWidget* w, const QString&) { lazyWindows(w); }},
        {"SELVANO_DRIVE_KEYBOARD", keyboardQuarter},
    };
    if (main && qEnvironmentVariableIsSet("SELVANO_DRIVE_ONE_CHANGE")) {
        oneChange(main);
        return;
    }
    for (const auto& [variable, road] : roads) {
        if (!main || !qEnvironmentVariableIsSet(variable))
            continue;
        road(main, qEnvironmentVariable(variable));
        if (auto* quit = main->findChild<QAction*>(QStringLiteral("quitAction")))
            quit->trigger();
        return;
    }
    auto* addItem = childOf<QPushButton>(main, "addItemButton");
    if (!addItem) {
        say("no main window");
        return;
    }
    addItem->click();
    QWidget* entry = topLevel("itemWindow");
    if (!entry || !entry->isVisible()) {
        say("no entry window");
        return;
    }
    click(childOf<QPushButton>(entry, "expenseButton"));
    QTest::keyClicks(childOf<QLineEdit>(entry, "titleField"), QStringLiteral("Druckerpapier"));
    click(childOf<QCheckBox>(entry, "taxCheckBox"));
    click(childOf<QPushButton>(entry, "taxSegment0"));
    auto* sum = childOf<QLineEdit>(entry, "sumField");
    sum->setFocus();
    QTest::keyClicks(sum, qEnvironmentVariable("SELVANO_DRIVE_AMOUNT"));
    QTest::keyClick(sum, Qt::Key_Tab);
    if (const QString receipt = qEnvironmentVariable("SELVANO_DRIVE_ATTACH"); !receipt.isEmpty()) {
        // A file dragged from the file manager onto the receipt area.
        QWidget* drop = childOf<QWidget>(entry, "dropView");
        if (!drop) {
            say("no receipt area");
        } else {
            say(dropFile(drop, receipt) ? "receipt dropped" : "receipt refused");
        }
    }
    // ---- tab and year files ----
    if (const QString file = qEnvironmentVariable("SELVANO_DRIVE_TAB_FILE"); !file.isEmpty()) {
        QWidget* tabWindow = childOf<QWidget>(main, "listWindow");
        QWidget* drop = tabWindow ? childOf<QWidget>(tabWindow, "filesDropView") : nullptr;
        if (!drop) {
            say("no tab files pane");
        } else {
            say(dropFile(drop, file) ? "tab file dropped" : "tab file refused");
        }
    }
    // ---- end tab and year files ----
    shoot(entry, "entry");
    click(childOf<QPushButton>(entry, "okButton"));
    say(entry->isVisible() ? "entry window still open" : "entry saved");
    shoot(main, "main");
    searchAndOverview(main);
    // ---- tab overview: File > Print opens the printout sheet with the rendered overview; Escape closes it ----
    if (auto* print = main->findChild<QAction*>(QStringLiteral("printAction"))) {
        print->trigger();
        QTest::qWait(300);
        auto* sheet = main->findChild<QDialog*>(QStringLiteral("tabJournalPrintWindow"));
        QObject* document = sheet ? pdfDocumentIn(sheet) : nullptr;
        say(sheet && sheet->isVisible() && document && document->property("pageCount").toInt() > 0 ? "tab overview shown"
                                                                                  : "no tab overview");
        shoot(sheet, "taboverview");
        if (sheet)
            QTest::keyClick(sheet, Qt::Key_Escape);
        say(sheet && !sheet->isVisible() ? "tab overview closed" : "tab overview still open");
    }
    // ---- end tab overview ----
    // ---- tab export: File > Export opens the export sheet with the rendered overview, twice in a row ----
    if (auto* exportAction = main->findChild<QAction*>(QStringLiteral("exportAction"))) {
        for (int round = 1; round <= 2; ++round) {
            exportAction->trigger();
            QTest::qWait(300);
            auto* sheet = main->findChild<QDialog*>(QStringLiteral("tabJournalExportWindow"));
            QObject* document = sheet ? pdfDocumentIn(sheet) : nullptr;
            const bool shown = sheet && sheet->isVisible() && document && document->property("pageCount").toInt() > 0;
            say(shown ? (round == 1 ? "tab export shown" : "tab export shown again") : "no tab export");
            if (round == 1)
                shoot(sheet, "tabexport");
            if (sheet)
                QTest::keyClick(sheet, Qt::Key_Escape);
            say(sheet && !sheet->isVisible() ? "tab export closed" : "tab export still open");
        }
    }
    // ---- end tab export ----
    // ---- custom report outputs: the custom-report window's filter, then its preview in its own panel ----
    if (auto* customReports = main->findChild<QPushButton*>(QStringLiteral("customReportsButton"))) {
        customReports->click();
        QTest::qWait(100);
        auto* reports = main->findChild<QWidget*>(QStringLiteral("reportsWindow"));
        auto* filter = childOf<QPushButton>(reports, "filterButton");
        auto* preview = childOf<QPushButton>(reports, "customReportPreviewButton");
        if (!reports || !filter || !preview) {
            say("no custom report outputs");
        } else {
            filter->click();
            QTest::qWait(500);
            preview->click();
            QTest::qWait(1500);
            auto* panel = childOf<QWidget>(reports, "customReportPreviewWindow");
            QObject* document = panel ? pdfDocumentIn(panel) : nullptr;
            say(panel && panel->isVisible() && document && document->property("pageCount").toInt() > 0 ? "custom report preview shown"
                                                                                     : "no custom report preview");
            shoot(panel, "customreportpreview");
            if (panel)
                panel->close();
            reports->close();
        }
    }
    // ---- end custom report outputs ----
    if (!qEnvironmentVariableIsEmpty("SELVANO_DRIVE_SHOTS")) {
        childOf<QPushButton>(main, "voranmeldungButton")->click();
        QWidget* vat = topLevel("voranmeldungWindow");
        shoot(vat, "voranmeldung");
        if (auto* pages = childOf<QWidget>(vat, "voranmeldungTabView")) {
            for (int i = 1; i < 3; ++i) {
                QMetaObject::invokeMethod(pages, "setCurrentIndex", Q_ARG(int, i));
                shoot(vat, i == 1 ? "voranmeldung-booking" : "voranmeldung-winston");
            }
        }
    }
    if (auto* quit = main->findChild<QAction*>(QStringLiteral("quitAction")))
        quit->trigger();
}
