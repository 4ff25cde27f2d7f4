/*
 * Checks the bell and camera drawings of MeetingGlyphs, which are painted straight from their
 * table at five pixels a point and need no particular theme here. Tests give positions in points;
 * pixel() and inked() turn them into pixels with the same factor of five that draw() paints with,
 * so the three must change together. Probes sit within a few tenths of a point of the edges, so
 * small shifts in an outline show.
 */
#include "GlyphFixture.h"
#include "ui/glyphs/MeetingGlyphs.h"

namespace tarnwick {
namespace {

using test::GlyphTest;

class MeetingGlyphsTest : public GlyphTest {
protected:
    static constexpr QRgb kInk = 0x1E6B3A;

    // The glyph in a rectangle of `points`, at 5 pixels a point.
    static QImage draw(const char* name, QSizeF points = QSizeF(20, 20))
    {
        // The primaries are far from the ink, so a glyph that took one of them would fail the ink
        // probes.
        const Glyphs::Palette palette{QColor(kInk), Qt::red, Qt::yellow, Qt::blue, false};
        QImage image((points * 5).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(5, 5);
        MeetingGlyphs::table().value(QLatin1String(name))(painter, QRectF(QPointF(0, 0), points), palette);
        return image;
    }

    // The pixel that holds the point (x, y), in points.
    static QRgb pixel(const QImage& image, double x, double y) { return image.pixel(int(x * 5), int(y * 5)); }
    // Allows a difference of 1, as blending may round a colour.
    static bool inked(const QImage& image, double x, double y)
    {
        return test::near(image, int(x * 5), int(y * 5), kInk, 1);
    }
};

TEST_F(MeetingGlyphsTest, TheTableHoldsTheThreeMeetingGlyphs)
{
    const QStringList names = MeetingGlyphs::table().keys();
    // Compared as sets, so the order of keys doesn't matter, but an extra or missing glyph fails.
    EXPECT_EQ(QSet<QString>(names.cbegin(), names.cend()), (QSet<QString>{"bell", "bell.fill", "video.fill"}));
}

TEST_F(MeetingGlyphsTest, TheBellSitsAtItsPointsInATwentyPointSquare)
{
    const QImage bell = draw("bell.fill");
    // Top at (10, 1.6).
    EXPECT_TRUE(inked(bell, 10, 1.8));
    // This pixel covers 1.2 to 1.4 down, just above the top at 1.6; the inked one before it starts
    // at 1.8.
    EXPECT_TRUE(isClear(pixel(bell, 10, 1.2)));
    // The rim from (2, 15.2) to (18, 15.2).
    EXPECT_TRUE(inked(bell, 2.8, 15.0));
    EXPECT_TRUE(inked(bell, 17.0, 15.0));
    EXPECT_TRUE(isClear(pixel(bell, 1.6, 15.0)));
    // In the gap between the rim at 15.2 and the clapper at 16, which keeps the two parts
    // separate.
    EXPECT_TRUE(isClear(pixel(bell, 10, 15.6)));
    // The clapper spans x 7.6 to 12.4 and y 16 to 18.8.
    EXPECT_TRUE(inked(bell, 10, 17.4));
    EXPECT_TRUE(inked(bell, 8.0, 17.4));
    EXPECT_TRUE(isClear(pixel(bell, 7.2, 17.4)));
    EXPECT_TRUE(isClear(pixel(bell, 12.6, 17.4)));
    EXPECT_TRUE(isClear(pixel(bell, 10, 19.2)));
}

TEST_F(MeetingGlyphsTest, TheOutlinedBellIsStrokedOnePointEightWide)
{
    // The left side runs at x = 4.4 points: a stroke of 1.8 covers 3.5 to
    // 5.3, pixels 17.5 to 26.5 at five a point.
    const QImage bell = draw("bell");
    // Ten points down, where the bell's side is measured.
    const int row = 50;
    EXPECT_TRUE(isClear(bell.pixel(16, row)));
    // Pixel 17 is covered from 17.5 on, about half, so its alpha is near 128; the wide bounds
    // leave room for the rasteriser. Pixel 26 is its mirror on the inner edge.
    EXPECT_GT(qAlpha(bell.pixel(17, row)), 64);
    EXPECT_LT(qAlpha(bell.pixel(17, row)), 192);
    for (int x = 18; x <= 25; ++x)
        EXPECT_TRUE(test::near(bell, x, row, kInk, 1)) << x << ": " << test::hex(bell, x, row);
    EXPECT_GT(qAlpha(bell.pixel(26, row)), 64);
    EXPECT_LT(qAlpha(bell.pixel(26, row)), 192);
    EXPECT_TRUE(isClear(bell.pixel(27, row)));
    EXPECT_TRUE(isClear(bell.pixel(50, row))) << "only the outline";
}

TEST_F(MeetingGlyphsTest, AWideRectangleStretchesTheGlyph)
{
    const QImage bell = draw("bell.fill", QSizeF(40, 20));
    EXPECT_TRUE(inked(bell, 20, 1.8)) << "the top in the middle of the width";
    // The probes are those of the square with x doubled and y unchanged: 2.8 becomes 5.6, 1.6
    // becomes 3.2 and 17 becomes 34.
    EXPECT_TRUE(inked(bell, 5.6, 15.0)) << "the rim starts at a tenth of the width";
    EXPECT_TRUE(isClear(pixel(bell, 3.2, 15.0)));
    EXPECT_TRUE(inked(bell, 34.0, 15.0));
}

TEST_F(MeetingGlyphsTest, TheCameraLensLiesRightOfTheBody)
{
    const QImage camera = draw("video.fill");
    EXPECT_TRUE(inked(camera, 6, 10)) << "the body";
    EXPECT_TRUE(inked(camera, 13, 6)) << "the body's upper right, inside its corner";
    // The pixel covers 13.6 to 13.8, wholly within the gap of 0.6 points.
    EXPECT_TRUE(isClear(pixel(camera, 13.6, 10))) << "between the body (to 13.4) and the lens (from 14)";
    EXPECT_TRUE(inked(camera, 18.6, 10)) << "the lens";
    EXPECT_TRUE(isClear(pixel(camera, 19.2, 10))) << "the lens ends at 19";
    EXPECT_TRUE(isClear(pixel(camera, 10, 4.6))) << "the body starts at 5";
}

} // namespace
} // namespace tarnwick
