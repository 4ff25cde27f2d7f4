/*
 * Writes a small SVG sheet in memory and checks how TeenageArtwork reads it, cuts single icons out
 * of it and draws file kinds. sheet() produces the text and validSheet() loads it; the tests then
 * follow the data from groups and defs to the SVG text of one icon and on to its raster. Expected
 * strings and pixels are worked out from the coordinates in the constants at the top, so moving
 * one shape there changes numbers in several tests. The TeenageKindTest cases add the step from a
 * file kind to an icon, with glyphs drawn in code where the sheet offers nothing.
 */
#include "ArtworkImages.h"
#include "core/artwork/TeenageArtwork.h"
#include "core/theme/ThemeFixture.h"

#include <QSet>

namespace tarnwick {
namespace {

using test::drawn;
using test::opaqueAt;

// The spelling of these rules matters as much as their meaning, because tests compare the text
// literally. The light variant is expected to differ from this string in the cls-3 rule alone.
const QString defs = QStringLiteral(
    "<defs><style>.cls-1{fill:#ff0000;}.cls-2{fill:none;stroke:#000;}.cls-3{fill:#FFF;}"
    ".cls-4{fill: none}.cls-5{fill:#00ff00;}</style></defs>");
// On keyA's cell (182.41, 516.78, 40.08 square): a red square with a white
// one and an unfilled dot inside.
const QString key = QStringLiteral(
    "<g id=\"key\"><rect class=\"cls-1\" x=\"186\" y=\"520\" width=\"30\" height=\"30\"/>"
    "<rect class=\"cls-3\" x=\"190\" y=\"524\" width=\"8\" height=\"8\"/><circle cx=\"206\" cy=\"544\" r=\"3\"/></g>");
// Reaches from keyA's cell into the next column.
const QString neighbour = QStringLiteral("<g id=\"neighbour\"><rect class=\"cls-5\" x=\"215\" y=\"530\" width=\"45\" height=\"10\"/></g>");

QByteArray sheet(const QString& viewBox = "0 0 634.2 1487.7", const QString& defsText = defs, const QString& extra = {})
{
    // The ghost group spans 600 by 600 from the origin and so lies over keyA's cell. If it were
    // kept, its text would turn up in the expected SVG of keyA, which makes the cut-out tests
    // depend on the filtering too.
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"")
            + viewBox + "\">\n" + defsText + "\n"
            // the plain tile behind keyA: skipped
            + "<g id=\"tile\"><rect x=\"182.41\" y=\"516.78\" width=\"40.08\" height=\"40.08\"/></g>\n"
            + key + "\n" + neighbour + "\n"
            // the same tile filled by its class, on midi's cell: kept
            + "<g id=\"midi\"><rect class=\"cls-5\" x=\"298.65\" y=\"516.78\" width=\"40.08\" height=\"40.08\"/></g>\n"
            // shapes whose class fills nothing: skipped
            + "<g id=\"ghost\"><rect class=\"cls-2\" x=\"0\" y=\"0\" width=\"600\" height=\"600\"/></g>\n"
            // fill none without its semicolon still counts as filled
            + "<g id=\"stereo\"><rect class=\"cls-4\" x=\"260\" y=\"840\" width=\"10\" height=\"10\"/></g>\n"
            + extra + "</svg>\n")
        .toUtf8();
}

// EXPECT is used because ASSERT needs a function that returns void. A failed load therefore still
// returns null, and each caller has to assert the pointer before using it.
std::unique_ptr<TeenageArtwork> validSheet()
{
    std::unique_ptr<TeenageArtwork> artwork = TeenageArtwork::load(sheet());
    EXPECT_TRUE(artwork);
    return artwork;
}

