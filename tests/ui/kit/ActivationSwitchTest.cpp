/*
 * Checks the activation switch at three depths: the colours and measures computed for a level, the
 * pixels it paints into an image, and its answer to clicks and level changes. A click merely runs
 * the callback, while the knob moves when setLevel brings a different level, so the caller decides
 * whether a click has an effect. Painting depends on the global dark setting, which the pixel
 * tests therefore set before they draw.
 */
#include "ui/kit/ActivationSwitch.h"

#include "core/theme/Appearance.h"
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "support/EventLoop.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using Level = ActivationSwitch::Level;

class ActivationSwitchTest : public test::CurrentThemeTest {
protected:
    ActivationSwitchTest() { use(plainTheme()); }

    // The widget is rendered with its children but without the window background, so pixels it
    // leaves unpainted stay white and translucent colours blend with white.
    static QImage drawn(ActivationSwitch& view)
    {
        view.resize(view.sizeHint());
        QImage image(view.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    // Compares channel by channel and ignores alpha; the tolerance absorbs rounding from blending
    // and smoothed edges.
    static bool near(const QColor& a, const QColor& b, int tolerance = 3)
    {
        return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
               std::abs(a.blue() - b.blue()) <= tolerance;
    }
};

TEST_F(ActivationSwitchTest, PartialDrawsLikeOffButForTheGreenRim)
{
    for (const bool dark : {false, true}) {
        const ActivationSwitch::Look off = ActivationSwitch::lookFor(Level::off, dark);
        const ActivationSwitch::Look partial = ActivationSwitch::lookFor(Level::partial, dark);
        EXPECT_EQ(partial.knobAt, 0);
        EXPECT_EQ(partial.trackFill, off.trackFill);
        EXPECT_EQ(partial.knobFill, off.knobFill);
        EXPECT_EQ(partial.knobRim, off.knobRim);
        EXPECT_EQ(partial.rimWidth, 1.5);
        // rgb() drops the alpha, so the rim's opacity is checked on its own in the next line.
        EXPECT_EQ(partial.rim.rgb(), ActivationSwitch::activeGreen().rgb());
        EXPECT_NEAR(partial.rim.alphaF(), 0.9, 0.01);
        EXPECT_EQ(off.rimWidth, 1);
    }

    Theme::setDark(false);
    ActivationSwitch offSwitch(Level::off, false, 22, std::nullopt, {});
    ActivationSwitch partialSwitch(Level::partial, false, 22, std::nullopt, {});
    const QImage offImage = drawn(offSwitch);
    const QImage partialImage = drawn(partialSwitch);
    // The knob's centre and the empty end of the track are the same.
    EXPECT_EQ(offImage.pixelColor(11, 11), partialImage.pixelColor(11, 11));
    EXPECT_EQ(offImage.pixelColor(30, 11), partialImage.pixelColor(30, 11));
    // The rim at the middle of the top edge: green only when partly on.
    const QColor rim = partialImage.pixelColor(19, 0);
    EXPECT_GT(rim.green(), rim.red() + 40);
    const QColor plain = offImage.pixelColor(19, 0);
    EXPECT_LT(std::abs(plain.green() - plain.red()), 10);
}

TEST_F(ActivationSwitchTest, TheKnobSitsRightOnlyWhenOn)
{
    Theme::setDark(false);
    ActivationSwitch on(Level::on, false, 22, std::nullopt, {});
    const QImage image = drawn(on);
    // The width of 38.5 is rounded up to whole pixels.
    EXPECT_EQ(on.size(), QSize(39, 22)) << "38.5 × 22";
    // The knob's centre mirrors the off position: 38.5 − 11 = 27.5, so pixel 28.
    EXPECT_TRUE(near(image.pixelColor(28, 11), ActivationSwitch::activeGreen())) << "the knob, at the right";
    EXPECT_FALSE(near(image.pixelColor(11, 11), ActivationSwitch::activeGreen()));
}

TEST_F(ActivationSwitchTest, TheDarkOffKnobIsGreyAtWhiteLevel023)
{
    Theme::setDark(true);
    ActivationSwitch off(Level::off, false, 18, std::nullopt, {});
    const QImage image = drawn(off);
    // 14-point knob from 2 to 16: its centre, inside its faint rim.
    EXPECT_TRUE(near(image.pixelColor(9, 9), QColor::fromRgbF(0.23f, 0.23f, 0.23f))) << image.pixelColor(9, 9).name().toStdString();
    Theme::setDark(false);
    // The same widget is drawn again after the change to light, so its colours must be looked up
    // while drawing and not kept from construction.
    EXPECT_TRUE(near(drawn(off).pixelColor(9, 9), Qt::white));
}

TEST_F(ActivationSwitchTest, TooltipsAndAccessibleNamesByLevelAndTheCallersHelpWins)
{
    // The partial level is announced as "Disabled" in tooltip and accessible name, and only the
    // visible word says "Partly enabled".
    struct Case {
        Level level;
        const char* tip;
        const char* name;
        const char* word;
    };
    const Case cases[] = {
        {Level::off, "Disabled — click to activate", "Disabled", "Disabled"},
        {Level::partial, "Disabled — click to activate", "Disabled", "Partly enabled"},
        {Level::on, "Enabled — click to deactivate", "Enabled", "Enabled"},
    };
    for (const Case& each : cases) {
        ActivationSwitch view(each.level, true, 22, std::nullopt, {});
        EXPECT_EQ(view.toolTip(), QString::fromUtf8(each.tip));
        EXPECT_EQ(view.accessibleName(), each.name);
        EXPECT_EQ(view.stateWord(), each.word);
        EXPECT_EQ(view.stateWordInk().rgb(),
                  each.level == Level::off ? Theme::textDim().resolve().rgb() : ActivationSwitch::activeGreen().rgb());
        // A help text given by the caller replaces the tooltip at every level.
        ActivationSwitch helped(each.level, false, 18, QStringLiteral("Activate: downloads all styles and registers them"), {});
        EXPECT_EQ(helped.toolTip(), "Activate: downloads all styles and registers them");
    }
}

TEST_F(ActivationSwitchTest, TheWordStands8PointsLeftOfTheTrackAndTakesClicksToo)
{
    int clicks = 0;
    ActivationSwitch view(Level::partial, true, 22, std::nullopt, [&] { ++clicks; });
    view.resize(view.sizeHint());
    view.show();
    const QRectF track = view.trackRect();
    const double word = QFontMetricsF(view.stateWordFont()).horizontalAdvance(view.stateWord());
    // The word starts at the widget's left edge, so the track's left minus the word's width is the
    // gap. One point of slack covers rounding.
    EXPECT_NEAR(track.left() - word, 8, 1);
    EXPECT_NEAR(track.width(), 38.5, 0.01);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(2, view.height() / 2));
    EXPECT_EQ(clicks, 1) << "a click on the word";
    QTest::mouseClick(&view, Qt::LeftButton, {}, track.center().toPoint());
    EXPECT_EQ(clicks, 2);

    ActivationSwitch bare(Level::off, false, 14, std::nullopt, {});
    // The width keeps the proportion 38.5 / 22 = 1.75: 14 × 1.75 = 24.5, rounded up to 25.
    EXPECT_EQ(bare.sizeHint(), QSize(25, 14)) << "only the switch";
}

TEST_F(ActivationSwitchTest, AnIgnoredClickLeavesTheSwitchAsItWas)
{
    Theme::setDark(false);
    int clicks = 0;
    // The callback counts and does not call setLevel, like a caller that declines the change.
    ActivationSwitch view(Level::off, false, 22, std::nullopt, [&] { ++clicks; });
    view.resize(view.sizeHint());
    view.show();
    const QImage before = drawn(view);
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.rect().center());
    // Leaves time for an animation to show itself if the click had wrongly started one.
    test::runEventLoop(std::chrono::milliseconds(50));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(view.level(), Level::off);
    EXPECT_FALSE(view.isAnimating());
    EXPECT_EQ(drawn(view), before);
}

TEST_F(ActivationSwitchTest, ANewLevelAnimatesOnlyWhenItDiffers)
{
    Theme::setDark(false);
    ActivationSwitch view(Level::off, false, 22, std::nullopt, {});
    view.resize(view.sizeHint());
    view.show();
    view.setLevel(Level::off);
    EXPECT_FALSE(view.isAnimating());
    view.setLevel(Level::on);
    // The animation may be turned off by the desktop's settings, and then there is nothing to
    // measure.
    if (!view.isAnimating())
        GTEST_SKIP() << "the desktop asks for less motion";
    // Read before the event loop runs again, so the knob must still be near 0, its off position.
    EXPECT_LT(view.shownLook().knobAt, 0.5) << "starts from where the knob was";
    ASSERT_TRUE(test::spinUntil([&] { return !view.isAnimating(); }));
    EXPECT_EQ(view.shownLook().knobAt, 1);
}

} // namespace
} // namespace tarnwick
