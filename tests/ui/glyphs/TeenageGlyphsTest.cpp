/*
 * Tests the table that maps symbol names to drawing functions for the teenage style. The build
 * layers three sources: bauhaus glyphs repainted in the hardware colours, then drawn plates, then
 * artwork from an illustration sheet if one is given, a later source replacing an earlier one.
 * Most tests render a drawer into an image and probe points, count pixels or compare it with an
 * expected image; the test sheet's play icon is red on the left and white on the right, which
 * shows how it was turned. The last two tests go through the shared sheet, which is looked for
 * once a process, and so depend on whether it is in place before the first use.
 */
#include "GlyphFixture.h"
#include "GlyphProbes.h"
#include "IllustrationSheet.h"
#include "ui/glyphs/BauhausGlyphs.h"
#include "ui/glyphs/DrawnStyles.h"
#include "ui/glyphs/GlyphArtwork.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/glyphs/TeenageGlyphs.h"
#include "support/CaseCopy.h"

#include <QFile>

namespace tarnwick {
namespace {

using test::GlyphTest;
using test::inkPalette;
using test::isColour;
using test::kSheetLightWhite;
using test::kSheetRed;
using test::kSheetWhite;
using test::rendered;

// Serves both as the ink handed to the drawers and as the colour looked for in their pictures.
constexpr QRgb kInk = 0x203040;

// Names that show the sheet's artwork when a sheet is given. The last two, the warning triangles,
// have no other source and are absent without it.
const QStringList kArtwork{
    "chevron.left", "chevron.right", "chevron.up", "chevron.down", "arrow.right", "arrow.right.to.line",
    "list.bullet", "square.grid.2x2", "photo", "sidebar.left", "sidebar.right", "record.circle", "sun.max",
    "circle.lefthalf.filled", "menubar.dock.rectangle", "arrow.down.circle", "app.badge", "internaldrive",
    "externaldrive", "clock", "building.columns", "person.crop.square", "shield.lefthalf.filled", "globe", "network",
    "cpu", "memorychip", "battery.100", "arrow.counterclockwise", "doc.zipper", "textformat",
    "exclamationmark.triangle", "exclamationmark.triangle.fill"};
// Names drawn as plates with or without the sheet.
const QStringList kDrawn{"plus.circle", "info.circle", "star", "rectangle.split.2x1",
                         "rectangle.righthalf.inset.filled", "folder", "folder.badge.plus", "stop.circle.fill", "film",
                         "rectangle.stack", "doc.text", "tag", "trash", "house", "square.grid.3x3.fill", "chart.bar",
                         "1.square.fill", "2.square.fill", "3.square.fill", "4.square.fill"};
// Names that remain recoloured bauhaus glyphs with or without the sheet.
const QStringList kRecoloured{"line.3.horizontal", "line.3.horizontal.decrease", "magnifyingglass",
                              "xmark.circle.fill", "xmark", "plus", "plus.circle.fill", "eject.fill", "moon",
                              "square.fill", "star.fill", "fanblades", "thermometer.medium"};
// Drawn without the sheet, artwork with it.
const QStringList kDrawnUntilArtwork{"arrow.counterclockwise", "sidebar.left", "sidebar.right", "person.crop.square",
                                     "battery.100", "record.circle", "photo", "square.grid.2x2", "internaldrive",
                                     "clock", "cpu"};

class TeenageGlyphsTest : public GlyphTest {
protected:
    // Dark is set so that artwork appears in its dark variant, whose right half is kSheetWhite;
    // tests of the light variant switch the scheme themselves.
    void SetUp() override
    {
        useBuiltIn(QStringLiteral("teenage"));
        Theme::setDark(true);
    }

