/*
 * Checks the glyph grid of one face: which characters it shows, how it lays out its tiles for a
 * width, and which colours it paints. Each test scans the library, takes a face from it and hands
 * that to a helper, which builds the grid, waits until it has loaded and sizes it. Layout is then
 * read from the grid's own geometry, colours also from rendered pixels.
 */
#include "ui/fonts/FontViewFixture.h"

#include "core/theme/ThemeRoles.h"
#include "support/FontFixtures.h"
#include "ui/fonts/GlyphGrid.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>

namespace tarnwick::test {
namespace {

class GlyphGrid : public FontViewTest {
protected:
    using Grid = ::tarnwick::GlyphGrid;

    Grid& grid(const FontFace& face, int width = 300)
    {
        auto* made = new Grid(view(), face, &window);
        // The wait comes before the resize because the height depends on the loaded characters:
        // without any, heightForWidth gives 0.
        EXPECT_TRUE(spinUntil([&] { return made->isLoaded(); }));
        made->resize(width, made->heightForWidth(width));
        showWindow(width, 800);
        return *made;
    }
};

TEST_F(GlyphGrid, AFaceWithMoreThan120CharactersShowsExactly120InItsOwnFont)
{
    scanned();
    const FontFace sans = face(QStringLiteral("DejaVuSans"));
    Grid& shown = grid(sans);
    // Asking for 200 characters shows that the cut at 120 is the grid's own.
    EXPECT_EQ(shown.characters(), FontLibrary::sampleCharacters(sans, 200).mid(0, 120));
    EXPECT_EQ(shown.characters().size(), 120);
    EXPECT_TRUE(shown.inFaceFont());
    EXPECT_EQ(shown.glyphFont().pointSizeF(), 22);
    // 300 points: 9 columns of 30 with 2-point gaps (9 × 32 − 2 = 286).
    EXPECT_EQ(Grid::columns(300), 9);
    // 120 characters in 9 columns need 14 rows, since 13 rows hold only 117; that makes 446
    // points.
    EXPECT_EQ(shown.heightForWidth(300), 14 * 30 + 13 * 2);
    const QRectF last = shown.tileRect(119);
    EXPECT_EQ(last.size(), QSizeF(30, 30));
    EXPECT_LE(last.right(), 300);
}

TEST_F(GlyphGrid, ADeletedFileGivesNoTiles)
{
    scanned();
    const FontFace mono = face(QStringLiteral("DejaVuSansMono"));
    // Removed only after the scan has listed the face, so the grid gets a known face whose file is
    // gone.
    ASSERT_TRUE(QFile::remove(temp / "Fonts/DejaVuSansMono.ttf"));
    Grid& shown = grid(mono);
    EXPECT_TRUE(shown.characters().isEmpty());
    EXPECT_EQ(shown.heightForWidth(300), 0);
    EXPECT_FALSE(shown.inFaceFont());
    EXPECT_EQ(shown.glyphFont().family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
}

TEST_F(GlyphGrid, ColumnsAreAtLeast30WideWithTwoPointGapsAndNeverFewerThanOne)
{
    // n columns need 32n − 2 points: 62 for two, 94 for three, 318 for ten. 61 and 93 fall one
    // short.
    const struct {
        double width;
        int columns;
    } cases[] = {{0, 1}, {10, 1}, {30, 1}, {61, 1}, {62, 2}, {93, 2}, {94, 3}, {318, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(Grid::columns(c.width), c.columns) << c.width;

    scanned();
    Grid& shown = grid(face(QStringLiteral("DejaVuSerif")), 100);
    ASSERT_EQ(Grid::columns(100), 3);
    // The three columns share the width; tiles sit centred in theirs.
    const double column = (100 - 2 * 2) / 3.0;
    // Each column is 32 wide here, so the centres lie at 16, 50 and 84.
    for (int i = 0; i < 3; ++i) {
        const QRectF tile = shown.tileRect(i);
        EXPECT_DOUBLE_EQ(tile.center().x(), i * (column + 2) + column / 2);
        EXPECT_EQ(tile.top(), 0);
    }
    EXPECT_EQ(shown.tileRect(3).top(), 32) << "rows 2 apart";
    EXPECT_EQ(shown.tileRect(3).left(), shown.tileRect(0).left());
}

TEST_F(GlyphGrid, TheLightPreviewTurnsTilesNearWhiteWithBlackCharactersAndBack)
{
    scanned();
    Grid& shown = grid(face(QStringLiteral("DejaVuSerif")));
    EXPECT_EQ(shown.tileFill(), Theme::elevated().resolve());
    EXPECT_EQ(shown.tileInk(), Theme::text().resolve());
    view().setLightPreview(true);
    EXPECT_EQ(shown.tileFill(), QColor::fromRgbF(0.95f, 0.95f, 0.95f));
    EXPECT_EQ(shown.tileInk(), QColor(Qt::black));
    // What is drawn: the middle of the first tile's corner is the fill.
    QImage picture(shown.size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    shown.render(&picture);
    EXPECT_EQ(picture.pixelColor(shown.tileRect(0).topLeft().toPoint() + QPoint(4, 2)).rgb(),
              QColor::fromRgbF(0.95f, 0.95f, 0.95f).rgb());
    view().setLightPreview(false);
    EXPECT_EQ(shown.tileFill(), Theme::elevated().resolve());
    EXPECT_EQ(shown.tileInk(), Theme::text().resolve());
}

} // namespace
} // namespace tarnwick::test
