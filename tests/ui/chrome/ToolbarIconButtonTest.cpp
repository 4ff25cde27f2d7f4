/*
 * Checks a toolbar icon button's size, help text, clicks and hover, and the colours of its on and
 * disabled looks. Mouse events are sent to the window's handle, not to the button, so Qt's own
 * delivery picks the receiver, and settle runs before the effect is read. The looks are checked by
 * painting the button into an image and reading one pixel, or the most opaque one.
 */
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "support/EventLoop.h"
#include "ui/chrome/ToolbarIconButton.h"
#include "ui/kit/Motion.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace tarnwick {
namespace {

// A button in a shown window, clicked and hovered through the window.
class ToolbarIconButtonTest : public test::CurrentThemeTest {
protected:
    void SetUp() override
    {
        window.resize(200, 100);
        button = new ToolbarIconButton(QStringLiteral("plus"), QStringLiteral("New tab"), [this] { ++runs; }, &window);
        button->move(40, 30);
        window.show();
        settle();
        // Parks the pointer outside the button, which spans (40, 30) to (71, 57), so a highlight
        // seen later comes from the test's own move.
        QTest::mouseMove(window.windowHandle(), QPoint(190, 90));
        settle();
    }

    static void settle()
    {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }

    // In window coordinates, as the button is a direct child of the window.
    QPoint centre() const { return button->geometry().center(); }

    QWidget window;
    ToolbarIconButton* button = nullptr;
    int runs = 0;
};

TEST_F(ToolbarIconButtonTest, ItIsAThirtyTwoByTwentyEightSquareThatRunsItsAction)
{
    EXPECT_EQ(button->size(), QSize(32, 28));
    EXPECT_EQ(button->toolTip(), "New tab");
    // The one help text given to the constructor serves as both tooltip and accessible name.
    EXPECT_EQ(button->accessibleName(), "New tab");
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre());
    settle();
    EXPECT_EQ(runs, 1);
}

TEST_F(ToolbarIconButtonTest, ADisabledButtonTakesNoClickAndNeverHighlights)
{
    button->setEnabled(false);
    QTest::mouseMove(window.windowHandle(), centre());
    settle();
    EXPECT_FALSE(button->isHovered());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre());
    settle();
    EXPECT_EQ(runs, 0);
}

TEST_F(ToolbarIconButtonTest, ADimmedButtonStillRunsAndHighlights)
{
    // Unlike setEnabled(false) in the test before, dimming leaves both the click and the highlight
    // working.
    button->setDimmed(true);
    QTest::mouseMove(window.windowHandle(), centre());
    settle();
    EXPECT_TRUE(button->isHovered());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre());
    settle();
    EXPECT_EQ(runs, 1);
    QTest::mouseMove(window.windowHandle(), QPoint(190, 90));
    settle();
    EXPECT_FALSE(button->isHovered());
}

TEST_F(ToolbarIconButtonTest, OnIsAnAccentTileExceptInTheHardwareStyleWhichShowsADot)
{
    ThemeSpec theme = plainTheme();
    use(theme);
    // Takes points and scales them to pixels. Each call grabs the button anew, which paints it in
    // its present state, so no settle is needed after setOn.
    const auto pixel = [&](int x, int y) {
        const QImage image = button->grab().toImage();
        const double ratio = image.devicePixelRatio();
        return image.pixelColor(int(x * ratio), int(y * ratio));
    };
    button->setOn(true);
    // 3 points from the left edge at half height: on the tile but beside the glyph.
    EXPECT_EQ(pixel(3, 14).rgb(), Theme::accent().rgb());

    // The button stays on while the style changes. In a height of 28 the dot covers y 23 to 27, so
    // the sample at (16, 25) meets it, while (3, 14) must lose the accent.
    theme.style = ThemeStyle::teenage;
    use(theme);
    EXPECT_NE(pixel(3, 14).rgb(), Theme::accent().rgb());
    // The 4-point dot stands 1 point above the bottom, in the middle.
    EXPECT_EQ(pixel(16, 25).rgb(), Theme::accent().rgb());
    button->setOn(false);
    EXPECT_NE(pixel(16, 25).rgb(), Theme::accent().rgb());
}

TEST_F(ToolbarIconButtonTest, ADisabledGlyphIsTheDimTextAt35PercentInALayerAt30)
{
    ThemeSpec theme = plainTheme();
    // Without an ink of its own the glyph takes the dim text colour. Both appearances are cleared,
    // so it does not matter which one is current.
    theme.dark.toolbarInk.reset();
    theme.light.toolbarInk.reset();
    use(theme);
    button->setEnabled(false);
    QImage image(button->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, so all alpha in the image comes from
    // the button's own painting.
    button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Glyph edges are blended and weaker, so the most opaque pixel stands for the ink's full
    // strength.
    int strongest = 0;
    QColor ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > strongest) {
                strongest = pixel.alpha();
                ink = pixel;
            }
        }
    }
    const QColor dim = Theme::textDim().resolve();
    // For an opaque dim text this is 255 × 0.35 × 0.3 = 26.8, so 24 to 29 pass.
    EXPECT_NEAR(strongest, dim.alpha() * 0.35 * 0.3, 3);
    EXPECT_LE(std::abs(ink.red() - dim.red()) + std::abs(ink.green() - dim.green()) + std::abs(ink.blue() - dim.blue()),
              24);
}

TEST_F(ToolbarIconButtonTest, OnSwitchesAtOnceWithoutStateMotionAndEasesWithIt)
{
    const auto tile = [&] {
        const QImage image = button->grab().toImage();
        const double ratio = image.devicePixelRatio();
        return image.pixelColor(int(3 * ratio), int(14 * ratio)).rgb();
    };
    button->setOn(true);
    EXPECT_EQ(tile(), Theme::accent().rgb()) << "no state motion switches at once";
    button->setOn(false);
    EXPECT_NE(tile(), Theme::accent().rgb());

    button->setStateMotion(std::chrono::milliseconds(200));
    button->setOn(true);
    // Whether motion is reduced is not set by the test, so both outcomes are provided for. The
    // grab follows setOn with no event loop between, and so sees the very start of the fade.
    if (Motion::reduced())
        EXPECT_EQ(tile(), Theme::accent().rgb()) << "reduced motion switches at once";
    else
        EXPECT_NE(tile(), Theme::accent().rgb()) << "the tile fades in";
    // Outlasts the 200 ms motion by 100.
    test::runEventLoop(std::chrono::milliseconds(300));
    EXPECT_EQ(tile(), Theme::accent().rgb());
}

TEST_F(ToolbarIconButtonTest, AnEmptyHelpStaysEmpty)
{
    button->setHelp(QString());
    EXPECT_TRUE(button->toolTip().isEmpty());
    EXPECT_TRUE(button->accessibleName().isEmpty());
}

} // namespace
} // namespace tarnwick