    // The default rectangle is 100 units a side, so probe coordinates read as percentages of the
    // glyph.
    static QImage draw(const Glyphs::Drawer& drawer, bool selected = false, QRectF rect = QRectF(0, 0, 100, 100))
    {
        return rendered(drawer, inkPalette(kInk, selected), rect);
    }
    // Builds the expected picture without the code under test: the plain bauhaus drawer is handed
    // the hardware palette directly, rather than being wrapped by recoloured().
    static QImage recolouredBauhaus(const QString& name)
    {
        const Glyphs::Drawer bauhaus = Glyphs::bauhaus().value(name);
        return rendered(bauhaus, TeenageGlyphs::hardwarePalette(QColor::fromRgb(kInk), false), QRectF(0, 0, 100, 100));
    }
    static QImage plate(const QString& name) { return draw(TeenageGlyphs::plates().value(name)); }
};

TEST_F(TeenageGlyphsTest, EachNameComesFromTheLastSourceThatHasIt)
{
    const std::unique_ptr<TeenageArtwork> sheet = test::loadedSheet();
    ASSERT_TRUE(sheet);
    const Glyphs::Table without = TeenageGlyphs::build(nullptr);
    const Glyphs::Table with = TeenageGlyphs::build(sheet.get());
    EXPECT_EQ(without.size(), 64);
    EXPECT_EQ(with.size(), 66);
    EXPECT_EQ(TeenageGlyphs::plates().size(), 31);
    // 33 artwork, 20 drawn and 13 recoloured names make the 66 of the table with a sheet. Taking
    // away the two triangles leaves the 64 without one. A name added to the table has to go into
    // one of the lists too.
    EXPECT_EQ(kArtwork.size() + kDrawn.size() + kRecoloured.size(), 66);

    for (const QString& name : kDrawn) {
        EXPECT_EQ(draw(with.value(name)), plate(name)) << name.toStdString();
        EXPECT_EQ(draw(without.value(name)), plate(name)) << name.toStdString();
    }
    for (const QString& name : kRecoloured) {
        EXPECT_EQ(draw(with.value(name)), recolouredBauhaus(name)) << name.toStdString();
        EXPECT_EQ(draw(without.value(name)), recolouredBauhaus(name)) << name.toStdString();
    }
    for (const QString& name : kArtwork) {
        // The sheet's red half shows; neither drawing nor recolouring does.
        const QImage image = draw(with.value(name));
        // Both halves are counted, as a plate or recoloured glyph in the sheet's place would not
        // show the two sheet colours in such amounts.
        EXPECT_GT(test::countOf(image, kSheetRed), 500) << name.toStdString();
        EXPECT_GT(test::countOf(image, kSheetWhite), 500) << name.toStdString();
        // The triangles have no picture to fall back on, so the comparison below is skipped for
        // them.
        if (name.startsWith(QLatin1String("exclamationmark"))) {
            EXPECT_FALSE(without.contains(name));
            continue;
        }
        // Without a sheet, 11 of the artwork names fall back on their plate and 20 on the
        // recoloured bauhaus glyph.
        const QImage expected = kDrawnUntilArtwork.contains(name) ? plate(name) : recolouredBauhaus(name);
        EXPECT_EQ(draw(without.value(name)), expected) << name.toStdString();
    }
    // 11 + 20 = 31, so the two lists together account for the whole table of plates.
    EXPECT_EQ(kDrawnUntilArtwork.size() + kDrawn.size(), TeenageGlyphs::plates().size());
}

TEST_F(TeenageGlyphsTest, TheChevronsArePlayTurnedWithTheSheetAndRecolouredWithout)
{
    const std::unique_ptr<TeenageArtwork> sheet = test::loadedSheet();
    ASSERT_TRUE(sheet);
    const Glyphs::Table with = TeenageGlyphs::build(sheet.get());
    // The play icon is red on its left and white on its right: turned 180°
    // the white is on the left, −90° (anticlockwise) on top, 90° below.
    struct Case {
        const char* name;
        QPointF red;
        QPointF white;
    };
    // The points follow from turning (25, 50), red, and (75, 50), white, about the centre (50,
    // 50). For "chevron.up" the anticlockwise quarter turn takes the left point to the bottom,
    // (50, 75), and the right one to the top, (50, 25).
    for (const Case& c : {Case{"chevron.right", {25, 50}, {75, 50}}, Case{"chevron.left", {75, 50}, {25, 50}},
                          Case{"chevron.up", {50, 75}, {50, 25}}, Case{"chevron.down", {50, 25}, {50, 75}}}) {
        const QImage image = draw(with.value(QLatin1String(c.name)));
        EXPECT_TRUE(isColour(image, c.red.x(), c.red.y(), kSheetRed)) << c.name;
        EXPECT_TRUE(isColour(image, c.white.x(), c.white.y(), kSheetWhite)) << c.name;
        EXPECT_EQ(draw(TeenageGlyphs::build(nullptr).value(QLatin1String(c.name))),
                  recolouredBauhaus(QLatin1String(c.name)))
            << c.name;
    }
}

TEST_F(TeenageGlyphsTest, TheSidebarsAreMirroredOrPlainIconsWithTheSheetAndDrawnPlatesWithout)
{
    const std::unique_ptr<TeenageArtwork> sheet = test::loadedSheet();
    ASSERT_TRUE(sheet);
    const Glyphs::Table with = TeenageGlyphs::build(sheet.get());
    const QImage left = draw(with.value("sidebar.left"));
    // Mirroring swaps the halves, so white lies on the left here, while the unmirrored icon of the
    // right sidebar keeps red there.
    EXPECT_TRUE(isColour(left, 25, 50, kSheetWhite)) << "panelBlue mirrored";
    EXPECT_TRUE(isColour(left, 75, 50, kSheetRed));
    const QImage right = draw(with.value("sidebar.right"));
    EXPECT_TRUE(isColour(right, 25, 50, kSheetRed)) << "panelOrange as it is";
    EXPECT_TRUE(isColour(right, 75, 50, kSheetWhite));

    const Glyphs::Table without = TeenageGlyphs::build(nullptr);
    // The alpha byte is masked off to give the colour the same form as kInk.
    const QRgb blue = TeenageGlyphs::hardwareBlue().rgb() & 0xFFFFFF;
    const QImage drawnLeft = draw(without.value("sidebar.left"));
    EXPECT_TRUE(isColour(drawnLeft, 22, 50, blue));
    EXPECT_TRUE(isColour(drawnLeft, 70, 50, kInk));
    const QImage drawnRight = draw(without.value("sidebar.right"));
    // The probes mirror those of the left sidebar: 100 − 22 = 78 and 100 − 70 = 30.
    EXPECT_TRUE(isColour(drawnRight, 78, 50, blue));
    EXPECT_TRUE(isColour(drawnRight, 30, 50, kInk));
}

TEST_F(TeenageGlyphsTest, ASelectedArtworkGlyphStandsOnABlackKeyInTheDarkVariant)
{
    const std::unique_ptr<TeenageArtwork> sheet = test::loadedSheet();
    ASSERT_TRUE(sheet);
    const Glyphs::Drawer right = TeenageGlyphs::build(sheet.get()).value("chevron.right");
    // One drawer serves both schemes; the expected colours are the same in each pass because a
    // selected glyph ignores the scheme.
    for (const bool dark : {false, true}) {
        Theme::setDark(dark);
        const QImage image = draw(right, true);
        // The key: corners of radius 14, black out to the edges.
        EXPECT_TRUE(test::isClearAt(image, 1, 1)) << dark;
        // The corner's arc is centred on (14, 14). This point is about 11 from it, inside the
        // radius of 14, while (1, 1) is about 18 away and stays clear.
        EXPECT_TRUE(isColour(image, 6, 6, 0x000000)) << dark;
        EXPECT_TRUE(isColour(image, 2, 50, 0x000000)) << dark;
        EXPECT_TRUE(isColour(image, 50, 97, 0x000000)) << dark;
        // The icon covers (14, 14) to (86, 86); its drawing, inset within
        // its raster, leaves a black margin inside that.
        EXPECT_TRUE(isColour(image, 15, 50, 0x000000)) << dark;
        EXPECT_TRUE(isColour(image, 20, 50, kSheetRed)) << dark;
        EXPECT_TRUE(isColour(image, 80, 50, kSheetWhite)) << dark << ": the dark variant whatever the scheme";
        // The same margin seen from the top: 14.5 is already within the icon's square but still
        // shows the key, and 19.5 is in the drawing.
        EXPECT_TRUE(isColour(image, 30, 19.5, kSheetRed)) << dark;
        EXPECT_TRUE(isColour(image, 30, 14.5, 0x000000)) << dark;
    }
}

TEST_F(TeenageGlyphsTest, AnUnselectedArtworkGlyphTakesTheVariantOfTheScheme)
{
    const std::unique_ptr<TeenageArtwork> sheet = test::loadedSheet();
    ASSERT_TRUE(sheet);
    const Glyphs::Drawer right = TeenageGlyphs::build(sheet.get()).value("chevron.right");
    Theme::setDark(false);
    const QImage light = draw(right);
    // The variants are told apart by the right half; the red half is the same in both.
    EXPECT_TRUE(isColour(light, 75, 50, kSheetLightWhite));
    EXPECT_TRUE(isColour(light, 25, 50, kSheetRed));
    EXPECT_TRUE(test::isClearAt(light, 2, 2)) << "no key";
    // The drawer was built before the scheme changed, so the variant has to be chosen at each
    // drawing and not when the table is built.
    Theme::setDark(true);
    EXPECT_TRUE(isColour(draw(right), 75, 50, kSheetWhite));
}

TEST_F(TeenageGlyphsTest, RastersAreAskedAtTwiceTheWidthAtLeastRoundedUp)
{
    // The width is multiplied by the scale, but by no less than 2, and rounded up. 16 at scale 1
    // gives 32, and 10.2 at scale 1 gives 20.4, hence 21.
    EXPECT_EQ(TeenageGlyphs::artPixels(16, 1), 32);
    // A selected glyph loses 0.14 of its width on each side: 16 − 4.48 = 11.52, which at scale 2
    // is 23.04 pixels and rounds up to 24.
    EXPECT_EQ(TeenageGlyphs::artPixels(16 - 2 * 0.14 * 16, 2), 24) << "11.52 points at scale 2";
    // Above 2 the display's own scale counts: 16 × 3 = 48.
    EXPECT_EQ(TeenageGlyphs::artPixels(16, 3), 48);
    EXPECT_EQ(TeenageGlyphs::artPixels(10.2, 1), 21);

    // A 16-point glyph on a display of scale 1 draws the 32-pixel raster.
    const std::unique_ptr<TeenageArtwork> sheet = test::loadedSheet();
    ASSERT_TRUE(sheet);
    const QImage glyph = rendered(TeenageGlyphs::build(sheet.get()).value("chevron.right"), inkPalette(kInk),
                                  QRectF(0, 0, 16, 16));
    // Draws the raster of the given size into 16 pixels with smooth scaling, to show which raster
    // the glyph was made from.
    const auto scaledFrom = [&](int pixels) {
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, 16, 16), *sheet->raster(TeenageIcon::play, false, pixels));
        return image;
    };
    EXPECT_EQ(glyph, scaledFrom(32));
    // Shows that the two rasters give different pictures, without which the match above would
    // prove nothing.
    EXPECT_NE(glyph, scaledFrom(16));

