/*
 * Paints the bauhaus glyph of a file kind into a transparent image and reads single pixels back,
 * to pin down shapes, border width and colours. SetUp puts a bauhaus theme in force, and the glyph
 * helper draws with whatever theme and appearance are current at that moment. A test therefore has
 * to call use or Theme::setDark before it asks for a picture. Sample points lie well inside a
 * shape, because opaqueAt gives the exact colour and an antialiased edge would match neither side.
 */
#include "ArtworkImages.h"
#include "core/artwork/FileKindGlyphs.h"
#include "core/theme/ThemeFixture.h"

#include <QSet>

namespace tarnwick {
namespace {

using test::drawn;
using test::opaqueAt;

class FileKindGlyphsTest : public test::CurrentThemeTest {
protected:
    // Only the theme is set here; tests whose colours depend on light or dark choose the
    // appearance themselves.
    void SetUp() override
    {
        ThemeSpec theme = plainTheme();
        theme.style = ThemeStyle::bauhaus;
        use(theme);
    }

    // A side of 0 means one unit per pixel. A smaller side magnifies the glyph: 64 pixels for 16
    // units gives 4 pixels a unit, which makes fractions of a unit visible.
    static QImage glyph(FileKind kind, int pixels, double side = 0, std::optional<QColor> tint = std::nullopt)
    {
        return drawn(pixels, side > 0 ? side : pixels, [&](QPainter& painter, QRectF rect) {
            EXPECT_TRUE(FileKindGlyphs::draw(painter, kind, tint, rect));
        });
    }
};

TEST_F(FileKindGlyphsTest, EveryKindDrawsItsOwnPictureInBothAppearances)
{
    for (const bool dark : {false, true}) {
        Theme::setDark(dark);
        // Begun anew for each appearance, so kinds are compared only with others drawn in the same
        // one.
        QSet<QByteArray> pictures;
        for (const FileKind::Value kind : FileKind::allCases) {
            const QImage image = glyph(kind, 48);
            // The byte array holds its own copy, as the image it is read from is gone after this
            // round.
            const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
            EXPECT_NE(image, QImage(48, 48, QImage::Format_ARGB32_Premultiplied)) << FileKind(kind).rawValue().toStdString();
            pictures.insert(bytes);
        }
        // A set keeps equal pictures once, so two identical glyphs would make it smaller than the
        // number of kinds.
        EXPECT_EQ(pictures.size(), qsizetype(FileKind::allCases.size())) << "no two kinds look alike, dark " << dark;
    }
}

TEST_F(FileKindGlyphsTest, TheBorderIsASixteenthOfTheSideRounded)
{
    struct Case {
        double side;
        double width;
    };
    // Halves go up: 24 / 16 is 1.5 and gives 2, 40 / 16 is 2.5 and gives 3, while 100 / 16 is 6.25
    // and gives 6.
    for (const Case c : {Case{8, 1}, Case{16, 1}, Case{24, 2}, Case{40, 3}, Case{100, 6}})
        EXPECT_EQ(FileKindGlyphs::lineWidth(c.side), c.width) << c.side;

    Theme::setDark(false);
    // At 16 units the tile's border square is (1.78, 1.78, 12.44): its
    // stroke covers 1.28 to 2.28, drawn here at 4 pixels a unit.
    const QImage small = glyph(FileKind::image, 64, 16);
    // Row 19, or 4.75 units down, which is clear of the border's upper stroke.
    const int row = int(0.3 * 64);
    // In pixels the stroke runs from 5.12 to 9.12. Pixels 6 to 8 are covered completely; 5 and 9
    // only in part, so they are left out, and 4 and 10 are the nearest ones outside and inside.
    EXPECT_EQ(opaqueAt(small, 4, row), std::nullopt) << "outside the tile";
    for (const int x : {6, 7, 8})
        EXPECT_EQ(opaqueAt(small, x, row), 0x141414u) << x;
    EXPECT_EQ(opaqueAt(small, 10, row), 0xFFFFFFu) << "paper inside a border one unit wide";

    // At 40 the border is 3 wide: 3.2 to 6.2.
    const QImage large = glyph(FileKind::image, 40);
    // Only pixels 4 and 5 are covered completely; 3 and 6 hold a blend and are not tested.
    for (const int x : {4, 5})
        EXPECT_EQ(opaqueAt(large, x, 12), 0x141414u) << x;
    EXPECT_EQ(opaqueAt(large, 7, 12), 0xFFFFFFu);
}

TEST_F(FileKindGlyphsTest, InkAndPaperFollowTheAppearanceAndSignalColoursDoNot)
{
    struct Case {
        bool dark;
        QRgb ink;
        QRgb paper;
    };
    // Ink and paper change with the appearance and so stand in the table; the three signal colours
    // are written once below because both rounds must give the same.
    for (const Case c : {Case{false, 0x141414, 0xFFFFFF}, Case{true, 0xF1EDE4, 0x2A2A2A}}) {
        Theme::setDark(c.dark);
        const QImage image = glyph(FileKind::image, 100);
        // At 100 the border is 6 wide and covers 8 to 14 from the left, in proportion to the 3.2
        // at which it starts for 40 units. The tile likewise ends at 92, so row 95 is empty.
        EXPECT_EQ(opaqueAt(image, 10, 50), c.ink) << "border, dark " << c.dark;
        EXPECT_EQ(opaqueAt(image, 20, 20), c.paper) << "tile";
        EXPECT_EQ(opaqueAt(image, 30, 50), 0xE3362Bu) << "red left half";
        EXPECT_EQ(opaqueAt(image, 60, 35), 0xF2C230u) << "yellow upper right";
        EXPECT_EQ(opaqueAt(image, 60, 65), 0x2563EBu) << "blue lower right";
        EXPECT_EQ(opaqueAt(image, 50, 95), std::nullopt) << "nothing below the tile";
    }
}

TEST_F(FileKindGlyphsTest, GlassBauhausMutesRedYellowAndBlue)
{
    // This replaces the theme from SetUp entirely, which is why the style is set again along with
    // glass.
    ThemeSpec theme = plainTheme();
    theme.style = ThemeStyle::bauhaus;
    theme.glass = true;
    use(theme);
    const QImage image = glyph(FileKind::image, 100);
    EXPECT_EQ(opaqueAt(image, 30, 50), 0xC8634Au);
    EXPECT_EQ(opaqueAt(image, 60, 35), 0xD9B45Au);
    EXPECT_EQ(opaqueAt(image, 60, 65), 0x5E9C8Au);
    EXPECT_EQ(opaqueAt(glyph(FileKind::folder, 100), 50, 60), 0x5E9C8Au) << "an untinted folder is the muted blue";
}

TEST_F(FileKindGlyphsTest, AFolderTakesItsTintInBothAppearancesElseBlue)
{
    for (const bool dark : {false, true}) {
        Theme::setDark(dark);
        // The side has to be passed to reach the tint; 0 keeps one unit per pixel.
        const QImage tinted = glyph(FileKind::folder, 100, 0, QColor(0x33, 0x99, 0x66));
        EXPECT_EQ(opaqueAt(tinted, 50, 60), 0x339966u) << "dark " << dark;
        EXPECT_EQ(opaqueAt(tinted, 20, 22), dark ? 0xF1EDE4u : 0x141414u) << "the ink tab";
        EXPECT_EQ(opaqueAt(tinted, 10, 60), dark ? 0xF1EDE4u : 0x141414u) << "the body's border";
        EXPECT_EQ(opaqueAt(glyph(FileKind::folder, 100), 50, 60), 0x2563EBu);
        EXPECT_EQ(opaqueAt(tinted, 80, 22), std::nullopt) << "no tab on the right";
    }
}

TEST_F(FileKindGlyphsTest, LabelsAreCentredWhateverTheirWidth)
{
    Theme::setDark(false);
    struct Case {
        FileKind kind;
        QRgb labelColour;
    };
    // Each label colour must not occur elsewhere in the searched rectangle, because extentOf spans
    // every matching pixel.
    for (const Case c : {Case{FileKind::psd, 0xFFFFFF}, Case{FileKind::ai, 0x141414}, Case{FileKind::font, 0x141414},
                         Case{FileKind::code, 0x141414}}) {
        // At 200 the border is 13 wide, 12.5 rounded up, and covers 16 to 29. The search starts at
        // 30, since three of these labels share the border's ink and would otherwise be measured
        // together with it.
        const QImage image = glyph(c.kind, 200);
        // Inside the tile's border and below a pdf's band.
        const QRect label = test::extentOf(image, c.labelColour, QRect(30, 30, 140, 140));
        ASSERT_FALSE(label.isEmpty()) << c.kind.rawValue().toStdString();
        EXPECT_NEAR(label.center().x(), 100, 6) << c.kind.rawValue().toStdString();
        EXPECT_NEAR(label.center().y(), 112, 14) << "around 0.56 of the side";
        EXPECT_GT(label.width(), 30);
    }
    const QImage pdf = glyph(FileKind::pdf, 200);
    EXPECT_EQ(opaqueAt(pdf, 100, 40), 0xE3362Bu) << "the red band";
    const QRect label = test::extentOf(pdf, 0x141414, QRect(40, 80, 120, 100));
    EXPECT_NEAR(label.center().x(), 100, 6);
}

} // namespace
} // namespace tarnwick
