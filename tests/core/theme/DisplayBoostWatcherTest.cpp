/*
 * Follows how the display and two settings become a boost strength and a minimum glass lift. The
 * watcher gets its screen from a callback, so each test chooses the screen, calls refresh() or
 * install(), and reads the published values. Counters record how often the callback ran and how
 * often a theme change was announced, which separates looking again from publishing something new.
 */
#include "core/theme/DisplayBoostWatcher.h"
#include "core/theme/ThemeNotifier.h"
#include "platform/store/Defaults.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

using Screen = DisplayBoostWatcher::Screen;

class DisplayBoostWatcherTest : public TempHomeTest {
protected:
    DisplayBoostWatcherTest()
    {
        // The notifier is shared and outlives the fixture. Naming receiver as the context drops
        // the connection when the fixture is destroyed, so later tests cannot call into a dead
        // object.
        QObject::connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, &receiver, [this] { ++announced; });
    }

    // The callback uses members declared below the watcher, so it must not run during the
    // watcher's construction.
    DisplayBoostWatcher watcher{Defaults::standard(), [this] {
                                    ++looks;
                                    return screen;
                                }};
    std::optional<Screen> screen;
    QObject receiver;
    int announced = 0;
    int looks = 0;
};

// The fields are built-in, headroom and Display P3, where a headroom above 1 marks HDR.
const Screen builtInHDR{true, 2.0, true};
const Screen builtInP3{true, 1.0, true};
const Screen externalP3{false, 1.0, true};
const Screen externalSRGB{false, 1.0, false};

} // namespace

TEST_F(DisplayBoostWatcherTest, StrengthAndLiftFollowTheScreenAndTheSettings)
{
    // In automatic mode an HDR screen gets 0, a P3 screen 0.5, and an sRGB or absent one 1.0. An
    // unknown mode acts as automatic and ignores the amount. Manual amounts are limited to 0
    // through 1.5, and one that is missing or stored as text becomes 1.0. The lift is 0.15 on
    // external screens unless the mode is off.
    const struct {
        const char* what;
        std::optional<Screen> screen;
        QVariant mode;
        QVariant amount;
        double strength;
        double lift;
    } cases[] = {
        {"built-in HDR", builtInHDR, QVariant(), QVariant(), 0, 0},
        {"built-in P3", builtInP3, "auto", QVariant(), 0.5, 0},
        {"external P3", externalP3, QVariant(), QVariant(), 0.5, 0.15},
        {"external sRGB", externalSRGB, QVariant(), QVariant(), 1.0, 0.15},
        {"no screen", std::nullopt, QVariant(), QVariant(), 1.0, 0},
        {"unknown mode", builtInP3, "bright", 0.2, 0.5, 0},
        {"off", externalSRGB, "off", 0.7, 0, 0},
        {"manual above", builtInP3, "manual", 2.0, 1.5, 0},
        {"manual below", builtInP3, "manual", -1, 0, 0},
        {"manual", externalP3, "manual", 0.75, 0.75, 0.15},
        {"manual whole number", externalP3, "manual", 1, 1.0, 0.15},
        {"manual amount as text", builtInHDR, "manual", "0.3", 1.0, 0},
        {"manual without amount", builtInHDR, "manual", QVariant(), 1.0, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        screen = test.screen;
        // Both settings are written in each round so that a case does not inherit them from the
        // one before.
        Defaults::standard().set("displayBoostMode", test.mode);
        Defaults::standard().set("displayBoostAmount", test.amount);
        watcher.refresh();
        EXPECT_DOUBLE_EQ(watcher.strength(), test.strength);
        EXPECT_DOUBLE_EQ(watcher.glassLiftFloor(), test.lift);
    }
}

TEST_F(DisplayBoostWatcherTest, AnnouncesOncePerChangeAboveTheThreshold)
{
    EXPECT_EQ(watcher.strength(), 0);
    screen = builtInP3;
    watcher.refresh();
    EXPECT_EQ(announced, 1);

    // The main window moves to an external sRGB screen.
    screen = externalSRGB;
    watcher.refresh();
    // Strength and lift both changed in this refresh, yet they share one announcement.
    EXPECT_EQ(announced, 2);
    EXPECT_DOUBLE_EQ(watcher.strength(), 1.0);
    EXPECT_DOUBLE_EQ(watcher.glassLiftFloor(), 0.15);

    watcher.refresh();
    EXPECT_EQ(announced, 2);

    Defaults::standard().set("displayBoostMode", "manual");
    // A step of 0.0005 from the published 1.0 is too small to count, while 0.002 below is enough.
    // Publishing the small step silently would leave the value out of line with what listeners
    // were last told.
    Defaults::standard().set("displayBoostAmount", 1.0005);
    watcher.refresh();
    EXPECT_EQ(announced, 2);
    EXPECT_DOUBLE_EQ(watcher.strength(), 1.0);  // not published either

    Defaults::standard().set("displayBoostAmount", 1.002);
    watcher.refresh();
    EXPECT_EQ(announced, 3);
    EXPECT_DOUBLE_EQ(watcher.strength(), 1.002);
}

TEST_F(DisplayBoostWatcherTest, InstallingRefreshesOnceAndFollowsItsTwoSettings)
{
    screen = externalSRGB;
    watcher.install();
    EXPECT_EQ(looks, 1);
    EXPECT_EQ(announced, 1);
    EXPECT_DOUBLE_EQ(watcher.strength(), 1.0);

    // A second install neither looks at the screen again nor adds another subscription, which
    // would double the counts below.
    watcher.install();
    EXPECT_EQ(looks, 1);

    // Each change of its settings refreshes once, not once per install.
    Defaults::standard().set("displayBoostMode", "off");
    EXPECT_EQ(looks, 2);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(watcher.strength(), 0);
    EXPECT_EQ(watcher.glassLiftFloor(), 0);
    // The watcher looks again, but with the mode off the strength stays 0, so nothing is
    // announced. The unrelated key that follows does not even cause a look.
    Defaults::standard().set("displayBoostAmount", 0.4);
    EXPECT_EQ(looks, 3);
    Defaults::standard().set("showHidden", true);
    EXPECT_EQ(looks, 3);
    EXPECT_EQ(announced, 2);
}

TEST(DisplayBoostScreenTest, TheOffscreenScreenCountsAsAnExternalSRGBScreen)
{
    // The test platform has one screen, named neither like a laptop panel.
    const std::optional<Screen> screen = DisplayBoostWatcher::applicationScreen();
    // The optional is dereferenced below, so an absent screen has to end the test here. By the
    // table above, such a screen gets strength 1.0 and lift 0.15.
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->builtIn);
    EXPECT_EQ(screen->headroom, 1.0);
    EXPECT_FALSE(screen->displayP3);
}
