/*
 * Drives a slider with synthetic mouse events and accessibility actions and checks what it writes
 * through its binding, when it reports editing and what it paints. A small harness holds the bound
 * number, counts writes and records the editing reports in order. Positions are given as fractions
 * of the usable width and turned into pixels, so most tests speak in values rather than
 * coordinates. The slider reads the number back through the binding, so a test may also change it
 * directly. Painting is checked by the alpha of single pixels on a transparent canvas.
 */
#include "ui/kit/ThemeSlider.h"

#include "core/theme/ThemeStore.h"
#include "support/EventLoop.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarnwick {
namespace {

using namespace tarnwick::test;

// A slider over one number, counting the writes and the editing reports.
struct Slid {
    double value = 0;
    int writes = 0;
    std::vector<bool> editing;
    // Declared last so that it is destroyed first, while the value and the list its callbacks
    // refer to still exist.
    std::unique_ptr<ThemeSlider> slider;

    // The default width of 216 leaves 8 at each end and a usable width of 200, so one pixel is
    // 0.005 of the range.
    Slid(double lower, double upper, std::optional<double> step = std::nullopt, int width = 216,
         ThemeSlider::Marks marks = ThemeSlider::Marks::none(), double start = 0)
        : value(start)
    {
        // The callbacks capture this, so a Slid must stay where it was constructed; moving it
        // would leave them pointing at the old object.
        slider = std::make_unique<ThemeSlider>(
            ThemeSlider::Binding{[this] { return value; },
                                 [this](double now) {
                                     value = now;
                                     ++writes;
                                 }},
            lower, upper, step, std::move(marks), [this](bool on) { editing.push_back(on); });
        // The height is asked from the slider because marks make it taller than the bare 20.
        slider->resize(width, slider->controlHeight());
        slider->show();
    }

    // Reverses the slider's mapping from position to value, rounded to a whole pixel: at width
    // 216, 0.5 gives 8 + 100 = 108. The y of 10 is the middle of the bare control.
    QPoint at(double fraction) const { return QPoint(int(std::lround(8 + fraction * slider->usableWidth())), 10); }
    void press(QPoint point) { QTest::mousePress(slider.get(), Qt::LeftButton, {}, point); }
    void move(QPoint point) { QTest::mouseMove(slider.get(), point); }
    void release(QPoint point) { QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, point); }

