/*
 * Checks the pictures behind a glass theme: the backdrop with its glows and the halo of light
 * around the lit pane, as images, as crops and strips, and as widgets. Each case starts from the
 * fixture's dark glass theme and calls use() where it needs another. The caches, the render
 * counters and the lit frame are shared by the process, so cases compare counts with a value read
 * beforehand and put the lit frame back to none. Expected sizes follow from the scale: about four
 * points a pixel for the backdrop, two for the light.
 */
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "support/CaseCopy.h"
#include "support/EventLoop.h"
#include "ui/chrome/GlassBackdrop.h"
#include "ui/chrome/GlassFocusLight.h"
#include "ui/chrome/LitPaneFrame.h"
#include "ui/notifications/AppNotifier.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

namespace tarnwick {
namespace {

class GlassBackdropTest : public test::CurrentThemeTest {
protected:
    // Cases without glass take plainTheme() again instead of undoing this one. The scheme is set
    // too, because the widgets go by the current one, while image() is told it by its first
    // argument.
    void SetUp() override
    {
        glassTheme = plainTheme();
        glassTheme.glass = true;
        use(glassTheme);
        Theme::setDark(true);
    }

    static void settle()
    {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }

    ThemeSpec glassTheme;
};

TEST_F(GlassBackdropTest, PicturesAreAQuarterOfThePointSizeIn64PointSteps)
{
    struct Case {
        double points;
        int pixels;
    };
    // Sizes round up to the next multiple of 64 points and are then divided by four: 130 becomes
    // 192 and so 48 pixels, while 128 is a multiple already and gives 32. One point would come to
    // 16 pixels, yet 32 is expected, so 128 points is the smallest step.
    for (const Case c : {Case{100, 32}, Case{128, 32}, Case{130, 48}, Case{640, 160}, Case{1, 32}}) {
        const QImage picture = GlassBackdrop::image(true, c.points, c.points);
        ASSERT_FALSE(picture.isNull()) << c.points;
        EXPECT_EQ(picture.size(), QSize(c.pixels, c.pixels)) << c.points;
    }
}

TEST_F(GlassBackdropTest, WithoutGlassThereAreNoPicturesAndTheWidgetShowsTheBase)
{
    ThemeSpec plain = plainTheme();
    plain.dark.base = 0x224466;
    use(plain);
    EXPECT_TRUE(GlassBackdrop::image(true, 800, 600).isNull());
    EXPECT_TRUE(GlassFocusLight::image(true, 800, 600, QRectF(10, 10, 300, 300)).isNull());
    // grab() paints the widget without showing it. SetUp left the scheme dark, so the dark base
    // set above must come out.
    GlassBackdrop widget;
    widget.resize(200, 100);
    EXPECT_EQ(widget.grab().toImage().pixelColor(100, 50), QColor(0x224466));
}

TEST_F(GlassBackdropTest, UnderAPointEitherWayThereAreNoPictures)
{
    EXPECT_TRUE(GlassBackdrop::image(true, 0.5, 600).isNull());
    EXPECT_TRUE(GlassBackdrop::image(true, 600, 0.5).isNull());
    EXPECT_TRUE(GlassFocusLight::image(true, 0.5, 600, QRectF(0, 0, 100, 100)).isNull());
    EXPECT_TRUE(GlassFocusLight::image(true, 600, 0.5, QRectF(0, 0, 100, 100)).isNull());
}

TEST_F(GlassBackdropTest, APaneWithoutWidthHasNoLight)
{
    EXPECT_TRUE(GlassFocusLight::image(true, 800, 600, QRectF(100, 100, 0, 300)).isNull());
    EXPECT_FALSE(GlassFocusLight::image(true, 800, 600, QRectF(100, 100, 1, 300)).isNull());
}

// The pictures are cached for the process: an earlier case may have drawn these.
TEST_F(GlassBackdropTest, TheSameSizeSchemeAndThemeDrawOnce)
{
    if (test::ranInFreshCopy())
        return;
    const int before = GlassBackdrop::renders();
    // 1111 × 733 and 1100 × 720 both round up to 1152 × 768 points and share one cache entry.
    // Equal cacheKey() values show the same image data, not just the same look.
    const QImage first = GlassBackdrop::image(false, 1111, 733);
    EXPECT_EQ(GlassBackdrop::renders(), before + 1);
    // Within the same 64-point step the picture is the same one.
    const QImage second = GlassBackdrop::image(false, 1100, 720);
    EXPECT_EQ(GlassBackdrop::renders(), before + 1);
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    GlassBackdrop::image(true, 1111, 733);
    EXPECT_EQ(GlassBackdrop::renders(), before + 2);

    const int lights = GlassFocusLight::renders();
    // Frames starting at 10.2 and 10.7 cost one drawing between them. The frame at 400 costs
    // another, and so does the one at exactly 10 after it, which makes three.
    GlassFocusLight::image(true, 800, 600, QRectF(10.2, 20, 300, 400));
    GlassFocusLight::image(true, 800, 600, QRectF(10.7, 20, 300, 400));
    EXPECT_EQ(GlassFocusLight::renders(), lights + 1);
    GlassFocusLight::image(true, 800, 600, QRectF(400, 20, 300, 400));
    GlassFocusLight::image(true, 800, 600, QRectF(10, 20, 300, 400));
    EXPECT_EQ(GlassFocusLight::renders(), lights + 3);
}

TEST_F(GlassBackdropTest, TheCacheHoldsAtMostThirteenPictures)
{
    // Fourteen new sizes: at least one emptying falls after the first.
    for (int step = 0; step < 14; ++step)
        GlassBackdrop::image(true, 5000 + 64 * step, 500);
    // The size drawn last must still be held, while the first has gone with an emptying and costs
    // one new drawing.
    const int before = GlassBackdrop::renders();
    GlassBackdrop::image(true, 5000 + 64 * 13, 500);
    EXPECT_EQ(GlassBackdrop::renders(), before);
    GlassBackdrop::image(true, 5000, 500);
    EXPECT_EQ(GlassBackdrop::renders(), before + 1);
}

TEST_F(GlassBackdropTest, TheBaseLiesUnderGlowsThatFadeOut)
{
    const ThemeColor base = GlassGlow::backdropBase(glassTheme, true);
    // The glow is given in shares of the picture: its centre at 0.25 × 64 = 16 and a radius of 16
    // pixels. Pixel (60, 60) is about 62 away from the centre, so exactly the base is expected
    // there.
    const QImage picture = GlassBackdrop::render(64, 64, base, {{0.25, 0.25, 0.25, 0xFF0000, 1.0}});
    // At the glow's centre its colour, beyond its radius the base.
    EXPECT_GT(picture.pixelColor(16, 16).red(), 235);
    EXPECT_EQ(picture.pixelColor(60, 60), QColor(base));
}

TEST_F(GlassBackdropTest, CropsKeepOnlyWhatLiesInside)
{
    // 800 × 640 points: 208 × 160 pixels, 0.26 and 0.25 pixels a point.
    EXPECT_TRUE(GlassBackdrop::crop(true, 800, 640, QRectF(900, 0, 100, 100)).isNull());
    EXPECT_TRUE(GlassBackdrop::crop(true, 800, 640, QRectF(-200, -200, 100, 100)).isNull());
    // The rectangle starts at 600 × 0.26 = 156 and 400 × 0.25 = 100 and reaches past the right and
    // lower edges, so 52 × 60 pixels are left of it.
    const QImage half = GlassBackdrop::crop(true, 800, 640, QRectF(600, 400, 400, 400));
    const QImage full = GlassBackdrop::image(true, 800, 640);
    EXPECT_EQ(half.size(), QSize(208 - 156, 160 - 100));
    EXPECT_EQ(half.pixel(0, 0), full.pixel(156, 100));
}

TEST_F(GlassBackdropTest, StripsAreAtLeastOneRowAndAtMostThePicture)
{
    const QImage full = GlassBackdrop::image(true, 800, 640);
    EXPECT_EQ(GlassBackdrop::titlebarStrip(true, 800, 640, 0).size(), QSize(full.width(), 1));
    // 66 points at a quarter are 16.5 rows, rounded up to 17. A height of zero still gives one
    // row, and 2000 stops at the picture's 160.
    EXPECT_EQ(GlassBackdrop::titlebarStrip(true, 800, 640, 66).height(), 17);
    EXPECT_EQ(GlassBackdrop::titlebarStrip(true, 800, 640, 2000).size(), full.size());
    // The light's strip depends on the shared lit frame and is null without one. At two points a
    // pixel, 800 × 66 points are 400 × 33.
    LitPaneFrame::set(std::nullopt);
    EXPECT_TRUE(GlassFocusLight::titlebarStrip(true, 800, 640, 66).isNull());
    LitPaneFrame::set(QRectF(100, 100, 300, 300));
    EXPECT_EQ(GlassFocusLight::titlebarStrip(true, 800, 640, 66).size(), QSize(400, 33));
    LitPaneFrame::set(std::nullopt);
}

TEST_F(GlassBackdropTest, TheLitFrameIsAnnouncedOnlyWhenItChanges)
{
    LitPaneFrame::set(std::nullopt);
    QSignalSpy changes(&AppNotifier::shared(), &AppNotifier::glassFocusLightChanged);
    LitPaneFrame::set(std::nullopt);
    EXPECT_EQ(changes.count(), 0);
    LitPaneFrame::set(QRectF(0, 66, 400, 500));
    LitPaneFrame::set(QRectF(0, 66, 400, 500));
    EXPECT_EQ(changes.count(), 1);
    LitPaneFrame::set(QRectF(420, 66, 400, 500));
    EXPECT_EQ(changes.count(), 2);
    LitPaneFrame::set(std::nullopt);
    EXPECT_EQ(changes.count(), 3);
    EXPECT_FALSE(LitPaneFrame::current());
}

TEST_F(GlassBackdropTest, TheHaloFadesFromTheLowerCornersToSixPointsBelow)
{
    // The fade alone, over a fully lit picture: bottom edge at 500, r 10.
    QImage lit(400, 400, QImage::Format_ARGB32_Premultiplied);
    lit.fill(Qt::white);
    // The fade runs over 16 points, from 500 - 10 = 490 to 500 + 6 = 506. Row 249 has its middle
    // at 499, nine points in, so about 255 × 7/16 = 112 is left.
    GlassFocusLight::fadeBelowPane(lit, QRectF(100, 100, 300, 400), 10);
    // Rows are two points high; row 244 ends at 490, row 253 starts at 506.
    EXPECT_EQ(qAlpha(lit.pixel(10, 200)), 255);
    EXPECT_EQ(qAlpha(lit.pixel(10, 244)), 255);
    EXPECT_NEAR(qAlpha(lit.pixel(10, 249)), 255 * (1 - (499 - 490) / 16.0), 8);
    EXPECT_EQ(qAlpha(lit.pixel(10, 253)), 0);
    EXPECT_EQ(qAlpha(lit.pixel(10, 300)), 0);

    // The real halo: lit beside the pane above the fade, gone below it,
    // never over the pane.
    const QImage halo = GlassFocusLight::image(true, 800, 800, QRectF(100, 100, 300, 400));
    // Column 40 is at 80 points, left of the pane's edge at 100. Pixel (125, 150) is point (250,
    // 300), inside the pane, and (125, 40) is 20 points above its top.
    EXPECT_GT(qAlpha(halo.pixel(40, 200)), 20);
    EXPECT_GT(qAlpha(halo.pixel(40, 244)), qAlpha(halo.pixel(40, 250)));
    EXPECT_EQ(qAlpha(halo.pixel(40, 253)), 0);
    EXPECT_EQ(qAlpha(halo.pixel(125, 150)), 0);
    EXPECT_GT(qAlpha(halo.pixel(125, 40)), 20);
}

TEST_F(GlassBackdropTest, ADimAccentIsLitTowardWhiteOnlyInTheDark)
{
    ThemeSpec dim = glassTheme;
    dim.accent = 0x202020;
    use(dim);
    EXPECT_EQ(GlassFocusLight::lightColor(true), QColor(110, 110, 110));
    EXPECT_EQ(GlassFocusLight::lightColor(false), QColor(0x20, 0x20, 0x20));
    const QImage halo = GlassFocusLight::image(true, 800, 800, QRectF(100, 100, 300, 400));
    const QColor seen = halo.pixelColor(40, 200);
    EXPECT_NEAR(seen.red(), 110, 2);
    EXPECT_EQ(seen.red(), seen.blue());
}

TEST_F(GlassBackdropTest, LayersAtRestPaintNothingMore)
{
    QWidget window;
    window.resize(800, 600);
    auto* backdrop = new GlassBackdrop(&window);
    auto* light = new GlassFocusLight(&window);
    backdrop->setGeometry(window.rect());
    light->setGeometry(window.rect());
    light->setFrame(QRectF(20, 66, 380, 500));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, int(test::kEventWait.count())));
    settle();
    const int backdropPaints = backdrop->paints();
    const int lightPaints = light->paints();
    EXPECT_GT(backdropPaints, 0);
    // An animation or timer that kept repainting would raise the counts within these 400 ms.
    test::runEventLoop(std::chrono::milliseconds(400));
    EXPECT_EQ(backdrop->paints(), backdropPaints);
    EXPECT_EQ(light->paints(), lightPaints);
    // The same frame again asks for nothing; another one for one paint.
    light->setFrame(QRectF(20, 66, 380, 500));
    settle();
    EXPECT_EQ(light->paints(), lightPaints);
    light->setFrame(QRectF(420, 66, 380, 500));
    settle();
    EXPECT_GT(light->paints(), lightPaints);
    // Behind the pane the picture, stretched.
    EXPECT_NE(window.grab().toImage().pixelColor(600, 300), QColor(Qt::black));
}

} // namespace
} // namespace tarnwick
