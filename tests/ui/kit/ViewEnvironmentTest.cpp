/*
 * Exercises values stored on widgets under typed keys and looked up from a widget through its
 * parents. A lookup takes the nearest value, falls back to the key's default, and does not go past
 * a window to its owner. Followers are told of changes on the way up from their widget and read
 * the value themselves.
 */
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick {
namespace {

// A key is a type: it brings a name, the type of its value and the default returned when no
// container on the way up has set it.
struct NameKey {
    static constexpr const char* name = "testName";
    using Value = QString;
    static Value defaultValue() { return QStringLiteral("none"); }
};

TEST(ViewEnvironmentTest, TheNearestContainerThatSetsAKeyGivesItsValue)
{
    QWidget window;
    auto* outer = new QWidget(&window);
    auto* inner = new QWidget(outer);
    auto* leaf = new QWidget(inner);
    auto* sibling = new QWidget(&window);

    EXPECT_EQ(ViewEnvironment::value<NameKey>(*leaf), "none");
    EXPECT_FALSE(ViewEnvironment::value<OnGlassKey>(*leaf));

    ViewEnvironment::set<NameKey>(window, QStringLiteral("window"));
    ViewEnvironment::set<NameKey>(*outer, QStringLiteral("outer"));
    ViewEnvironment::set<OnGlassKey>(window, true);
    EXPECT_EQ(ViewEnvironment::value<NameKey>(*leaf), "outer");
    EXPECT_EQ(ViewEnvironment::value<NameKey>(*sibling), "window");
    EXPECT_TRUE(ViewEnvironment::value<OnGlassKey>(*leaf)) << "keys are looked up one by one";

    ViewEnvironment::set<NameKey>(*leaf, QStringLiteral("leaf"));
    EXPECT_EQ(ViewEnvironment::value<NameKey>(*leaf), "leaf") << "a widget's own value comes first";
    ViewEnvironment::set<NameKey>(*outer, QStringLiteral("outer again"));
    EXPECT_EQ(ViewEnvironment::value<NameKey>(*inner), "outer again");

    // The values go with their container.
    delete outer;
    // Deleting outer also deleted inner and leaf, so sibling is the widget left to read from.
    EXPECT_EQ(ViewEnvironment::value<NameKey>(*sibling), "window");
}

TEST(ViewEnvironmentTest, AWindowDoesNotReadTheValuesOfItsOwner)
{
    QWidget owner;
    ViewEnvironment::set<NameKey>(owner, QStringLiteral("owner"));
    // The dialog is a child of owner but also a window of its own, and the lookup ends there.
    auto* dialog = new QWidget(&owner, Qt::Dialog);
    auto* field = new QWidget(dialog);
    EXPECT_EQ(ViewEnvironment::value<NameKey>(*field), "none");
}

TEST(ViewEnvironmentTest, FollowersHearTheChangesThatReachThem)
{
    QWidget window;
    auto* outer = new QWidget(&window);
    auto* leaf = new QWidget(outer);
    auto* sibling = new QWidget(&window);
    QStringList heard;
    ViewEnvironment::follow<NameKey>(*leaf, [&] { heard.append(ViewEnvironment::value<NameKey>(*leaf)); });

    ViewEnvironment::set<NameKey>(*outer, QStringLiteral("a"));
    ViewEnvironment::set<NameKey>(*sibling, QStringLiteral("elsewhere"));
    ViewEnvironment::set<OnGlassKey>(*outer, true);
    ViewEnvironment::set<NameKey>(window, QStringLiteral("above, but hidden by outer"));
    ViewEnvironment::set<NameKey>(*leaf, QStringLiteral("b"));
    // The first "a" and the "b" come from the sets on outer and leaf. The second "a" shows that a
    // callback can run while the value it reads is unchanged, so a follower must cope with
    // repeats.
    EXPECT_EQ(heard, QStringList({"a", "a", "b"}));

    // A follower that is gone hears nothing.
    delete leaf;
    ViewEnvironment::set<NameKey>(*outer, QStringLiteral("c"));
    // The callback dereferences leaf, so a call after the deletion would touch a destroyed widget.
    EXPECT_EQ(heard.size(), 3);
}

TEST(ViewEnvironmentTest, DismissingOutsideAnySheetDoesNothing)
{
    QWidget window;
    auto* view = new QWidget(&window);
    // The default must itself be callable, since this runs before any set.
    ViewEnvironment::value<SheetDismissKey>(*view)();
    int dismissed = 0;
    ViewEnvironment::set<SheetDismissKey>(window, [&] { ++dismissed; });
    ViewEnvironment::value<SheetDismissKey>(*view)();
    EXPECT_EQ(dismissed, 1);
}

} // namespace
} // namespace tarnwick
