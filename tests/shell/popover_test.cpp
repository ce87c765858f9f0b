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

class SharedPopover : public ::testing::Test {
protected:
    SharedPopover()
    {
        services.settings = &settings;
        services.notifications = &notifications;
        gui = std::make_unique<GUIController>(services);
        gui->setMultiPopover(&popover);
        gui->setSearchPopover(&searchPopover);
        gui->awakeFromNib();
    }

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
        gui->setPopoverView(tag, views[tag].get());
    }
    for (int tag : tags) {
        SCOPED_TRACE(tag);
        const size_t before = popover.showings().size();
        gui->showMultiPopOver(tag, &anchor);
        ASSERT_EQ(popover.showings().size(), before + 1);
        EXPECT_EQ(popover.showings().back().view, views[tag].get());
        EXPECT_EQ(popover.showings().back().anchor, &anchor);
        EXPECT_EQ(popover.view(), views[tag].get());
    }
    // The DATEV settings (47) and the views that come with the account lookup have none yet:
    // such a button shows nothing and posts nothing.
    int splits = 0;
    notifications.addObserver(SPLITACTIONNF, this, [&splits] { ++splits; });
    const size_t shown = popover.showings().size();
    for (int tag : {1, 3, 4, 5, 47, 0, 100}) {
        gui->showMultiPopOver(tag, &anchor);
        EXPECT_EQ(popover.showings().size(), shown) << tag;
    }
    gui->setPopoverView(2, nullptr);
    gui->showMultiPopOver(2, &anchor);
    EXPECT_EQ(popover.showings().size(), shown);
    EXPECT_EQ(splits, 0);
    notifications.removeObserver(this);
}

TEST_F(SharedPopover, TheCalculatorIsPreparedBeforeThePopoverShows)
{
    QWidget calculator, help;
    gui->setPopoverView(2, &calculator);
    gui->setPopoverView(7, &help);
    QStringList heard;
    notifications.addObserver(SPLITACTIONNF, this, [&] {
        heard << (popover.isShown() ? QStringLiteral("shown") : QStringLiteral("hidden"));
    });
    gui->showMultiPopOver(2, &anchor);
    EXPECT_EQ(heard, QStringList{QStringLiteral("hidden")});
    EXPECT_EQ(popover.view(), &calculator);
    gui->showMultiPopOver(7, &anchor); // other views post nothing
    EXPECT_EQ(heard.size(), 1);
    notifications.removeObserver(this);
}

TEST_F(SharedPopover, TheCloseNotificationClosesItWhateverItShows)
{
    QWidget calculator, comment;
    gui->setPopoverView(2, &calculator);
    gui->setPopoverView(14, &comment);
    for (int tag : {2, 14}) {
        gui->showMultiPopOver(tag, &anchor);
        ASSERT_TRUE(popover.isShown());
        notifications.post(CLOSEMULTIPOPOVERNF);
        EXPECT_FALSE(popover.isShown()) << tag;
    }
    EXPECT_EQ(popover.closes(), 2);
    // A second start-up call registers no second observer.
    gui->awakeFromNib();
    gui->showMultiPopOver(2, &anchor);
    notifications.post(CLOSEMULTIPOPOVERNF);
    EXPECT_EQ(popover.closes(), 3);
}

TEST_F(SharedPopover, TheSearchPopoverAndTheIconOfItsButton)
{
    QWidget content;
    QLineEdit searchField, otherField;
    QPushButton searchButton;
    gui->setSearchControls(&content, &searchButton, &searchField);
    gui->showSearchPopover();
    ASSERT_EQ(searchPopover.showings().size(), 1u);
    EXPECT_EQ(searchPopover.showings()[0].view, &content);
    EXPECT_EQ(searchPopover.showings()[0].anchor, &searchButton);
    EXPECT_TRUE(popover.showings().empty());

    QStringList images;
    QObject::connect(gui.get(), &GUIController::searchButtonImageChanged,
                     [&images](const QString& name) { images << name; });
    EXPECT_EQ(gui->searchButtonImage(), QStringLiteral("searchTemplate"));
    gui->controlTextDidChange(&otherField, QStringLiteral("Miete")); // another field: ignored
    EXPECT_EQ(gui->searchButtonImage(), QStringLiteral("searchTemplate"));
    gui->controlTextDidChange(&searchField, QStringLiteral("M"));
    gui->controlTextDidChange(&searchField, QStringLiteral("Mi"));
    EXPECT_EQ(gui->searchButtonImage(), QStringLiteral("searchBlue"));
    gui->controlTextDidChange(&searchField, QString());
    EXPECT_EQ(gui->searchButtonImage(), QStringLiteral("searchTemplate"));
    EXPECT_EQ(images, (QStringList{QStringLiteral("searchBlue"), QStringLiteral("searchTemplate")}));
}
