/*
 * Tests the cache behind Glyphs::image: what tells two pictures apart, and which ones are let go
 * when it is full. A cached pixmap is recognised by its cacheKey, so an equal key means a hit and
 * a different one a new drawing. The theme and the dark setting are shared by the process and
 * enter the image key, so each case starts from the same pair.
 */
#include "GlyphFixture.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/glyphs/GlyphImageCache.h"

namespace tarnwick {
namespace {

using test::GlyphTest;

class GlyphImageCacheTest : public GlyphTest {
protected:
    // Light graphite is what the closing `#l#c` of the plain keys below stands on; a case that
    // wants another look switches after this.
    void SetUp() override
    {
        Theme::setDark(false);
        useBuiltIn(QStringLiteral("graphite"));
    }

    // The pictures' identities: a copy of a cached pixmap shares its data.
    static qint64 picture(const QString& symbol, double size = 16) { return Glyphs::image(symbol, size).cacheKey(); }
};

TEST_F(GlyphImageCacheTest, AnImageIsTheGlyphAtTwiceItsPointsAndComesBackFromTheCache)
{
    useBuiltIn(QStringLiteral("bauhaus"));
    const QPixmap folder = Glyphs::image(QStringLiteral("folder"), 16);
    EXPECT_EQ(folder.size(), QSize(32, 32));
    EXPECT_EQ(folder.devicePixelRatio(), 2.0);
    EXPECT_EQ(folder.deviceIndependentSize(), QSizeF(16, 16));
    // The glyph's own drawing, in the text colour: its tab and blue body.
    const QImage image = folder.toImage();
    EXPECT_TRUE(test::near(image, 16, 20, 0x2563EB, 0)) << test::hex(image, 16, 20);
    EXPECT_TRUE(test::near(image, 6, 8, Theme::text().resolve(false).rgb(), 0)) << test::hex(image, 6, 8);

    EXPECT_EQ(Glyphs::image(QStringLiteral("folder"), 16).cacheKey(), folder.cacheKey());
    EXPECT_NE(picture(QStringLiteral("folder"), 18), folder.cacheKey());
    EXPECT_NE(Glyphs::image(QStringLiteral("folder"), 16, QColor(Qt::red)).cacheKey(), folder.cacheKey());
}

// The key joins its parts with `#`: symbol and size to one decimal, ink, toolbar ink, `d` or `l`,
// then the style. A dash marks an ink not given. The given ink brings its own `#`, hence the
// double one, while the toolbar ink is written in decimal: 0xFFFFFF is 16777215.
TEST_F(GlyphImageCacheTest, TheKeyNamesSymbolSizeInkToolbarInkAndLook)
{
    EXPECT_EQ(Glyphs::imageKey(QStringLiteral("folder"), 16, std::nullopt), QStringLiteral("folder@16.0#-#-#l#c"));
    EXPECT_EQ(Glyphs::imageKey(QStringLiteral("folder"), 16.5, QColor(0x12, 0x34, 0x56)),
              QStringLiteral("folder@16.5##ff123456#-#l#c"));

    ThemeSpec inked = ThemeStore::shared().builtIns().at(1);
    ASSERT_EQ(inked.id, QStringLiteral("bauhaus"));
    inked.glass = true;
    inked.dark.toolbarInk = 0xFFFFFF;
    inked.light.toolbarInk.reset();
    use(inked);
    Theme::setDark(true);
    EXPECT_EQ(Glyphs::imageKey(QStringLiteral("trash"), 13, std::nullopt), QStringLiteral("trash@13.0#-#16777215#d#b#forest"));
    Theme::setDark(false);
    EXPECT_EQ(Glyphs::imageKey(QStringLiteral("trash"), 13, std::nullopt), QStringLiteral("trash@13.0#-#-#l#b#forest"));
}

TEST_F(GlyphImageCacheTest, AnotherAppearanceGivesANewImageAndKeepsTheFirst)
{
    const qint64 light = picture(QStringLiteral("trash"));
    Theme::setDark(true);
    const qint64 dark = picture(QStringLiteral("trash"));
    EXPECT_NE(dark, light);
    EXPECT_EQ(picture(QStringLiteral("trash")), dark);
    Theme::setDark(false);
    // The first picture is still there, so a change of appearance adds entries and does not empty
    // the cache.
    EXPECT_EQ(picture(QStringLiteral("trash")), light);
    useBuiltIn(QStringLiteral("bauhaus"));
    EXPECT_NE(picture(QStringLiteral("trash")), light) << "another style";
}

TEST_F(GlyphImageCacheTest, TheCacheKeepsTheFiveHundredTwelveImagesUsedLast)
{
    // Sizes make the keys: 10, 10.5, 11 ... points.
    const auto size = [](int i) { return 10 + i * 0.5; };
    std::vector<qint64> first;
    for (int i = 0; i < Glyphs::kImageCacheLimit; ++i)
        first.push_back(picture(QStringLiteral("folder"), size(i)));
    // Asking for the first again makes it the most recent one.
    EXPECT_EQ(picture(QStringLiteral("folder"), size(0)), first[0]);

    // The 513th key lets the least recently used go: the second.
    picture(QStringLiteral("folder"), size(Glyphs::kImageCacheLimit));
    // The order of these checks matters, as each request changes the cache. From oldest to newest
    // it now holds 2 to 511, 0, 512. The hits on 0 and 2 move those to the end and leave 3 as the
    // oldest, so redrawing 1 pushes out 3.
    EXPECT_EQ(picture(QStringLiteral("folder"), size(0)), first[0]);
    EXPECT_EQ(picture(QStringLiteral("folder"), size(2)), first[2]);
    EXPECT_NE(picture(QStringLiteral("folder"), size(1)), first[1]) << "drawn anew";
    // That one took the place of the least recent left, the fourth.
    EXPECT_NE(picture(QStringLiteral("folder"), size(3)), first[3]);
    EXPECT_EQ(picture(QStringLiteral("folder"), size(Glyphs::kImageCacheLimit - 1)), first.back());
}

TEST_F(GlyphImageCacheTest, AnImageIsItsSizeAlsoWhenNothingIsDrawn)
{
    const QPixmap nothing = Glyphs::image(QStringLiteral("no.such.symbol"), 16);
    EXPECT_EQ(nothing.deviceIndependentSize(), QSizeF(16, 16));
    const QImage image = nothing.toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0);
    // Twice 12.25 is 24.5, but pixels are whole: 24 or 25 of them at a ratio of 2 would measure 12
    // or 12.5 points. The ratio has to follow the pixel count for the size to come out exactly.
    EXPECT_EQ(Glyphs::image(QStringLiteral("folder"), 12.25).deviceIndependentSize(), QSizeF(12.25, 12.25));
}

} // namespace
} // namespace tarnwick
