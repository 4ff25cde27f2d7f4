/*
 * Tests the plates, the glyphs that the teenage style draws from flat shapes, by rendering them
 * and reading single pixels. Points are given in a square of 100 units, so each probe says which
 * colour, or which hole, lies at that place. Further tests paint over an opaque background at
 * several scales, stretch a plate to a tall rectangle, and measure the digit cut through the
 * numbered keys. The digit test expects the style's own typeface to be missing and checks the
 * system font used instead.
 */
#include "GlyphFixture.h"
#include "GlyphProbes.h"
#include "core/artwork/ArtworkText.h"
#include "platform/fonts/FontCatalog.h"
#include "ui/glyphs/TeenageGlyphs.h"

namespace tarnwick {
namespace {

using test::GlyphTest;
using test::inkPalette;
using test::isClearAt;
using test::isColour;
using test::rendered;

// Differs from all four plate colours below, so a probe can tell ink from a fixed colour.
constexpr QRgb kInk = 0x203040;
constexpr QRgb kRed = 0xE52817;
constexpr QRgb kOrange = 0xF15A22;
constexpr QRgb kBlue = 0x5394B5;
constexpr QRgb kMagenta = 0xBC487D;
// The colours above have a zero top byte and this has 1 there, so it can't be mistaken for one of
// them, nor for black.
constexpr QRgb kClear = 0x01000000; // no colour: the pixel shows nothing

class TeenagePlatesTest : public GlyphTest {
protected:
    void SetUp() override { useBuiltIn(QStringLiteral("teenage")); }

    static QImage plate(const QString& name, QRgb ink = kInk, QRectF rect = QRectF(0, 0, 100, 100))
    {
        return rendered(TeenageGlyphs::plates().value(name), inkPalette(ink), rect);
    }

