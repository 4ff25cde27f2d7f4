#include "media/storyboard/ContactSheet.h"
#include "media/storyboard/PictureArea.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace tarnwick::Storyboard {
namespace {

// A still of `size` with black bands `band` pixels high above and below a
// picture of grey and white stripes.
QImage still(QSize size, int band)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    for (int x = 0; x < size.width(); x += 40)
        painter.fillRect(x, band, 20, size.height() - 2 * band, x % 80 ? Qt::white : Qt::gray);
    painter.fillRect(0, band, 4, size.height() - 2 * band, Qt::white);
    painter.fillRect(size.width() - 4, band, 4, size.height() - 2 * band, Qt::white);
    return image;
}

QList<SheetStill> stills(int count, QSize size, int band)
{
    QList<SheetStill> made;
    for (int i = 0; i < count; ++i)
        made.append(sheetStill(2.0 * i, still(size, band)));
    return made;
}

TEST(ContactSheetTest, ALetterboxIsFoundAndBandsUnderThreePercentAreLeft)
{
    // 2.39:1 inside 16:9: bands of 138 px above and below 1080.
    const std::optional<Picture> film = picture({still({1920, 1080}, 138), still({1920, 1080}, 138)});
    ASSERT_TRUE(film);
    EXPECT_NEAR(film->common.y(), 138, 8);
    EXPECT_NEAR(film->common.height(), 804, 16);
    EXPECT_EQ(film->common.width(), 1920);
    EXPECT_EQ(film->frames.size(), 2);
    EXPECT_EQ(film->frames[0], film->common);

    EXPECT_FALSE(picture({still({1920, 1080}, 16)}));           // 3 % of 1080 is 32
    EXPECT_FALSE(picture({still({1920, 1080}, 400)}));          // under a third left
    EXPECT_FALSE(picture({still({1920, 1080}, 138), still({1280, 720}, 92)}));  // two sizes
    QImage dark(640, 360, QImage::Format_RGB32);
    dark.fill(Qt::black);
    EXPECT_FALSE(picture({dark}));
    EXPECT_FALSE(picture(QList<QImage>{}));
}

TEST(ContactSheetTest, TheGridAndTheTileWidthFollowTheNumberOfStills)
{
    struct Case {
        int count, columns, tile, rows;
    };
    for (const Case c : {Case{1, 1, 480, 1}, Case{4, 4, 480, 1}, Case{6, 3, 480, 2}, Case{9, 3, 480, 3},
                         Case{16, 4, 480, 4}, Case{30, 5, 480, 6}, Case{31, 6, 400, 6}, Case{61, 8, 300, 8}}) {
        const SheetLayout layout = sheetLayout(c.count, 999, true);
        EXPECT_EQ(layout.columns, c.columns) << c.count;
        EXPECT_EQ(layout.tileWidth, c.tile) << c.count;
        EXPECT_EQ(layout.rows, c.rows) << c.count;
    }
    EXPECT_EQ(sheetLayout(6, 200, false).tileWidth, 200);
}

TEST(ContactSheetTest, SixStillsMakeThreeColumnsOfTwoRowsWithTheirLabelBand)
{
    const QList<SheetStill> six = stills(6, {1920, 1080}, 0);
    const QImage bare = sheet(six, "clip.mov · 6 shots", {}, 480, true);
    // 24 + 3 × 504 wide; rows of 270 + 30, the title band and margins.
    EXPECT_EQ(bare.size(), QSize(1536, 2 * 300 + 64 + 3 * 24));
    EXPECT_EQ(bare.pixel(5, 5), qRgb(18, 18, 20));  // 0.07, 0.07, 0.08
    const QImage captioned = sheet(six, "clip.mov · 6 shots", {"a", "", "c", "d", "e", "f"}, 480, true);
    EXPECT_EQ(captioned.height(), 2 * (270 + 64) + 64 + 3 * 24);
    EXPECT_TRUE(sheet({}, "nothing", {}, 480, true).isNull());
}

TEST(ContactSheetTest, LetterboxedStillsAreCutToTheirBandAndTheTilesTakeItsShape)
{
    const QImage film = sheet(stills(2, {1920, 1080}, 138), "film", {}, 480, true);
    // Two tiles across; the tile height is the band's 804 / 1920 of 480.
    EXPECT_EQ(film.width(), 24 + 2 * 504);
    EXPECT_NEAR(film.height(), 201 + 30 + 64 + 2 * 24, 4);
    // The top of the tile is picture, not a black band.
    EXPECT_GT(qGray(film.pixel(24 + 2, 88 + 2)), 100);

    const QImage uncut = sheet(stills(2, {1920, 1080}, 10), "video", {}, 480, true);
    EXPECT_EQ(uncut.height(), 270 + 30 + 64 + 2 * 24);
}

TEST(ContactSheetTest, TheSheetKeepsOnlySmallCopiesOfTheStills)
{
    const SheetStill kept = sheetStill(1.5, still({1920, 1080}, 0));
    EXPECT_EQ(kept.size, QSize(1920, 1080));
    EXPECT_EQ(kept.picture.width(), 960);
    EXPECT_EQ(kept.grey.size(), QSize(256, 144));
    EXPECT_EQ(kept.grey.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(sheetStill(0, still({640, 360}, 0)).picture.width(), 640);
}

TEST(ContactSheetTest, SeeThroughPartsLieOnWhiteBehindDarkContentAndOnBlackBehindLight)
{
    // Black bands above and below; between them the left half and the
    // right edge are opaque grey, the rest of the right half fully clear.
    const auto clear = [](int grey) {
        QImage image(640, 360, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(320, 48, 316, 264, Qt::transparent);
        painter.fillRect(0, 48, 320, 264, QColor(grey, grey, grey));
        painter.fillRect(636, 48, 4, 264, QColor(grey, grey, grey));
        return image;
    };
    // What shows is judged with the black bands: white content stays above
    // half light, dark grey below.
    for (const auto& [grey, behind] : {std::pair{60, 255}, std::pair{255, 0}}) {
        const QImage drawn = sheet({sheetStill(1, clear(grey)), sheetStill(2, clear(grey))}, "logo", {}, 480, true);
        // The tiles are cut to the 264-pixel band (found on a 144-row grey
        // copy, so to a row): about 198 of 480 high.
        ASSERT_NEAR(drawn.height(), 198 + 30 + 64 + 2 * 24, 1) << grey;
        EXPECT_NEAR(qGray(drawn.pixel(24 + 360, 88 + 99)), behind, 8) << grey;
        EXPECT_NEAR(qGray(drawn.pixel(24 + 100, 88 + 99)), grey, 8) << grey;
    }
}

} // namespace
} // namespace tarnwick::Storyboard