    // At scale 2 the same glyph, selected, draws 24 pixels into 23.04.
    QImage sharp(32, 32, QImage::Format_ARGB32_Premultiplied);
    sharp.setDevicePixelRatio(2);
    sharp.fill(Qt::transparent);
    {
        QPainter painter(&sharp);
        TeenageGlyphs::drawArt(sheet.get(), {TeenageIcon::play}, painter, QRectF(0, 0, 16, 16), inkPalette(kInk, true));
    }
    QImage expected(32, 32, QImage::Format_ARGB32_Premultiplied);
    expected.setDevicePixelRatio(2);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        painter.fillPath(GlyphArtwork::rounded(QRectF(0, 0, 16, 16), 0, 0, 1, 1, 0.14), Qt::black);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The inset is 0.14 × 16 = 2.24 points on each side, leaving 11.52. The 24-pixel raster is
        // therefore scaled down slightly, and the hint has to be set for the pixels to match.
        painter.drawImage(QRectF(2.24, 2.24, 11.52, 11.52), *sheet->raster(TeenageIcon::play, false, 24));
    }
    EXPECT_EQ(sharp, expected);
}

TEST_F(TeenageGlyphsTest, ARecolouredGlyphPaintsTheHardwareColoursForThePrimaries)
{
    // The ordinary palette of the style, whose yellow is the colour that must vanish from the
    // recoloured star.
    const Glyphs::Palette palette = Glyphs::palette(std::nullopt, false);
    const Glyphs::Palette hardware = TeenageGlyphs::hardwarePalette(QColor(0x102030), true);
    EXPECT_EQ(hardware.ink, QColor(0x102030));
    EXPECT_TRUE(hardware.selected);
    EXPECT_EQ(hardware.red, QColor(229, 40, 23));
    EXPECT_EQ(hardware.yellow, QColor(241, 90, 34));
    EXPECT_EQ(hardware.blue, QColor(83, 148, 181));
    // Magenta is not one of the palette's three primaries, so it is asked for separately.
    EXPECT_EQ(TeenageGlyphs::hardwareMagenta(), QColor(188, 72, 125));

    // Whatever the bauhaus star paints in the yellow it is handed comes
    // out orange.
    const QImage star = rendered(TeenageGlyphs::table().value("star.fill"), palette, QRectF(0, 0, 100, 100));
    const QImage bauhaus = rendered(Glyphs::bauhaus().value("star.fill"), palette, QRectF(0, 0, 100, 100));
    const int yellow = test::countOf(bauhaus, palette.yellow.rgb());
    // Keeps the equal counts below from being met by two zeros.
    ASSERT_GT(yellow, 500);
    // 0xF15A22 is the hardware orange (241, 90, 34). Equal counts mean that the solid yellow area
    // changed colour without growing or shrinking.
    EXPECT_EQ(test::countOf(star, 0xF15A22), yellow);
    EXPECT_EQ(test::countOf(star, palette.yellow.rgb()), 0);

    // The palette's ink and selection pass through untouched.
    bool seenSelected = false;
    QColor seenInk;
    // Stands in for a bauhaus drawer and records the palette that the wrapper hands on. It
    // captures local variables by reference, so it must not outlive this test.
    const Glyphs::Drawer spy = TeenageGlyphs::recoloured(
        [&](QPainter&, const QRectF&, const Glyphs::Palette& given) {
            seenSelected = given.selected;
            seenInk = given.ink;
            EXPECT_EQ(given.yellow, QColor(0xF15A22));
        });
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    spy(painter, QRectF(0, 0, 4, 4), inkPalette(0x445566, true));
    // Also proves that the spy was called, since the flag starts out false.
    EXPECT_TRUE(seenSelected);
    EXPECT_EQ(seenInk, QColor(0x445566));
}