    // Starts transparent and leaves out the window background, so a pixel's alpha tells how
    // strongly the slider itself painted there.
    QImage drawn() const
    {
        QImage canvas(slider->size(), QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        slider->render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
        return canvas;
    }
};

TEST(ThemeSliderTest, AClickWithoutMovementAtTheMiddleSetsTheMiddleAndReportsOneEdit)
{
    Slid slid(0, 1);
    QTest::mouseClick(slid.slider.get(), Qt::LeftButton, {}, slid.at(0.5));
    EXPECT_DOUBLE_EQ(slid.value, 0.5);
    EXPECT_EQ(slid.editing, (std::vector<bool>{true, false}));
    EXPECT_FALSE(slid.slider->isDragging());
}

TEST(ThemeSliderTest, DraggingPastEitherEndStopsAtTheEnd)
{
    Slid slid(10, 20);
    slid.press(slid.at(0.5));
    // Both targets lie outside the widget; the drag goes on there and the value is held to the
    // range instead of following the pointer.
    slid.move(QPoint(-40, 10));
    EXPECT_DOUBLE_EQ(slid.value, 10);
    slid.move(QPoint(500, 10));
    EXPECT_DOUBLE_EQ(slid.value, 20);
    slid.release(QPoint(500, 10));
    EXPECT_EQ(slid.editing, (std::vector<bool>{true, false}));
}

TEST(ThemeSliderTest, AStepSnapsFromTheLowerEndAndNeverPassesTheUpper)
{
    Slid slid(0, 1, 0.4, 216, ThemeSlider::Marks::none(), 0.4);
    slid.press(slid.at(0.5));
    // 1 / 0.4 is 2.5 steps and rounds up to 3, which would be 1.2. Further down, 0.1 / 0.4 is 0.25
    // steps and rounds to 0.
    slid.move(slid.at(1));
    EXPECT_DOUBLE_EQ(slid.value, 1.0) << "1.2 from the snap is lowered to the end";
    slid.move(slid.at(0.1));
    EXPECT_DOUBLE_EQ(slid.value, 0);
    slid.release(slid.at(0.1));
}

TEST(ThemeSliderTest, AValueInsideOneStepIsNotWrittenAgain)
{
    Slid slid(0, 1, 0.25);
    slid.press(slid.at(0.5));
    ASSERT_EQ(slid.writes, 1);
    // In steps of 0.25 these are 2.08, 2.2, 2.4 and 1.8, which all round to 2, the 0.5 already
    // written by the press.
    for (const double fraction : {0.52, 0.55, 0.6, 0.45})
        slid.move(slid.at(fraction));
    EXPECT_EQ(slid.writes, 1);
    slid.move(slid.at(0.75));
    EXPECT_EQ(slid.writes, 2);
    slid.release(slid.at(0.75));

    // A value that is not a number always differs.
    slid.value = std::numeric_limits<double>::quiet_NaN();
    slid.slider->commit(0.5);
    EXPECT_DOUBLE_EQ(slid.value, 0.5);
}

TEST(ThemeSliderTest, MarksLabelTheirTicksAndSetTheHeight)
{
    Slid none(0, 1);
    EXPECT_EQ(none.slider->height(), 20);
    EXPECT_EQ(none.slider->markLabel(0), "");

    Slid percent(0, 1, std::nullopt, 216, ThemeSlider::Marks::percent());
    EXPECT_GE(percent.slider->height(), 36);
    QStringList labels;
    for (int index = 0; index <= 4; ++index) {
        labels << percent.slider->markLabel(index);
        EXPECT_LE(percent.slider->labelBox(index).bottom(), percent.slider->height()) << "no label cut: " << index;
    }
    EXPECT_EQ(labels, (QStringList{"0%", "25%", "50%", "75%", "100%"}));
    // The first tick is at x = 8 and the last at 208, so centred labels could stick out at the
    // sides; the outer two are aligned to the widget's edges instead.
    EXPECT_EQ(percent.slider->labelBox(0).left(), 0) << "the first flush left";
    EXPECT_EQ(percent.slider->labelBox(4).right(), 216) << "the last flush right";
    EXPECT_EQ(percent.slider->labelBox(2).center().x(), 108) << "the others centred on their ticks";

    Slid valued(100, 500, std::nullopt, 216,
                ThemeSlider::Marks::value([](double v) { return QString::number(v) + " Hz"; }));
    // The five ticks divide the range into quarters: index 1 is 100 + 0.25 * 400 = 200.
    EXPECT_EQ(valued.slider->markLabel(1), "200 Hz");
    EXPECT_EQ(valued.slider->markLabel(4), "500 Hz");
}

TEST(ThemeSliderTest, ATenPointControlHasAUsableWidthOfOne)
{
    // 10 less the 8 at each end would be negative, so the usable width is held at 1 and the thumb
    // can still travel from 8 to 9.
    Slid slid(0, 1, std::nullopt, 10);
    EXPECT_EQ(slid.slider->usableWidth(), 1);
    EXPECT_EQ(slid.slider->thumbCenter(), 8);
    slid.value = 1;
    EXPECT_EQ(slid.slider->thumbCenter(), 9);
    slid.value = 7; // outside the range: drawn at the end, left alone
    EXPECT_EQ(slid.slider->thumbCenter(), 9);
    EXPECT_EQ(slid.value, 7);

    // A range of no length would divide by zero; its fraction is defined as 0.
    Slid empty(5, 5);
    EXPECT_EQ(empty.slider->fraction(), 0);
    EXPECT_EQ(empty.slider->accessibleValue(), "0 percent");
}

TEST(ThemeSliderTest, AccessibilityStepsATwentiethWithoutAStepAndTellsPercent)
{
    Slid slid(0, 200, std::nullopt, 216, ThemeSlider::Marks::none(), 50);
    // Qt keeps and owns the returned interface, so the test does not delete it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(slid.slider.get());
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::Slider);
    EXPECT_EQ(accessible->text(QAccessible::Value), "25 percent");
    ASSERT_TRUE(accessible->actionInterface());
    // Without a step one action moves a twentieth of the range: 200 / 20 = 10, from 50 to 60 and
    // back.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_DOUBLE_EQ(slid.value, 60);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_DOUBLE_EQ(slid.value, 50);
    EXPECT_TRUE(slid.editing.empty()) << "adjustments report no edit";