TEST(TeenageArtworkTest, TheSheetMustHaveItsViewBoxDefsAndAGroup)
{
    struct Case {
        QByteArray data;
        bool valid;
        const char* what;
    };
    // Both sides of the view box have a tolerance of less than 0.5 around 634.2 by 1487.7: a width
    // of 634.69 is 0.49 off and passes, 634.7 is 0.5 off and fails. The last case has a proper
    // view box and defs, but its one group is an unclassed 40 by 40 tile, so nothing is left after
    // the backdrops are dropped and the load fails.
    const Case cases[] = {
        {sheet(), true, "the synthetic sheet"},
        {sheet("0 0 634.69 1487.25"), true, "within half a unit"},
        {sheet("0,0,634.7,1487.7"), false, "width off by exactly 0.5"},
        {sheet("0 0 634.2 1488.2"), false, "height off by exactly 0.5"},
        {sheet("0 0 634.2"), false, "three numbers"},
        {sheet("0 0 634.2 1487.7 1"), false, "five numbers"},
        {sheet("0 0 634.2 1487.7", "<g/>"), false, "no top-level defs"},
        {sheet().replace("<svg xmlns", "<svgx xmlns").replace("</svg>", "</svgx>"), false, "another root"},
        {sheet().replace(" viewBox=\"0 0 634.2 1487.7\"", ""), false, "no view box"},
        {sheet().replace("<svg", "<!DOCTYPE svg [<!ENTITY x \"y\">]><svg"), false, "a document type"},
        {sheet().left(200), false, "cut off"},
        {QStringLiteral("<svg viewBox=\"0 0 634.2 1487.7\">%1<g><rect x=\"1\" y=\"1\" width=\"40\" height=\"40\"/></g></svg>")
             .arg(defs).toUtf8(), false, "only a backdrop tile"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TeenageArtwork::load(c.data) != nullptr, c.valid) << c.what;
}

TEST(TeenageArtworkTest, BackdropsAndUnfilledShapesAreLeftOutOfTheGroups)
{
    const std::unique_ptr<TeenageArtwork> artwork = validSheet();
    ASSERT_TRUE(artwork);
    QStringList kept;
    // Takes the text between the first and second quote, which is the id only because id is the
    // first attribute of each group in the sheet.
    for (const TeenageArtwork::Group& group : artwork->groups())
        kept.append(group.xml.section(u'"', 1, 1));
    EXPECT_EQ(kept, (QStringList{"key", "neighbour", "midi", "stereo"}));
    EXPECT_EQ(artwork->groups()[0].xml, key) << "the exact text of the sheet";
    // The red square alone sets these bounds: the white square (190...198 by 524...532) and the
    // dot (203...209 by 541...547) both lie inside it.
    EXPECT_EQ(artwork->groups()[0].bounds, QRectF(186, 520, 30, 30));
    EXPECT_EQ(artwork->defs(), defs);
    EXPECT_EQ(artwork->lightDefs(), QString(defs).replace(".cls-3{fill:#FFF;}", ".cls-3{fill: #0e0e0e;}"));
}

TEST(TeenageArtworkTest, AnIconIsCutOutWithItsCellAsClipAndLightRecolouring)
{
    const std::unique_ptr<TeenageArtwork> artwork = validSheet();
    ASSERT_TRUE(artwork);
    // The groups touching keyA span 186...222.49 by 520...550 inside the
    // cell; the view box is 1.08 times the larger side around its centre.
    const QString dark = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"184.54 515.30 39.41 39.41\">" + defs
                       + "<defs><clipPath id=\"ta-cell\"><rect x=\"182.41\" y=\"516.78\" width=\"40.08\" height=\"40.08\"/>"
                         "</clipPath></defs><g clip-path=\"url(#ta-cell)\">" + key + neighbour + "</g></svg>";
    // The neighbour runs on to x 260 but is cut at the cell's right edge, 222.49, so the width is
    // 36.49 and the height 30. The side is 36.49 * 1.08 = 39.41, and around the centre (204.245,
    // 535) that starts at 184.54 and 515.30. The groups themselves go in whole and in sheet order;
    // the clip path does the cutting.
    EXPECT_EQ(artwork->svg(TeenageIcon::keyA, false), dark);
    const std::optional<QString> light = artwork->svg(TeenageIcon::keyA, true);
    ASSERT_TRUE(light);
    EXPECT_TRUE(light->contains(artwork->lightDefs()));
    // The fill on the clipping group is inherited by shapes that set none themselves, here the
    // key's dot. Shapes with a fill from their class keep it, so their light colours have to come
    // from lightDefs().
    EXPECT_TRUE(light->contains("<g clip-path=\"url(#ta-cell)\" fill=\"#f2efe9\">" + key + neighbour + "</g>"));
    EXPECT_FALSE(light->contains(defs));

    const std::optional<QString> stereo = artwork->svg(TeenageIcon::stereo, false);
    ASSERT_TRUE(stereo);
    EXPECT_TRUE(stereo->contains("<rect x=\"255.3\" y=\"838.0\" width=\"38.0\" height=\"26.0\"/>")) << stereo->toStdString();
    EXPECT_EQ(artwork->svg(TeenageIcon::keypad, false), std::nullopt) << "no group touches the cell";
    // The painter is declared after the image so that it is destroyed first; a QPainter must not
    // outlive the device it paints on. Only the returned flags are checked here, not the pixels.
    QImage canvas(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    EXPECT_FALSE(artwork->drawImage(painter, TeenageIcon::keypad, true, QRectF(0, 0, 8, 8)));
    EXPECT_TRUE(artwork->drawImage(painter, TeenageIcon::keyA, true, QRectF(0, 0, 8, 8)));
}

TEST(TeenageArtworkTest, RastersAreClippedToTheCellAndCachedPerSize)
{
    const std::unique_ptr<TeenageArtwork> artwork = validSheet();
    ASSERT_TRUE(artwork);
    // There are two separate ways to get no raster: a size that is not positive, even though keyA
    // has artwork, and an icon without artwork at a usable size.
    EXPECT_EQ(artwork->raster(TeenageIcon::keyA, false, 0), std::nullopt);
    EXPECT_EQ(artwork->raster(TeenageIcon::keyA, false, -3), std::nullopt);
    EXPECT_EQ(artwork->raster(TeenageIcon::keypad, false, 64), std::nullopt);

    // 200 pixels over the view box (184.54, 515.30, 39.41): a unit is 5.075 pixels.
    const auto pixel = [](double x, double y) { return QPoint(int((x - 184.54) * 200 / 39.41), int((y - 515.30) * 200 / 39.41)); };
    // The sample points are given in sheet units and truncated to whole pixels: (200, 540) becomes
    // pixel (78, 125), inside the red square and clear of the white one and the dot.
    const std::optional<QImage> dark = artwork->raster(TeenageIcon::keyA, false, 200);
    ASSERT_TRUE(dark);
    EXPECT_EQ(dark->size(), QSize(200, 200));
    const auto at = [](const QImage& image, QPoint point) { return opaqueAt(image, point.x(), point.y()); };
    EXPECT_EQ(at(*dark, pixel(200, 540)), 0xFF0000u) << "the key's red";
    EXPECT_EQ(at(*dark, pixel(219, 535)), 0x00FF00u) << "the neighbour inside the cell";
    // The view box ends at 223.95, a little past the cell's edge at 222.49, so a narrow strip of
    // the raster lies outside the clip. The edge falls near pixel 192.6 and this sample at 197. A
    // value of 0 means that alpha is zero as well as the colour.
    EXPECT_EQ(dark->pixel(pixel(223.4, 535)), 0u) << "the neighbour outside the cell stays clear";
    EXPECT_EQ(at(*dark, pixel(194, 528)), 0xFFFFFFu) << "white stays white in dark";
    EXPECT_EQ(at(*dark, pixel(206, 544)), 0x000000u) << "no fill is black in dark";

    const std::optional<QImage> light = artwork->raster(TeenageIcon::keyA, true, 200);
    ASSERT_TRUE(light);
    EXPECT_EQ(at(*light, pixel(194, 528)), 0x0E0E0Eu) << "white turns near-black in light";
    EXPECT_EQ(at(*light, pixel(206, 544)), 0xF2EFE9u) << "no fill is cream in light";
    EXPECT_EQ(at(*light, pixel(200, 540)), 0xFF0000u);

    EXPECT_EQ(artwork->raster(TeenageIcon::keyA, false, 200), dark);
    // Asking for 64 after 200 must not return the larger picture, so the size has to be part of
    // what identifies a cached raster.
    EXPECT_EQ(artwork->raster(TeenageIcon::keyA, false, 64)->size(), QSize(64, 64));
}

// Compares pictures from drawKind() with those from drawKindInCode() on the same 100 by 100
// canvas, so that equal images show which way a kind was drawn.
class TeenageKindTest : public test::CurrentThemeTest {
protected:
    // The flag here means light, while inCode() takes dark. Pictures of the same appearance are
    // therefore compared with opposite values, such as kind(font, false, ...) with inCode(font,
    // true). Each call also expects drawKind() to report that it drew something, with or without a
    // sheet.
    static QImage kind(FileKind fileKind, bool light, const TeenageArtwork* artwork, std::optional<QColor> tint = {})
    {
        return drawn(100, 100, [&](QPainter& painter, QRectF rect) {
            EXPECT_TRUE(TeenageArtwork::drawKind(painter, fileKind, light, tint, rect, artwork));
        });
    }
    static QImage inCode(FileKind fileKind, bool dark, std::optional<QColor> tint = {})
    {
        return drawn(100, 100, [&](QPainter& painter, QRectF rect) {
            TeenageArtwork::drawKindInCode(painter, fileKind, tint, dark, rect);
        });
    }
};

TEST_F(TeenageKindTest, KindsWithAPictureComeFromTheSheetAndTheRestFromCode)
{
    const std::unique_ptr<TeenageArtwork> artwork = validSheet();
    ASSERT_TRUE(artwork);
    // With no shared sheet available, the tests pass their own artwork, or null, to drawKind().
    EXPECT_EQ(TeenageArtwork::shared(), nullptr) << "no sheet in the test home";

    EXPECT_EQ(TeenageArtwork::icon(FileKind::font), TeenageIcon::keyA);
    EXPECT_EQ(TeenageArtwork::icon(FileKind::image), TeenageIcon::pad);
    EXPECT_EQ(TeenageArtwork::icon(FileKind::exr), TeenageIcon::ring);
    for (const FileKind kind : {FileKind::folder, FileKind::video, FileKind::pdf, FileKind::file})
        EXPECT_EQ(TeenageArtwork::icon(kind), std::nullopt) << kind.rawValue().toStdString();

    const QImage fromSheet = kind(FileKind::font, false, artwork.get());
    EXPECT_EQ(opaqueAt(fromSheet, 40, 60), 0xFF0000u) << "the sheet's keyA";
    EXPECT_EQ(fromSheet, kind(FileKind::font, false, artwork.get()));
    EXPECT_NE(fromSheet, inCode(FileKind::font, true));
    EXPECT_EQ(kind(FileKind::font, false, nullptr), inCode(FileKind::font, true)) << "no sheet: drawn in code";
    // The image kind does map to an icon, but the sheet has nothing in that icon's cell. The
    // fallback to code is thus chosen per icon and not only when the whole sheet is absent.
    EXPECT_EQ(kind(FileKind::image, true, artwork.get()), inCode(FileKind::image, false))
        << "no group touches pad's cell";
    for (const FileKind always : {FileKind::folder, FileKind::video})
        EXPECT_EQ(kind(always, true, artwork.get()), inCode(always, false)) << always.rawValue().toStdString();
}

TEST_F(TeenageKindTest, CodeGlyphsDrawEveryKindInInkAndPaperOfTheAppearance)
{
    for (const bool dark : {false, true}) {
        // Raw pixel bytes go into a set, so two kinds with identical glyphs would collapse into
        // one entry and make the count too small. The QByteArray copies the bytes, which lets them
        // outlive the image of each round.
        QSet<QByteArray> pictures;
        for (const FileKind::Value value : FileKind::allCases) {
            const QImage image = inCode(value, dark);
            pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        }
        EXPECT_EQ(pictures.size(), qsizetype(FileKind::allCases.size())) << "dark " << dark;
        const QImage text = inCode(FileKind::text, dark);
        // Ink and paper swap between light and dark, whereas the folder's orange and the colours
        // of the psd label below are expected to be the same in both.
        EXPECT_EQ(opaqueAt(text, 50, 20), dark ? 0xF1F2F2u : 0x0E0E0Eu) << "ink";
        EXPECT_EQ(opaqueAt(text, 50, 29), dark ? 0x0A0A0Au : 0xF7F5F0u) << "paper";
        EXPECT_EQ(opaqueAt(inCode(FileKind::folder, dark), 50, 50), 0xF15A22u) << "an untinted folder is orange";
        EXPECT_EQ(opaqueAt(inCode(FileKind::folder, dark, QColor(0x12, 0x34, 0x56)), 50, 50), 0x123456u);
        const QImage psd = inCode(FileKind::psd, dark);
        EXPECT_EQ(opaqueAt(psd, 4, 50), 0x000000u) << "the label bar's black edge";
        EXPECT_EQ(opaqueAt(psd, 12, 50), 0x5394B5u) << "blue";
        // The search area covers x 9...90 and y 37...62, which keeps the bar's black edge at x 4
        // out of the measurement.
        const QRect label = test::extentOf(psd, 0x0A0A0A, QRect(9, 37, 82, 26));
        EXPECT_NEAR(label.center().x(), 50, 4) << "the label is centred";
    }
    // Angles run clockwise because y grows downwards. Each sample lies 31 pixels out from the
    // centre and 5 to the side, about 9 degrees past the start of its quarter, so a ring turned
    // the wrong way would show the neighbouring colour.
    const QImage exr = inCode(FileKind::exr, false);
    EXPECT_EQ(opaqueAt(exr, 50 - 31, 50 - 5), 0xE52817u) << "red from 180° (left) turning up";
    EXPECT_EQ(opaqueAt(exr, 50 + 5, 50 - 31), 0xBC487Du) << "purple from 270° (up) turning right";
    EXPECT_EQ(opaqueAt(exr, 50 + 31, 50 + 5), 0xF15A22u) << "orange from 0° turning down";
    EXPECT_EQ(opaqueAt(exr, 50 - 5, 50 + 31), 0x5394B5u) << "blue from 90° (down) turning left";
    EXPECT_EQ(exr.pixel(50, 50), 0u) << "the ring is open in the middle";
}

} // namespace
} // namespace tarnwick
