/*
 * Checks the mono style, whose icons are outlines in the theme's text colour on a transparent
 * ground. SetUp installs a mono theme with its own text colour for each appearance, and the tests
 * look for that colour where a stroke should run and for empty pixels where it should not. Most
 * draw directly through MonoFileIcon::draw, while one goes through IconCache::themedArtwork to
 * show that a finished icon still follows later changes of appearance.
 */
#include "ArtworkImages.h"
#include "core/artwork/IconCache.h"
#include "core/artwork/MonoFileIcon.h"
#include "core/theme/ThemeFixture.h"
#include "platform/fonts/FontCatalog.h"

#include <QSet>

namespace tarnwick {
namespace {

using test::drawn;
using test::hex;
using test::near;

// The two colours differ clearly in each channel, so a match shows that the stroke took the text
// colour of the right appearance and not a fixed black or white.
constexpr QRgb darkText = 0xE0C0A0;
constexpr QRgb lightText = 0x203040;

class MonoFileIconTest : public test::CurrentThemeTest {
protected:
    void SetUp() override
    {
        ThemeSpec theme = plainTheme();
        theme.style = ThemeStyle::mono;
        theme.dark.text = darkText;
        theme.light.text = lightText;
        use(theme);
        Theme::setDark(false);
    }

    static QImage icon(FileKind kind, int side)
    {
        return drawn(side, side, [&](QPainter& painter, QRectF rect) { MonoFileIcon::draw(painter, kind, rect); });
    }
};

TEST_F(MonoFileIconTest, StrokeWidthIsAFourteenthStepDividedByOnePointTwo)
{
    struct Case {
        double side;
        double width;
    };
    // The side divided by 14 is cut down to a whole step before the division by 1.2: 27 gives step
    // 1, 28 gives 2, and 128 gives 9, so 7.5. At step 1 the result would be 0.83, but the width
    // does not go below 1.
    for (const Case c : {Case{20, 1}, Case{27, 1}, Case{28, 2 / 1.2}, Case{32, 2 / 1.2}, Case{64, 4 / 1.2},
                         Case{128, 7.5}, Case{512, 30}})
        EXPECT_DOUBLE_EQ(MonoFileIcon::strokeWidth(c.side), c.width) << c.side;
}

TEST_F(MonoFileIconTest, StrokesTakeTheThemesTextColourWhenTheIconIsPainted)
{
    // Red is passed on purpose: this style must ignore the folder colour. The same icon is painted
    // three times, and the return to dark shows that it does not keep its first colours.
    const std::optional<QIcon> folder = IconCache::themedArtwork(FileKind::folder, QColor(Qt::red), 128);
    ASSERT_TRUE(folder);
    for (const bool dark : {true, false, true}) {
        Theme::setDark(dark);
        const QImage image = folder->pixmap(QSize(100, 100)).toImage();
        EXPECT_TRUE(near(image, 8, 50, dark ? darkText : lightText)) << "dark " << dark << ": " << hex(image, 8, 50);
        EXPECT_EQ(image.pixel(50, 50), 0u) << "an outline, and no folder colour";
    }
}

TEST_F(MonoFileIconTest, ShortNamesStandAloneAndDocumentLabelsSitInThePage)
{
    // The label extents below are measured with the font used in place of the named one, so the
    // test stops if that font is installed.
    ASSERT_FALSE(FontCatalog::face("AvenirNext-Medium", 12)) << "the named font is missing here";
    for (const FileKind alone : {FileKind::psd, FileKind::ai, FileKind::font}) {
        const QImage image = icon(alone, 100);
        // The same spot is a page side for pdf and code below, so an empty pixel here shows that
        // no page was drawn.
        EXPECT_EQ(image.pixel(20, 50), 0u) << alone.rawValue().toStdString() << ": no page";
        const QRect label = test::extentOf(image, lightText, QRect(0, 0, 100, 100));
        ASSERT_FALSE(label.isEmpty()) << alone.rawValue().toStdString();
        EXPECT_NEAR(label.center().x(), 50, 4) << alone.rawValue().toStdString();
        EXPECT_NEAR(label.center().y(), 54, 8) << alone.rawValue().toStdString();
        EXPECT_GT(label.height(), 25) << "half the side";
    }
    for (const FileKind paged : {FileKind::pdf, FileKind::code}) {
        const QImage image = icon(paged, 100);
        EXPECT_TRUE(near(image, 20, 50, lightText)) << paged.rawValue().toStdString() << " page side";
        EXPECT_TRUE(near(image, 62, 18, lightText)) << paged.rawValue().toStdString() << " the fold";
        // The search begins to the right of the page side at 20. The outline has the label's
        // colour and would otherwise be measured with it.
        const QRect label = test::extentOf(image, lightText, QRect(25, 30, 50, 55));
        ASSERT_FALSE(label.isEmpty()) << paged.rawValue().toStdString();
        EXPECT_NEAR(label.center().x(), 50, 4) << paged.rawValue().toStdString();
        EXPECT_LT(label.height(), 22) << "a fifth of the side";
    }
    const QImage text = icon(FileKind::text, 100);
    EXPECT_TRUE(near(text, 50, 60, lightText)) << "a text line";
    EXPECT_EQ(text.pixel(50, 53), 0u) << "between the lines";
}

TEST_F(MonoFileIconTest, ShapesAreInsetByHalfAStroke)
{
    // At 100 the stroke is 35/6 wide: the frame of an image, nominally
    // from x 10, is stroked from 10 to 15.8.
    const QImage image = icon(FileKind::image, 100);
    EXPECT_EQ(image.pixel(9, 50), 0u);
    EXPECT_TRUE(near(image, 12, 50, lightText));
    // The line starts at pixel 18, 78 and reaches about 2.9 to each side, so row 76 is still on
    // it. Had the point been moved inward like the frame, the stroke would not begin here.
    EXPECT_TRUE(near(image, 18, 76, lightText)) << "the peaks begin unchanged at (0.18, 0.78)";
    const QImage model = icon(FileKind::model, 100);
    EXPECT_TRUE(near(model, 50, 70, lightText)) << "the inner edge down the middle";
}

TEST_F(MonoFileIconTest, EveryKindIsSavedForReviewInBothAppearances)
{
    for (const bool dark : {false, true}) {
        Theme::setDark(dark);
        QSet<QByteArray> pictures;
        for (const FileKind::Value value : FileKind::allCases) {
            const QImage image = icon(value, 128);
            pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
            // The mono prefix keeps these pictures apart from the instrument ones, which are saved
            // to the same folder under the same kinds and appearances.
            test::keepForReview(image, QStringLiteral("mono-%1-%2").arg(FileKind(value).rawValue(), dark ? "dark" : "light"));
        }
        EXPECT_EQ(pictures.size(), qsizetype(FileKind::allCases.size())) << "every kind has its own picture";
    }
}

} // namespace
} // namespace tarnwick