// The sheet is read once a process, on first use: only a fresh one has not
// read it yet.
TEST_F(TeenageGlyphsTest, TheStyleDrawsItsTableThroughTheGlyphImageWithoutTheTrianglesWhenThereIsNoSheet)
{
    if (test::ranInFreshCopy())
        return;
    Glyphs::registerDrawnStyles();
    // The absence is remembered from here on: the checks after the sheet is installed rely on this
    // lookup having already been made.
    ASSERT_EQ(TeenageArtwork::shared(), nullptr) << "the test home has no sheet";
    const Glyphs::Table* table = GlyphImage::styleTable(ThemeStyle::teenage);
    ASSERT_NE(table, nullptr);
    // 64 names of the table without a sheet plus 3 meeting glyphs.
    EXPECT_EQ(table->size(), 67) << "64 and the meeting glyphs";
    // No drawing under these names is what makes paint turn to the desktop's icon below.
    EXPECT_EQ(GlyphImage::drawing("exclamationmark.triangle"), nullptr);
    EXPECT_EQ(GlyphImage::drawing("exclamationmark.triangle.fill"), nullptr);
    EXPECT_NE(GlyphImage::drawing("folder"), nullptr);
    // The desktop's warning triangle stands in, in the ink.
    QImage warning(40, 40, QImage::Format_ARGB32_Premultiplied);
    warning.fill(Qt::transparent);
    {
        QPainter painter(&warning);
        GlyphImage::paint(painter, QRectF(0, 0, 40, 40), "exclamationmark.triangle", QColor(kInk), false);
    }
    EXPECT_GT(test::countOf(warning, kInk), 100);

    // A sheet put in place while the program runs changes nothing.
    const QString path = test::installIllustrationSheet();
    EXPECT_EQ(TeenageArtwork::shared(), nullptr);
    EXPECT_EQ(TeenageGlyphs::table().size(), 64);
    EXPECT_EQ(GlyphImage::drawing("exclamationmark.triangle"), nullptr);
    QFile::remove(path);
}

// The sheet is read once a process, on first use: only a fresh one has not
// read it yet.
TEST_F(TeenageGlyphsTest, ASheetPresentAtStartGivesTheStyleItsArtwork)
{
    if (test::ranInFreshCopy())
        return;
    // Has to come before the styles are registered and the table is asked for, since a lookup that
    // finds no sheet is not repeated.
    const QString path = test::installIllustrationSheet();

    Glyphs::registerDrawnStyles();
    const Glyphs::Table* table = GlyphImage::styleTable(ThemeStyle::teenage);
    ASSERT_NE(table, nullptr);
    // 66 names of the table with a sheet plus 3 meeting glyphs.
    EXPECT_EQ(table->size(), 69) << "66 and the meeting glyphs";
    ASSERT_NE(GlyphImage::drawing("exclamationmark.triangle"), nullptr);
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        GlyphImage::paint(painter, QRectF(0, 0, 40, 40), "exclamationmark.triangle", std::nullopt, false);
    }
    // (10, 20) in 40 units is a quarter across and half way down, within the sheet's red half.
    EXPECT_TRUE(isColour(image, 10, 20, kSheetRed));
    QFile::remove(path);
}

} // namespace
} // namespace tarnwick
