/*
 * Draws the instrument style's file icons at one unit per pixel and samples them where a motif is
 * known to be. Expected colours are built from the tile, ink and orange: a translucent part is
 * worked out with over and compared through near, which leaves room for rounding. The colours
 * follow the current appearance, so Theme::setDark comes before the drawing in every test that
 * looks at pixels. Dial ticks are counted by walking round a circle, labels are measured by the
 * extent of their colour, and the last test also saves every icon as a picture.
 */
#include "ArtworkImages.h"
#include "core/artwork/InstrumentFileIcon.h"
#include "core/theme/ThemeFixture.h"

#include <QSet>
#include <QtMath>

namespace tarnwick {
namespace {

using test::drawn;
using test::hex;
using test::near;
using test::over;

class InstrumentFileIconTest : public test::CurrentThemeTest {
protected:
    static QImage icon(FileKind kind, int side, std::optional<QColor> folderColor = std::nullopt)
    {
        return drawn(side, side, [&](QPainter& painter, QRectF rect) {
            InstrumentFileIcon::draw(painter, kind, folderColor, rect);
        });
    }

    // How many separate ticks a circle of `radius` (a fraction of the side)
    // around the middle crosses.
    static int ticksCrossed(const QImage& image, double radius, QRgb tile)
    {
        // A quarter of a degree per step. On the 400-pixel icons used below, a circle of radius
        // 0.345 is about 867 pixels long, so samples lie some 0.6 pixels apart and a tick cannot
        // be stepped over.
        const int steps = 1440;
        int runs = 0;
        bool previous = false, first = false;
        for (int i = 0; i < steps; ++i) {
            const double angle = 2 * M_PI * i / steps;
            const int x = int(image.width() * (0.5 + radius * std::cos(angle)));
            const int y = int(image.height() * (0.5 + radius * std::sin(angle)));
            // Whatever is not tile colour counts as a tick, transparent pixels included, so the
            // circle must stay inside the tile and cross nothing but ticks.
            const bool onTick = !near(image, x, y, tile, 6);
            if (i == 0)
                first = onTick;
            else if (onTick && !previous)
                ++runs;
            previous = onTick;
        }
        // A tick under the starting point is not counted in the loop. If it spans the start, say
        // steps 1438 to 2, it was counted on entry at 1438 and the last sample is still on it, so
        // nothing is added. If it covers only steps 0 to 5, the last sample is off it and the
        // missing one is added here.
        return runs + (first && !previous ? 1 : 0);
    }
};

TEST_F(InstrumentFileIconTest, TileEdgeInkAndOrangeFollowTheAppearanceAtEachMotif)
{
    struct Look {
        bool dark;
        QRgb tile, edge, ink;
    };
    const QRgb orange = 0xFF4F18;
    for (const Look look : {Look{true, 0x242424, 0x343434, 0xF2F1ED}, Look{false, 0xF4F4F4, 0xB3B3B3, 0x171717}}) {
        Theme::setDark(look.dark);
        // QColor::rgb() has the alpha in its top byte; the mask removes it so that the value
        // compares with a plain 0xRRGGBB.
        EXPECT_EQ(InstrumentFileIcon::tileFill().rgb() & 0xFFFFFF, look.tile);
        EXPECT_EQ(InstrumentFileIcon::tileEdge().rgb() & 0xFFFFFF, look.edge);
        EXPECT_EQ(InstrumentFileIcon::ink().rgb() & 0xFFFFFF, look.ink);
        const std::string appearance = look.dark ? "dark" : "light";

        // At 100 the line is 6 wide: the edge covers 4...10 from the left.
        const QImage file = icon(FileKind::file, 100);
        EXPECT_TRUE(near(file, 15, 50, look.tile)) << appearance << " tile " << hex(file, 15, 50);
        EXPECT_TRUE(near(file, 7, 50, look.edge)) << appearance << " edge " << hex(file, 7, 50);
        // 35 percent ink over the tile. In light, red is 23 * 0.35 + 244 * 0.65 = 166.65, so 167;
        // in dark it is 242 * 0.35 + 36 * 0.65 = 108.1, so 108.
        EXPECT_TRUE(near(file, 50, 50, over(look.ink, 0.35, look.tile))) << appearance << " card " << hex(file, 50, 50);
        // The edge begins at 4, so pixel 1 must have been left fully transparent.
        EXPECT_EQ(file.pixel(1, 50), 0u) << "outside the tile";

        const QImage image = icon(FileKind::image, 100);
        EXPECT_TRUE(near(image, 50, 31, orange)) << appearance << " ring";
        EXPECT_TRUE(near(image, 50, 50, orange)) << appearance << " dot";
        // This point is 25 left of and 24 below the middle, 34.7 away, and so on the circle of
        // 0.345 where the ticks are counted later. The tolerance is 6 because a narrow slanted
        // tick is blended at its sides. The next point is about as far out but straight down,
        // where no tick may be.
        EXPECT_TRUE(near(image, 25, 74, over(look.ink, 0.4, look.tile), 6)) << appearance << " first tick " << hex(image, 25, 74);
        EXPECT_TRUE(near(image, 50, 85, look.tile)) << appearance << " the fan is open at the bottom";

        const QImage audio = icon(FileKind::audio, 100);
        EXPECT_TRUE(near(audio, 40, 62, orange)) << appearance << " knob";
        EXPECT_TRUE(near(audio, 50, 40, look.ink)) << appearance << " pointer " << hex(audio, 50, 40);

        const QImage video = icon(FileKind::video, 100);
        EXPECT_TRUE(near(video, 24, 50, over(look.ink, 0.25, look.tile))) << appearance << " screen";
        EXPECT_TRUE(near(video, 50, 50, orange)) << appearance << " play";

        const QImage text = icon(FileKind::text, 100);
        EXPECT_TRUE(near(text, 40, 31, orange)) << appearance << " first bar";
        EXPECT_TRUE(near(text, 40, 44, over(look.ink, 0.55, look.tile))) << appearance << " second bar";
        EXPECT_TRUE(near(text, 65, 70, look.tile)) << appearance << " the last bar is short";

        const QImage table = icon(FileKind::table, 100);
        EXPECT_TRUE(near(table, 29, 34, orange)) << appearance;
        EXPECT_TRUE(near(table, 48, 34, over(look.ink, 0.45, look.tile))) << appearance;

        const QImage exr = icon(FileKind::exr, 100);
        // Opposite corners of the pattern match: upper left and lower right are orange, upper
        // right is translucent ink.
        EXPECT_TRUE(near(exr, 34, 37, orange)) << appearance;
        EXPECT_TRUE(near(exr, 66, 37, over(look.ink, 0.45, look.tile))) << appearance;
        EXPECT_TRUE(near(exr, 66, 63, orange)) << appearance;

        const QImage app = icon(FileKind::app, 100);
        EXPECT_TRUE(near(app, 50, 50, orange)) << appearance;
        EXPECT_TRUE(near(app, 50, 27, over(look.ink, 0.22, look.tile))) << appearance << " the outer ring";

        const QImage model = icon(FileKind::model, 100);
        EXPECT_TRUE(near(model, 74, 50, orange)) << appearance << " hexagon side";
        EXPECT_TRUE(near(model, 60, 50, look.tile)) << appearance << " open between the spokes";
    }
}

TEST_F(InstrumentFileIconTest, LineWidthIsAnEighteenthRoundedHalfUp)
{
    struct Case {
        double side;
        double width;
    };
    // 26 / 18 is 1.44 and gives 1, 27 / 18 is exactly 1.5 and gives 2, 512 / 18 is 28.4 and gives
    // 28. The 100-pixel icons above get 6 from 5.56.
    for (const Case c : {Case{20, 1}, Case{26, 1}, Case{27, 2}, Case{32, 2}, Case{128, 7}, Case{512, 28}})
        EXPECT_EQ(InstrumentFileIcon::lineWidth(c.side), c.width) << c.side;
}

TEST_F(InstrumentFileIconTest, DialFansAreTwelveAndElevenTicksMirroredAboutTheVerticalAxis)
{
    Theme::setDark(true);
    const QImage image = icon(FileKind::image, 400);
    const QImage audio = icon(FileKind::audio, 400);
    EXPECT_EQ(ticksCrossed(image, 0.345, 0x242424), 12);
    EXPECT_EQ(ticksCrossed(audio, 0.365, 0x242424), 11);
    // Each pixel in the left half is compared with its partner at width - 1 - x. Pixels that are
    // not opaque on the left are skipped, which leaves out the surroundings and the tile's soft
    // outline. Fewer than 40 of the 80,000 pairs may differ by more than 24 in a channel.
    for (const QImage& picture : {image, audio}) {
        int differing = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width() / 2; ++x)
                if (!near(picture, picture.width() - 1 - x, y, picture.pixel(x, y) & 0xFFFFFF, 24)
                    && qAlpha(picture.pixel(x, y)) == 255)
                    ++differing;
        EXPECT_LT(differing, 40) << "mirrored about the vertical axis, up to antialiasing";
    }
}

TEST_F(InstrumentFileIconTest, AFolderIsOrangeWithTwoDarkBarsOrTakesItsColour)
{
    for (const bool dark : {true, false}) {
        Theme::setDark(dark);
        const QImage plain = icon(FileKind::folder, 100);
        EXPECT_TRUE(near(plain, 50, 50, 0xFF4F18)) << "dark " << dark;
        // Pixel 7 lies in the strip from 4 to 10 that shows the edge colour on other kinds; on a
        // folder it must have the body's colour.
        EXPECT_TRUE(near(plain, 7, 50, 0xFF4F18)) << "the refill covers the edge";
        // Red is 18 * 0.8 + 255 * 0.2 = 65.4, so 65; green comes to 30 and blue to 19. With a
        // folder colour given, the same dark bars are mixed over that colour instead.
        EXPECT_TRUE(near(plain, 30, 21, over(0x121212, 0.8, 0xFF4F18))) << "upper bar " << hex(plain, 30, 21);
        EXPECT_TRUE(near(plain, 50, 81, over(0x121212, 0.35, 0xFF4F18))) << "lower bar " << hex(plain, 50, 81);
        const QImage coloured = icon(FileKind::folder, 100, QColor(0x20, 0x60, 0xA0));
        EXPECT_TRUE(near(coloured, 7, 50, 0x2060A0));
        EXPECT_TRUE(near(coloured, 80, 50, 0x2060A0));
        EXPECT_TRUE(near(coloured, 30, 21, over(0x121212, 0.8, 0x2060A0)));
    }
}

TEST_F(InstrumentFileIconTest, LabelsDrawInTheMediumSystemFontCentredBelowTheMiddle)
{
    Theme::setDark(false);
    for (const FileKind kind : {FileKind::psd, FileKind::ai, FileKind::pdf, FileKind::code, FileKind::font}) {
        const QImage image = icon(kind, 200);
        // The edge at 200 is 11 wide and ends at 19, so the search starts just inside it. Only
        // pure orange counts, which leaves out the blended rims of the letters; the tolerances
        // below absorb that and the differing letter shapes.
        const QRect label = test::extentOf(image, 0xFF4F18, QRect(20, 20, 160, 160));
        ASSERT_FALSE(label.isEmpty()) << kind.rawValue().toStdString();
        EXPECT_NEAR(label.center().x(), 100, 6) << kind.rawValue().toStdString();
        EXPECT_NEAR(label.center().y(), 108, 14) << kind.rawValue().toStdString();
    }
}

TEST_F(InstrumentFileIconTest, EveryKindIsSavedForReviewInBothAppearances)
{
    for (const bool dark : {false, true}) {
        Theme::setDark(dark);
        QSet<QByteArray> pictures;
        for (const FileKind::Value value : FileKind::allCases) {
            const QImage image = icon(value, 128);
            pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
            // The appearance is part of the name, or the second round would overwrite the pictures
            // of the first. The result of saving is not checked, so only the comparison of the
            // pictures can fail this test.
            test::keepForReview(image, QStringLiteral("instrument-%1-%2").arg(FileKind(value).rawValue(), dark ? "dark" : "light"));
        }
        EXPECT_EQ(pictures.size(), qsizetype(FileKind::allCases.size())) << "every kind has its own picture";
    }
}

} // namespace
} // namespace tarnwick
