/*
 * Checks the measurements made on a single picture: the name of a colour, the dominant swatches
 * with their shares, and the word for an aspect ratio. The pictures are painted in memory with
 * known areas, so the expected shares follow from counting pixels. Swatches use the same colour
 * names that the first table pins down, and swatches with equal names are added together.
 */
#include "search/visual/VisualAnalysis.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace tarnwick {
// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the namespace
// that holds VisualAsset; inside the unnamed namespace of the tests it would belong to another
// scope.
void PrintTo(const VisualAsset::Swatch& swatch, std::ostream* out)
{
    *out << swatch.name.toStdString() << " " << swatch.hex.toStdString() << " " << swatch.share;
}
} // namespace tarnwick

namespace tarnwick::VisualAnalysis {
namespace {

using Swatch = VisualAsset::Swatch;

QImage solid(int width, int height, QColor colour)
{
    // The format has an alpha channel, which the tests on transparent pixels need.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The left half in one colour, the right half in the other.
QImage halves(QColor left, QColor right, int edge = 64)
{
    QImage image = solid(edge, edge, right);
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // image is returned.
    QPainter(&image).fillRect(0, 0, edge / 2, edge, left);
    return image;
}

TEST(VisualAnalysisTest, ColoursAreNamedByLightnessSaturationAndHue)
{
    // Hue alone does not decide: orange and brown share a hue but have lightness 0.5 and 0.25.
    // Likewise (1, 0.8, 0.8) is fully saturated and stays red, while the duller (0.9, 0.8, 0.8) is
    // pink.
    const struct {
        double red, green, blue;
        const char* name;
    } table[] = {
        {1, 1, 0, "yellow"},     {0, 1, 1, "teal"},        {1, 0, 1, "magenta"},    {1, 0.5, 1, "pink"},
        {1, 0.5, 0, "orange"},   {0.5, 0.25, 0, "brown"},  {1, 0.8, 0.8, "red"},    {0.9, 0.8, 0.8, "pink"},
        {0.1, 0.1, 0.3, "blue"}, {0.05, 0.05, 0.1, "black"}, {1, 1, 1, "white"},    {0, 0, 0, "black"},
        {0.5, 0.5, 0.5, "gray"}, {0.8, 0.8, 0.8, "silver"}, {0.6, 0.6, 0.6, "gray"}, {0.6, 0.2, 1, "purple"},
        {0.2, 0.8, 0.2, "green"}, {1, 0, 0.1, "red"},
    };
    for (const auto& row : table)
        EXPECT_EQ(colorName(row.red, row.green, row.blue), row.name)
            << row.red << " " << row.green << " " << row.blue;
}

TEST(VisualAnalysisTest, OneColourGivesOneWholeSwatch)
{
    const struct {
        QColor colour;
        Swatch swatch;
    } table[] = {
        {QColor(255, 0, 0), {"#FF0000", 1.0, "red"}},
        {QColor(255, 255, 255), {"#FFFFFF", 1.0, "white"}},
        {QColor(0, 0, 0), {"#000000", 1.0, "black"}},
        {QColor(128, 128, 128), {"#808080", 1.0, "gray"}},
        {QColor(200, 200, 200), {"#C8C8C8", 1.0, "silver"}},
    };
    for (const auto& row : table) {
        // Large pictures are squeezed, small ones measured at their size.
        EXPECT_EQ(swatches(solid(640, 480, row.colour), 5), QList<Swatch>{row.swatch}) << row.swatch.hex.toStdString();
        EXPECT_EQ(swatches(solid(7, 3, row.colour), 5), QList<Swatch>{row.swatch}) << row.swatch.hex.toStdString();
    }
}

TEST(VisualAnalysisTest, NearColoursMergeAndEqualNamesAddUp)
{
    // The two reds are near enough to be averaged: (255 + 230) / 2 = 242.5 rounds to F3, and (0 +
    // 20) / 2 = 10 is 0A.
    EXPECT_EQ(swatches(halves(QColor(255, 0, 0), QColor(230, 20, 0)), 5), QList<Swatch>({{"#F30A00", 1.0, "red"}}));
    // These blues are too far apart to be averaged, but their names are equal, so the shares 0.5
    // and 0.5 add up. With a tie either hex may stand for both.
    const QList<Swatch> blues = swatches(halves(QColor(0, 0, 255), QColor(100, 150, 255)), 5);
    ASSERT_EQ(blues.size(), 1);
    EXPECT_EQ(blues[0].name, "blue");
    EXPECT_DOUBLE_EQ(blues[0].share, 1.0);
    EXPECT_TRUE(blues[0].hex == "#0000FF" || blues[0].hex == "#6496FF") << blues[0].hex.toStdString();

    QImage quarters = solid(80, 80, QColor(0, 160, 0));
    QPainter painter(&quarters);
    painter.fillRect(0, 0, 80, 40, QColor(255, 255, 255));
    // Black covers the top of the white area, so the order of the fills matters. Of 80 rows, 16
    // are black (0.2), 24 white (0.3) and 40 green (0.5).
    painter.fillRect(0, 0, 80, 16, QColor(0, 0, 0));
    painter.end();
    EXPECT_EQ(swatches(quarters, 5), QList<Swatch>({{"#00A000", 0.5, "green"}, {"#FFFFFF", 0.3, "white"},
                                                    {"#000000", 0.2, "black"}}));
    // The limit drops the smaller swatches without scaling up the rest: green keeps 0.5.
    EXPECT_EQ(swatches(quarters, 1), QList<Swatch>({{"#00A000", 0.5, "green"}}));
    EXPECT_TRUE(swatches(quarters, 0).isEmpty());
}

TEST(VisualAnalysisTest, TransparentPixelsAndEmptyPicturesAreNotMeasured)
{
    EXPECT_TRUE(swatches(QImage(), 5).isEmpty());
    EXPECT_TRUE(swatches(solid(0, 10, Qt::red), 5).isEmpty());
    // An alpha of 64 is still left out, and 65 in the next check is the first that counts.
    EXPECT_TRUE(swatches(solid(20, 20, QColor(255, 0, 0, 64)), 5).isEmpty());
    EXPECT_EQ(swatches(solid(20, 20, QColor(0, 0, 0, 65)), 5), QList<Swatch>({{"#000000", 1.0, "black"}}));

    // Only the opaque half counts, and counts whole.
    QImage half = solid(20, 20, Qt::transparent);
    QPainter(&half).fillRect(0, 0, 10, 20, QColor(0, 0, 255));
    EXPECT_EQ(swatches(half, 5), QList<Swatch>({{"#0000FF", 1.0, "blue"}}));
}

} // namespace
} // namespace tarnwick::VisualAnalysis

namespace tarnwick::VisualAnalysis {
namespace {

// The exact ratios are tried with a small tolerance before the general words. So 1000 × 1200, at
// 0.833, just misses 4:5 and is a portrait, and wide begins only above 2.5. A side of zero or less
// gives unknown.
TEST(VisualAnalysisTest, AspectWordsFollowTheRatioInTheirOrder)
{
    const struct {
        qint64 width, height;
        const char* word;
    } table[] = {
        {1080, 1350, "4:5"},   {1920, 1080, "16:9"},     {1080, 1920, "9:16"},     {1000, 1000, "square"},
        {1024, 768, "4:3"},    {3000, 1000, "wide"},     {1000, 3000, "tall"},     {1200, 1000, "landscape"},
        {1000, 1200, "portrait"}, {0, 500, "unknown"},   {500, 0, "unknown"},      {-4, 3, "unknown"},
        // Within 0.03 of a ratio, strictly: 1.029 is square, 1.03 is not.
        {1029, 1000, "square"}, {1030, 1000, "landscape"}, {2501, 1000, "wide"},    {2500, 1000, "landscape"},
    };
    for (const auto& row : table)
        EXPECT_EQ(aspectName(row.width, row.height), row.word) << row.width << " × " << row.height;
}

} // namespace
} // namespace tarnwick::VisualAnalysis
