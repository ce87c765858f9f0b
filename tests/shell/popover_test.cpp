// The shared popover of the interface controller: the view of each tag at the
// clicked button, the calculator prepared before it shows, closing on
// CLOSEMULTIPOPOVERNF, and the search popover with its button's icon.
#include "platform/mainloop.h"
#include "platform/settings.h"
#include "platform/testing/recordingpopover.h"
#include "shell/guicontroller.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <map>
#include <memory>

using namespace selvano;

namespace {

// Drives the popover part of a GUIController with two recording popovers, so a test can read which
// view was shown at which anchor and how often the popover closed. The constructor fills the
// Services with pointers to the settings and notification members, builds the controller from
// them, hands over both popovers and then calls awakeFromNib, after which a posted
// CLOSEMULTIPOPOVERNF reaches the shared popover. The tests register views with setPopoverView or
// setSearchControls, ask for a popover and compare what was recorded.
class SharedPopover : public ::testing::Test {
protected:
    SharedPopover()
    {
        services.settings = &settings;
        services.notifications = &notifications;
        gui = std::make_unique<GUIController>(services);
        gui->popovers().setMultiPopover(&popover);
        gui->popovers().setSearchPopover(&searchPopover);
        gui->awakeFromNib();
    }

    // The services hold plain pointers to the settings and notifications, and the controller gets
    // pointers to the popovers. All of them are declared before gui, because members are destroyed
    // in reverse order and the controller has to go before what it points to.
    SettingsStore settings{QString()};
    NotificationCenter notifications;
    Services services;
    RecordingPopover popover, searchPopover;
    std::unique_ptr<GUIController> gui;
    QPushButton anchor;
};

} // namespace

TEST_F(SharedPopover, EachTagShowsItsViewAtTheClickedButton)
{
    const int tags[] = {2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 99};
    std::map<int, std::unique_ptr<QWidget>> views;
    for (int tag : tags) {
        views[tag] = std::make_unique<QWidget>();
        gui->popovers().setPopoverView(tag, views[tag].get());
    }
    for (int tag : tags) {
        SCOPED_TRACE(tag);
        // Comparing with the count before the call catches a tag that shows nothing as well as one
        // that shows twice. The check is an ASSERT because the next lines read back(), which needs
        // at least one entry.
        const size_t before = popover.showings().size();
        gui->popovers().showMultiPopOver(tag, &anchor);
        ASSERT_EQ(popover.showings().size(), before + 1);
        EXPECT_EQ(popover.showings().back().view, views[tag].get());
        EXPECT_EQ(popover.showings().back().anchor, &anchor);
        EXPECT_EQ(popover.view(), views[tag].get());
    }
    // The DATEV settings (47) and the views that come with the account lookup have none yet:
    // such a button shows nothing and posts nothing.
    int splits = 0;
    // Registered only after the first loop, since that loop shows tag 2 and showing tag 2 posts
    // this notification.
    notifications.addObserver(SPLITACTIONNF, this, [&splits] { ++splits; });
    const size_t shown = popover.showings().size();
    for (int tag : {1, 3, 4, 5, 47, 0, 100}) {
        gui->popovers().showMultiPopOver(tag, &anchor);
        EXPECT_EQ(popover.showings().size(), shown) << tag;
    }
    // A null view takes the registration back, so tag 2 now behaves like a tag that never had a
    // view, down to the missing notification.
    gui->popovers().setPopoverView(2, nullptr);
    gui->popovers().showMultiPopOver(2, &anchor);
    EXPECT_EQ(popover.showings().size(), shown);
    EXPECT_EQ(splits, 0);
    // The observer writes to the local splits by reference, so it has to go before the test
    // returns.
    notifications.removeObserver(this);
}

TEST_F(SharedPopover, TheCalculatorIsPreparedBeforeThePopoverShows)
{
    QWidget calculator, help;
    gui->popovers().setPopoverView(2, &calculator);
    gui->popovers().setPopoverView(7, &help);
    QStringList heard;
    notifications.addObserver(SPLITACTIONNF, this, [&] {
        // Notes the popover's state at the moment of the post, so "hidden" proves that the
        // notification comes before the showing.
        heard << (popover.isShown() ? QStringLiteral("shown") : QStringLiteral("hidden"));
    });
    gui->popovers().showMultiPopOver(2, &anchor);
    EXPECT_EQ(heard, QStringList{QStringLiteral("hidden")});
    EXPECT_EQ(popover.view(), &calculator);
    gui->popovers().showMultiPopOver(7, &anchor); // other views post nothing
    EXPECT_EQ(heard.size(), 1);
    notifications.removeObserver(this);
}

TEST_F(SharedPopover, TheCloseNotificationClosesItWhateverItShows)
{
    QWidget calculator, comment;
    gui->popovers().setPopoverView(2, &calculator);
    gui->popovers().setPopoverView(14, &comment);
    for (int tag : {2, 14}) {
        gui->popovers().showMultiPopOver(tag, &anchor);
        ASSERT_TRUE(popover.isShown());
        notifications.post(CLOSEMULTIPOPOVERNF);
        EXPECT_FALSE(popover.isShown()) << tag;
    }
    EXPECT_EQ(popover.closes(), 2);
    // A second start-up call registers no second observer.
    gui->awakeFromNib();
    // Closes stood at 2, so one post has to bring exactly 3; a doubled observer would ask for a
    // second close.
    gui->popovers().showMultiPopOver(2, &anchor);
    notifications.post(CLOSEMULTIPOPOVERNF);
    EXPECT_EQ(popover.closes(), 3);
}

TEST_F(SharedPopover, TheSearchPopoverAndTheIconOfItsButton)
{
    QWidget content;
    QLineEdit searchField, otherField;
    QPushButton searchButton;
    // showSearchPopover takes no arguments, so its content and its anchor have to be set here
    // first.
    gui->popovers().setSearchControls(&content, &searchButton, &searchField);
    gui->popovers().showSearchPopover();
    ASSERT_EQ(searchPopover.showings().size(), 1u);
    EXPECT_EQ(searchPopover.showings()[0].view, &content);
    EXPECT_EQ(searchPopover.showings()[0].anchor, &searchButton);
    EXPECT_TRUE(popover.showings().empty());

    QStringList images;
    QObject::connect(&gui->popovers(), &InterfacePopovers::searchButtonImageChanged,
                     [&images](const QString& name) { images << name; });
    EXPECT_EQ(gui->popovers().searchButtonImage(), QStringLiteral("searchTemplate"));
    gui->popovers().controlTextDidChange(&otherField, QStringLiteral("Miete")); // another field: ignored
    EXPECT_EQ(gui->popovers().searchButtonImage(), QStringLiteral("searchTemplate"));
    gui->popovers().controlTextDidChange(&searchField, QStringLiteral("M"));
    gui->popovers().controlTextDidChange(&searchField, QStringLiteral("Mi"));
    EXPECT_EQ(gui->popovers().searchButtonImage(), QStringLiteral("searchBlue"));
    gui->popovers().controlTextDidChange(&searchField, QString());
    EXPECT_EQ(gui->popovers().searchButtonImage(), QStringLiteral("searchTemplate"));
    // Three edits of the search field give only two signals: "M" turns the icon blue, "Mi" leaves
    // it as it is, and the empty text turns it back.
    EXPECT_EQ(images, (QStringList{QStringLiteral("searchBlue"), QStringLiteral("searchTemplate")}));
}