    slid.value = 200;
    const int writes = slid.writes;
    accessible->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(slid.writes, writes) << "at the end nothing is written";
    EXPECT_DOUBLE_EQ(slid.value, 200);

    Slid stepped(0, 1, 0.1, 216, ThemeSlider::Marks::none(), 0.5);
    QAccessible::queryAccessibleInterface(stepped.slider.get())->actionInterface()->doAction(
        QAccessibleActionInterface::increaseAction());
    // 0.1 has no exact binary form, and 6 * 0.1 gives 0.6000000000000001 in double, hence the
    // tolerance.
    EXPECT_NEAR(stepped.value, 0.6, 1e-12);
}

TEST(ThemeSliderTest, ADisabledSliderIsDrawnAtFortyPercent)
{
    Slid slid(0, 1, std::nullopt, 216, ThemeSlider::Marks::none(), 0.5);
    const QPoint thumb(108, 5); // in the thumb, above the track
    const int enabled = slid.drawn().pixelColor(thumb).alpha();
    slid.slider->setEnabled(false);
    const int disabled = slid.drawn().pixelColor(thumb).alpha();
    EXPECT_EQ(enabled, 255);
    // 0.4 * 255 is 102; the enabled thumb is opaque, so the whole difference comes from the
    // disabled state.
    EXPECT_NEAR(disabled, 0.4 * 255, 2);
}

TEST(ThemeSliderTest, WhileDraggingTheThumbGlowsUnlessTheThemeIsFlat)
{
    // The theme store is shared by the process, so the current theme is kept and selected again at
    // the end. The checks in between are EXPECTs, which do not leave the test early and skip that.
    const ThemeSpec saved = ThemeStore::shared().current();
    const auto glowWhileDragging = [](bool flat) {
        ThemeSpec theme = ThemeSpec::graphite();
        theme.flat = flat;
        ThemeStore::shared().select(theme);
        Slid slid(0, 1, std::nullopt, 216, ThemeSlider::Marks::none(), 0.5);
        slid.press(slid.at(0.5));
        // Gives the glow time to build up before it is sampled; the same wait after the release
        // lets it fade out fully.
        runEventLoop(std::chrono::milliseconds(250));
        // Just outside the thumb's edge, under the glow.
        const int glow = slid.drawn().pixelColor(108, 10 - 8 - 1).alpha();
        slid.release(slid.at(0.5));
        runEventLoop(std::chrono::milliseconds(250));
        const int after = slid.drawn().pixelColor(108, 10 - 8 - 1).alpha();
        return std::pair(glow, after);
    };
    const auto [lit, litAfter] = glowWhileDragging(false);
    EXPECT_GT(lit, 20);
    EXPECT_EQ(litAfter, 0);
    const auto [flat, flatAfter] = glowWhileDragging(true);
    EXPECT_EQ(flat, 0);
    EXPECT_EQ(flatAfter, 0);
    ThemeStore::shared().select(saved);
}

} // namespace
} // namespace tarnwick