    // The plate painted over an opaque grey picture `scale` pixels a
    // point, through the painter's own scale or the picture's ratio.
    static QImage onGrey(const QString& name, double scale, bool byRatio)
    {
        // Both ways give the same pixels: at scale 2 the picture is 200 pixels a side, and the
        // plate's 100 units cover all of it.
        QImage image(int(100 * scale), int(100 * scale), QImage::Format_ARGB32_Premultiplied);
        // Opaque, so that a hole made by erasing the picture itself would show up as something
        // other than grey.
        image.fill(QColor(0x808080));
        if (byRatio)
            image.setDevicePixelRatio(scale);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!byRatio)
            painter.scale(scale, scale);
        TeenageGlyphs::plates().value(name)(painter, QRectF(0, 0, 100, 100), inkPalette(kInk));
        return image;
    }
};

TEST_F(TeenagePlatesTest, EachPlateShowsItsColoursAndHolesWhereItsShapesLie)
{
    struct Probe {
        const char* name;
        QPointF at;
        QRgb colour;
    };
    // Points are picked on both sides of a shape's edges. For "doc.text", (40, 70) is a hole and
    // (65, 70) is ink, so the lowest hole has to end between the two. The sidebars are probed at
    // mirrored places, 22 against 78 and 70 against 30. A plate whose shapes move needs its points
    // moved as well.
    const Probe probes[] = {
        {"arrow.counterclockwise", {15, 50}, kInk},   {"arrow.counterclockwise", {46, 35}, kClear},
        {"arrow.counterclockwise", {60, 48}, kClear}, {"plus.circle", {20, 50}, kInk},
        {"plus.circle", {50, 30}, kClear},            {"plus.circle", {30, 50}, kClear},
        {"info.circle", {20, 50}, kBlue},             {"info.circle", {50, 27}, kInk},
        {"info.circle", {50, 60}, kInk},              {"star", {50, 50}, kInk},
        {"star", {50, 15}, kInk},                     {"star", {20, 15}, kClear},
        {"sidebar.left", {22, 50}, kBlue},            {"sidebar.left", {70, 50}, kInk},
        {"sidebar.right", {78, 50}, kBlue},           {"sidebar.right", {30, 50}, kInk},
        {"rectangle.split.2x1", {25, 50}, kInk},      {"rectangle.split.2x1", {73, 50}, kInk},
        {"rectangle.split.2x1", {50, 50}, kClear},    {"rectangle.righthalf.inset.filled", {69, 50}, kMagenta},
        {"rectangle.righthalf.inset.filled", {30, 50}, kInk},
        {"person.crop.square", {15, 15}, kInk},       {"person.crop.square", {50, 36}, kClear},
        {"person.crop.square", {50, 80}, kClear},     {"person.crop.square", {50, 54}, kInk},
        {"battery.100", {40, 50}, kRed},              {"battery.100", {90, 50}, kInk},
        {"folder", {20, 20}, kOrange},                {"folder", {50, 60}, kOrange},
        {"folder", {70, 20}, kClear},                 {"folder.badge.plus", {50, 45}, kClear},
        {"folder.badge.plus", {40, 56}, kClear},      {"folder.badge.plus", {20, 70}, kOrange},
        {"record.circle", {50, 50}, kRed},            {"record.circle", {8, 50}, kClear},
        {"stop.circle.fill", {20, 50}, kRed},         {"stop.circle.fill", {50, 50}, kClear},
        {"photo", {20, 50}, kOrange},                 {"photo", {64, 40}, kInk},
        {"film", {20, 50}, kBlue},                    {"film", {50, 50}, kInk},
        {"rectangle.stack", {88, 88}, kMagenta},      {"rectangle.stack", {40, 40}, kInk},
        {"doc.text", {50, 15}, kInk},                 {"doc.text", {50, 30}, kClear},
        {"doc.text", {50, 50}, kClear},               {"doc.text", {40, 70}, kClear},
        {"doc.text", {65, 70}, kInk},                 {"tag", {50, 50}, kMagenta},
        {"tag", {28, 50}, kClear},                    {"trash", {30, 60}, kRed},
        {"trash", {41, 60}, kClear},                  {"trash", {59, 60}, kClear},
        {"trash", {50, 19}, kInk},                    {"trash", {50, 8}, kInk},
        {"house", {50, 40}, kRed},                    {"house", {25, 70}, kInk},
        {"house", {50, 80}, kOrange},                 {"square.grid.2x2", {28, 14}, kOrange},
        {"square.grid.2x2", {50, 14}, kInk},          {"square.grid.2x2", {72, 83}, kInk},
        {"square.grid.2x2", {28, 37}, kInk},          {"square.grid.3x3.fill", {50, 50}, kBlue},
        {"square.grid.3x3.fill", {20, 20}, kInk},     {"internaldrive", {20, 50}, kRed},
        {"internaldrive", {47, 20}, kInk},            {"internaldrive", {50, 75}, kInk},
        {"internaldrive", {86, 14}, kClear},          {"clock", {50, 46}, kRed},
        {"clock", {30, 60}, kInk},                    {"clock", {50, 8}, kInk},
        {"cpu", {50, 50}, kRed},                      {"cpu", {20, 20}, kInk},
        {"cpu", {35, 20}, kClear},                    {"chart.bar", {18, 75}, kRed},
        {"chart.bar", {50, 63}, kMagenta},            {"chart.bar", {82, 50}, kBlue},
    };
    for (const Probe& probe : probes) {
        const QImage image = plate(QLatin1String(probe.name));
        // A hole has no colour to compare, so kClear selects the check for an empty pixel instead.
        if (probe.colour == kClear)
            EXPECT_TRUE(isClearAt(image, probe.at.x(), probe.at.y()))
                << probe.name << " at " << probe.at.x() << ", " << probe.at.y();
        else
            EXPECT_TRUE(isColour(image, probe.at.x(), probe.at.y(), probe.colour))
                << probe.name << " at " << probe.at.x() << ", " << probe.at.y() << ": "
                << test::hex(image, int(probe.at.x()), int(probe.at.y()));
    }
}

TEST_F(TeenagePlatesTest, SixPlatesLookTheSameInEveryInk)
{
    for (const char* name : {"folder", "folder.badge.plus", "record.circle", "stop.circle.fill", "tag", "chart.bar"}) {
        const QImage image = plate(QLatin1String(name));
        // Two checks for each plate: a second ink changes no pixel, and the first ink's exact
        // colour appears nowhere.
        EXPECT_EQ(image, plate(QLatin1String(name), 0xFF00FF)) << name;
        EXPECT_EQ(test::countOf(image, kInk), 0) << name;
    }
    // The counterpart: a plate that does use ink has to differ, which shows that the ink reaches
    // the drawer.
    EXPECT_NE(plate("trash"), plate("trash", 0xFF00FF)) << "the lid is ink";
}

TEST_F(TeenagePlatesTest, HolesShowWhatLiesUnderTheGlyphAtAnyScale)
{
    // Two scales, each reached in two ways, make four runs; at scale 1 both ways draw the same
    // thing.
    for (const double scale : {1.0, 2.0}) {
        for (const bool byRatio : {false, true}) {
            const QImage image = onGrey("doc.text", scale, byRatio);
            const std::string what = "scale " + std::to_string(scale) + (byRatio ? " by ratio" : " by painter");
            EXPECT_TRUE(isColour(image, 50, 30, 0x808080, scale)) << what;
            EXPECT_TRUE(isColour(image, 50, 15, kInk, scale)) << what;
            // Outside the plate, where the background has to stay untouched.
            EXPECT_TRUE(isColour(image, 5, 5, 0x808080, scale)) << what;
            EXPECT_TRUE(isColour(image, 65, 70, kInk, scale)) << what;
            // The plate's edge at 16 is sharp at the device's pixels.
            EXPECT_TRUE(isColour(image, 16.6, 50, kInk, scale)) << what;
            // At scale 2 the edge falls on pixel 32, and the probes on either side read pixels 33
            // and 30. At scale 1 they read 16 and 15.
            EXPECT_TRUE(isColour(image, 15.4, 50, 0x808080, scale)) << what;
        }
    }
}

TEST_F(TeenagePlatesTest, ATallRectangleStretchesPlatesButKeepsRadiiToTheWidth)
{
    // Twice as tall as wide, so heights and vertical places double while widths and radii stay.
    const QImage folder = plate("folder", kInk, QRectF(0, 0, 100, 200));
    // Tab (4, 28) 40 × 32, body (4, 52) 92 × 120, corners 4 and 6.
    EXPECT_TRUE(isColour(folder, 40, 30, kOrange));
    // Right of the tab, which ends at x = 4 + 40 = 44, and above the body, which starts at y = 52.
    EXPECT_TRUE(isClearAt(folder, 48, 40));
    EXPECT_TRUE(isColour(folder, 50, 56, kOrange));
    EXPECT_TRUE(isColour(folder, 50, 170, kOrange));
    // Just below the body, which ends at 52 + 120 = 172.
    EXPECT_TRUE(isClearAt(folder, 50, 173));
    // With radius 6 the corner is centred on (10, 166), and this point is about 4.3 from it, hence
    // inside. With radius 12 the centre would be (16, 160) and the point about 12.7 away, hence
    // outside.
    EXPECT_TRUE(isColour(folder, 6.5, 168.5, kOrange)) << "a corner of 6, not 12";
    // About 7.8 from the same centre (10, 166), so beyond the radius of 6.
    EXPECT_TRUE(isClearAt(folder, 4.5, 171.5));
}

TEST_F(TeenagePlatesTest, WithoutItsFaceTheDigitKeyPunchesAHeavySystemDigitThroughBothPlates)
{
    // With the face installed the digit would have another shape, and the measurements below would
    // not apply.
    ASSERT_FALSE(FontCatalog::face(QStringLiteral("Technotype34_EP-series_FX-MIC-Bold"), 12))
        << "the test expects the face to be missing";
    const QImage three = plate("3.square.fill");
    EXPECT_TRUE(isColour(three, 90, 90, kMagenta)) << "the back plate";
    EXPECT_TRUE(isColour(three, 8, 8, kInk)) << "the front plate";
    EXPECT_TRUE(isColour(three, 70, 70, kInk));

    int holes = 0;
    int throughBoth = 0;
    QRect extent;
    // Inside the front plate, clear of its rounded corners.
    for (int y = 11; y < 71; ++y) {
        for (int x = 11; x < 71; ++x) {
            // A pixel less than half covered counts as part of the hole, which settles the digit's
            // soft edges.
            if (qAlpha(three.pixel(x, y)) >= 128)
                continue;
            ++holes;
            // The part of the front plate that has the back plate behind it. Were the digit cut
            // from the front plate alone, magenta would fill these pixels and they would not be
            // counted as holes.
            throughBoth += x >= 25 && y >= 25;
            // Grows to the smallest rectangle around the holes; the empty rectangle it starts from
            // adds nothing.
            extent |= QRect(x, y, 1, 1);
        }
    }
    EXPECT_GT(throughBoth, 30) << "no magenta shows through the digit";
    // The left and top limits are the point (15, 10) from which the regular digit is drawn below.
    EXPECT_GE(extent.left(), 15);
    EXPECT_GE(extent.top(), 10);
    // Accepts 30 to 40 pixels: the digit itself is lower than its 48-point size.
    EXPECT_NEAR(extent.height(), 35, 5) << "a figure 48 points high in its line";

    // Heavier than the same face at its regular weight.
    QImage regular(100, 100, QImage::Format_ARGB32_Premultiplied);
    regular.fill(Qt::transparent);
    {
        QPainter painter(&regular);
        painter.setRenderHint(QPainter::Antialiasing);
        // The same digit, size and place as on the key, with the weight as the difference, so that
        // the two areas can be compared.
        ArtworkText::draw(painter, QStringLiteral("3"), ArtworkText::font({}, 48, QFont::Normal, painter), Qt::black,
                          QPointF(15, 10));
    }
    // Uses the same threshold of 128 as the hole count, so edge pixels are judged alike on both
    // sides.
    int regularArea = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            regularArea += qAlpha(regular.pixel(x, y)) >= 128;
    // Asks for 15 percent more area: against a regular digit of 400 pixels, the hole would need
    // more than 460.
    EXPECT_GT(holes, regularArea * 1.15) << holes << " against " << regularArea;

    struct Key {
        const char* name;
        QRgb back;
    };
    // Each digit has its own back colour; the magenta of "3.square.fill" was checked above.
    for (const Key& key : {Key{"1.square.fill", kOrange}, Key{"2.square.fill", kRed}, Key{"4.square.fill", kBlue}})
        EXPECT_TRUE(isColour(plate(QLatin1String(key.name)), 90, 90, key.back)) << key.name;
}

} // namespace
} // namespace tarnwick
