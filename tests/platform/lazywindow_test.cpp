// A window made at its first opening: what is wired to it is there before it is shown, the
// emission that made it reaches it once, and nobody else hears that signal twice.
#include "platform/lazywindow.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QWidget>

using namespace selvano;

namespace {

// A window that, like the real ones, answers its controller's signal with a slot of its own.
struct Window : QWidget {
    Window(QObject* controller, QStringList* log) : m_log(log)
    {
        log->append(QStringLiteral("made"));
        QObject::connect(controller, &QObject::objectNameChanged, this, [this] { answer(); });
    }
    void answer() { m_log->append(QStringLiteral("answered")); }
    QStringList* m_log;
};

} // namespace

TEST(LazyWindow, MadeByItsSignalWiredFirstThenAnsweredOnceAndNoSignalSentTwice)
{
    QObject controller;
    QStringList log;
    int heard = 0; // another listener of the same signal
    QObject::connect(&controller, &QObject::objectNameChanged, [&heard] { ++heard; });
    bool wanted = false;
    const LazyWindow<Window> window([&] { return new Window(&controller, &log); });
    window.buildWhen(&controller, &QObject::objectNameChanged, [&wanted] { return wanted; },
                     [&log](Window* w) {
                         log.append(QStringLiteral("again"));
                         w->answer();
                     });
    window.whenBuilt([&log](Window*) { log.append(QStringLiteral("wired 1")); });
    window.whenBuilt([&log, &window](Window*) {
        log.append(QStringLiteral("wired 2"));
        // A step may add another; it runs in its turn.
        window.whenBuilt([&log](Window*) { log.append(QStringLiteral("wired 3")); });
    });

    // Not wanted: not made.
    controller.setObjectName(QStringLiteral("a"));
    EXPECT_FALSE(window.isBuilt());
    EXPECT_EQ(window.ifBuilt(), nullptr);
    EXPECT_TRUE(log.isEmpty());

    // Wanted: made, wired in order, then answered once for the emission that made it.
    wanted = true;
    controller.setObjectName(QStringLiteral("b"));
    ASSERT_TRUE(window.isBuilt());
    EXPECT_EQ(log, (QStringList{"made", "wired 1", "wired 2", "wired 3", "again", "answered"}));
    EXPECT_EQ(heard, 2);

    // Later emissions reach the window through its own slot alone.
    log.clear();
    controller.setObjectName(QStringLiteral("c"));
    EXPECT_EQ(log, QStringList{"answered"});
    EXPECT_EQ(heard, 3);

    // What is wired after it was made runs at once.
    log.clear();
    window.whenBuilt([&log](Window*) { log.append(QStringLiteral("late")); });
    EXPECT_EQ(log, QStringList{"late"});

    // Copies share the one window; reset deletes it and makes no other.
    const LazyWindow<Window> copy = window;
    EXPECT_EQ(copy.get(), window.ifBuilt());
    window.reset();
    EXPECT_EQ(copy.get(), nullptr);
    log.clear();
    controller.setObjectName(QStringLiteral("d"));
    EXPECT_TRUE(log.isEmpty());
}

TEST(LazyWindow, AskingForTheWindowMakesItOnceWithItsWiring)
{
    QObject controller;
    QStringList log;
    int made = 0;
    const LazyWindow<Window> window([&] {
        ++made;
        return new Window(&controller, &log);
    });
    window.buildWhen(&controller, &QObject::objectNameChanged, {}, [](Window* w) { w->answer(); });
    window.whenBuilt([&log](Window*) { log.append(QStringLiteral("wired")); });
    EXPECT_FALSE(window.isBuilt());
    Window* const w = window.get();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(window->m_log, &log);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(log, (QStringList{"made", "wired"}));
    // Made already: the signal no longer builds nor answers twice.
    log.clear();
    controller.setObjectName(QStringLiteral("x"));
    EXPECT_EQ(log, QStringList{"answered"});
    EXPECT_EQ(made, 1);
    window.reset();
}
