// Linked into a test build of the program (selvano_driven): once the program
// runs, types one entry through the real entry window as a user would (key
// clicks on its widgets) and quits with the File menu's Quit. The amount typed
// is the environment's SELVANO_DRIVE_AMOUNT. Each step is logged to stderr.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <cstdio>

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

void say(const char* text)
{
    std::fprintf(stderr, "driver: %s\n", text);
    std::fflush(stderr);
}

void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton);
    QTest::qWait(50); // the arithmetic runs 0 s later, on the main loop
}

} // namespace

void driveProgram()
{
    QTest::qWait(600); // the remembered selection is restored 0.1 s after the load
    QWidget* main = topLevel("window");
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
    click(childOf<QPushButton>(entry, "okButton"));
    say(entry->isVisible() ? "entry window still open" : "entry saved");
    if (auto* quit = main->findChild<QAction*>(QStringLiteral("quitAction")))
        quit->trigger();
}
