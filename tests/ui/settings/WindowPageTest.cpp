/*
 * Clicks the switches of the settings page keyed "view" and checks what reaches the app state and
 * the stored defaults. The page is fetched by that key and its switches by their visible titles,
 * so changing a title in the page means changing it here. The lid test sets a reading on the
 * fixture's lid and steps the page clock by hand, so the preview plays without real waiting.
 */
#include "ui/settings/SettingsFixture.h"

#include "state/chrome/WindowBars.h"
#include "ui/chrome/WindowChrome.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SmallSwitch.h"
#include "ui/settings/WindowPage.h"

namespace tarnwick::test {
namespace {

class WindowPageTest : public SettingsWindowTest {
protected:
    WindowPage& page() { return pageOf<WindowPage>(QStringLiteral("view")); }
    // The result is dereferenced unchecked, so the title must name a switch that is on the page.
    SmallSwitch& toggle(const char* title) { return *control<SmallSwitch>(page(), QString::fromUtf8(title)); }
};

TEST_F(WindowPageTest, WithoutALidReadingTheLidGroupIsLeftOut)
{
    // No lid angle is set here, and the rows and the button must be missing, not just disabled.
    EXPECT_EQ(row(page(), QStringLiteral("Blur when closing the lid")), nullptr);
    EXPECT_EQ(page().tryButton(), nullptr);
    EXPECT_EQ(row(page(), QStringLiteral("Preview")), nullptr);
}

TEST_F(WindowPageTest, TheTitleBarSwitchChoosesTheDesktopsFrame)
{
    SmallSwitch& frame = toggle("Use the desktop's title bar");
    EXPECT_FALSE(frame.isOn());
    click(frame);
    EXPECT_EQ(defaults.boolean(QString(WindowChrome::kDesktopFrameKey)), true);
    click(frame);
    EXPECT_EQ(defaults.boolean(QString(WindowChrome::kDesktopFrameKey)), false);
}

TEST_F(WindowPageTest, TryItFollowsTheBlurSwitchAndTwoQuickPressesPlayOnce)
{
    // With a reading the button exists; the blur switch decides only whether it is enabled.
    lid.angle = 120;
    state().setLidBlur(false);
    ASSERT_NE(page().tryButton(), nullptr);
    SheetButton& tryIt = *page().tryButton();
    EXPECT_FALSE(tryIt.isEnabled());
    click(toggle("Blur when closing the lid"));
    EXPECT_TRUE(state().lidBlur());
    EXPECT_EQ(defaults.boolean(QStringLiteral("lidBlur")), true);
    EXPECT_TRUE(tryIt.isEnabled());

    click(tryIt);
    click(tryIt);
    EXPECT_EQ(lid.simulatedAngle, 110);
    EXPECT_EQ(pageClock->sleepers(), 1) << "one preview plays";
    pageClock->advance(std::chrono::milliseconds(30));
    settle();
    EXPECT_EQ(lid.simulatedAngle, 106);
    // The bound turns a preview that never ends into a failed check below instead of a hang.
    for (int step = 0; step < 200 && lid.simulatedAngle; ++step) {
        pageClock->advance(std::chrono::milliseconds(30));
        settle();
    }
    EXPECT_FALSE(lid.simulatedAngle) << "the real sensor again";
    EXPECT_EQ(pageClock->sleeps().size(), 26 + 1 + 26) << "one cycle: down, the hold, up";
    EXPECT_FALSE(lid.isSimulating());
}

TEST_F(WindowPageTest, PanelSwitchesActAtOnceAndOutliveARestart)
{
    click(toggle("Function key bar"));
    click(toggle("Inspector"));
    EXPECT_FALSE(state().bars().showFunctionBar());
    EXPECT_FALSE(state().showInfoPanel());
    // A second state over the same defaults stands for the restart and sees only what the clicks
    // have already written.
    AppState restarted(clock, defaults);
    EXPECT_FALSE(restarted.bars().showFunctionBar());
    EXPECT_FALSE(restarted.showInfoPanel()) << "the inspector saves like the others";

    EXPECT_FALSE(toggle("Command line").isOn());
    state().bars().setShowCommandLine(true);
    EXPECT_TRUE(toggle("Command line").isOn()) << "a change from the main window moves the switch";
}

TEST_F(WindowPageTest, AnimateTabSwitchingWritesItsKeyAtOnce)
{
    ASSERT_TRUE(toggle("Animate tab switching").isOn());
    click(toggle("Animate tab switching"));
    EXPECT_EQ(defaults.boolean(QStringLiteral("animateTabSwitch")), false);
}

} // namespace
} // namespace tarnwick::test
