/*
 * Draws the glyphs of the bauhaus table into small images and compares single pixels with the
 * colours of the current palette. Most tests go through draw(), which looks a name up, fetches a
 * palette and returns a picture read as 100 by 100 pixels, so a fraction of the box times 100
 * gives the pixel. The list of probes covers the shapes and gaps of every glyph but the moon,
 * which has a test of its own. Theme and dark mode are shared settings that the palette is taken
 * from, so a test sets them before it draws.
 */
#include "GlyphFixture.h"
#include "ui/glyphs/BauhausGlyphs.h"

#include <QSet>

namespace tarnwick {
namespace {

using test::GlyphTest;

// The colours a point may have. All but `white` and `clear` come from the palette and can change
// with the theme; `clear` means that nothing is painted there.
enum class Role { ink, red, yellow, blue, white, clear };

// One point to check, with x and y as fractions of the box measured from its top left corner: 0.6,
// 0.5 is pixel 60, 50. Probes of one glyph stand together because the test draws again whenever
// the name changes; a scattered list would still pass but draw more often.
struct Probe {
    const char* name;
    double x;
    double y;
    Role role;
};

// Points of every drawing, chosen inside its shapes (or in the gaps
// between them), each with the colour the drawing must show there.
constexpr Probe kProbes[] = {
    {"chevron.left", 0.6, 0.5, Role::ink}, {"chevron.left", 0.8, 0.5, Role::clear},
    {"chevron.left", 0.3, 0.2, Role::clear},
    {"chevron.right", 0.4, 0.5, Role::ink}, {"chevron.right", 0.2, 0.5, Role::clear},
    {"chevron.right", 0.85, 0.5, Role::clear},
    {"chevron.up", 0.5, 0.6, Role::ink}, {"chevron.up", 0.5, 0.15, Role::clear}, {"chevron.up", 0.5, 0.85, Role::clear},
    {"chevron.down", 0.5, 0.4, Role::ink}, {"chevron.down", 0.5, 0.85, Role::clear},
    {"chevron.down", 0.5, 0.2, Role::clear},
    {"arrow.right", 0.3, 0.5, Role::ink}, {"arrow.right", 0.3, 0.3, Role::clear}, {"arrow.right", 0.7, 0.3, Role::ink},
    {"arrow.right", 0.97, 0.5, Role::clear},
    {"arrow.right.to.line", 0.3, 0.5, Role::ink}, {"arrow.right.to.line", 0.84, 0.5, Role::clear},
    {"arrow.right.to.line", 0.92, 0.2, Role::ink},
    {"arrow.down.circle", 0.5, 0.45, Role::white}, {"arrow.down.circle", 0.5, 0.85, Role::red},
    {"arrow.down.circle", 0.2, 0.5, Role::red}, {"arrow.down.circle", 0.02, 0.02, Role::clear},
    {"arrow.counterclockwise", 0.5, 0.9, Role::ink}, {"arrow.counterclockwise", 0.5, 0.5, Role::clear},
    {"arrow.counterclockwise", 0.2, 0.15, Role::ink},
    {"tag", 0.5, 0.3, Role::white}, {"tag", 0.5, 0.6, Role::red}, {"tag", 0.1, 0.1, Role::clear},
    {"folder", 0.25, 0.24, Role::ink}, {"folder", 0.5, 0.6, Role::blue}, {"folder", 0.05, 0.6, Role::ink},
    {"folder", 0.5, 0.88, Role::ink}, {"folder", 0.5, 0.92, Role::clear}, {"folder", 0.7, 0.22, Role::clear},
    {"folder.badge.plus", 0.25, 0.18, Role::ink}, {"folder.badge.plus", 0.15, 0.6, Role::yellow},
    {"folder.badge.plus", 0.5, 0.4, Role::ink}, {"folder.badge.plus", 0.36, 0.55, Role::ink},
    {"folder.badge.plus", 0.5, 0.85, Role::clear},
    {"trash", 0.15, 0.2, Role::ink}, {"trash", 0.5, 0.6, Role::red}, {"trash", 0.5, 0.05, Role::ink},
    {"trash", 0.1, 0.05, Role::clear}, {"trash", 0.12, 0.5, Role::clear},
    {"list.bullet", 0.5, 0.2, Role::ink}, {"list.bullet", 0.5, 0.38, Role::clear}, {"list.bullet", 0.5, 0.5, Role::ink},
    {"list.bullet", 0.5, 0.8, Role::ink},
    {"square.grid.2x2", 0.2, 0.2, Role::ink}, {"square.grid.2x2", 0.5, 0.5, Role::clear},
    {"square.grid.2x2", 0.7, 0.7, Role::ink}, {"square.grid.2x2", 0.7, 0.2, Role::ink},
    {"photo", 0.1, 0.1, Role::yellow}, {"photo", 0.5, 0.5, Role::ink}, {"photo", 0.97, 0.97, Role::clear},
    {"film", 0.45, 0.5, Role::white}, {"film", 0.2, 0.5, Role::red}, {"film", 0.97, 0.5, Role::clear},
    {"rectangle.stack", 0.5, 0.75, Role::ink}, {"rectangle.stack", 0.5, 0.44, Role::ink},
    {"rectangle.stack", 0.5, 0.2, Role::ink}, {"rectangle.stack", 0.15, 0.44, Role::clear},
    {"rectangle.stack", 0.5, 0.32, Role::clear},
    {"sidebar.left", 0.25, 0.5, Role::ink}, {"sidebar.left", 0.6, 0.5, Role::clear}, {"sidebar.left", 0.9, 0.5, Role::ink},
    {"sidebar.left", 0.6, 0.15, Role::ink},
    {"sidebar.right", 0.75, 0.5, Role::ink}, {"sidebar.right", 0.3, 0.5, Role::clear},
    {"sidebar.right", 0.1, 0.5, Role::ink},
    {"rectangle.split.2x1", 0.25, 0.5, Role::ink}, {"rectangle.split.2x1", 0.5, 0.5, Role::clear},
    {"rectangle.split.2x1", 0.75, 0.5, Role::ink}, {"rectangle.split.2x1", 0.25, 0.1, Role::clear},
    {"rectangle.righthalf.inset.filled", 0.7, 0.5, Role::ink},
    {"rectangle.righthalf.inset.filled", 0.3, 0.5, Role::clear},
    {"rectangle.righthalf.inset.filled", 0.7, 0.25, Role::clear},
    {"line.3.horizontal", 0.5, 0.25, Role::ink}, {"line.3.horizontal", 0.5, 0.4, Role::clear},
    {"line.3.horizontal", 0.5, 0.53, Role::ink}, {"line.3.horizontal", 0.5, 0.8, Role::ink},
    {"line.3.horizontal.decrease", 0.15, 0.25, Role::ink}, {"line.3.horizontal.decrease", 0.15, 0.53, Role::clear},
    {"line.3.horizontal.decrease", 0.3, 0.53, Role::ink}, {"line.3.horizontal.decrease", 0.3, 0.8, Role::clear},
    {"line.3.horizontal.decrease", 0.5, 0.8, Role::ink},
    {"magnifyingglass", 0.37, 0.37, Role::clear}, {"magnifyingglass", 0.37, 0.1, Role::ink},
    {"magnifyingglass", 0.8, 0.8, Role::ink}, {"magnifyingglass", 0.97, 0.97, Role::clear},
    {"magnifyingglass", 0.9, 0.7, Role::clear},
    {"xmark.circle.fill", 0.5, 0.5, Role::white}, {"xmark.circle.fill", 0.4, 0.4, Role::white},
    {"xmark.circle.fill", 0.5, 0.3, Role::ink}, {"xmark.circle.fill", 0.7, 0.7, Role::ink},
    {"xmark.circle.fill", 0.02, 0.02, Role::clear},
    {"xmark", 0.5, 0.5, Role::ink}, {"xmark", 0.3, 0.3, Role::ink}, {"xmark", 0.5, 0.3, Role::clear},
    {"xmark", 0.15, 0.15, Role::clear},
    {"plus", 0.5, 0.2, Role::ink}, {"plus", 0.2, 0.5, Role::ink}, {"plus", 0.2, 0.2, Role::clear},
    {"plus.circle", 0.5, 0.05, Role::ink}, {"plus.circle", 0.5, 0.2, Role::clear}, {"plus.circle", 0.5, 0.3, Role::ink},
    {"plus.circle", 0.3, 0.5, Role::ink}, {"plus.circle", 0.3, 0.3, Role::clear},
    {"plus.circle.fill", 0.5, 0.3, Role::white}, {"plus.circle.fill", 0.3, 0.3, Role::blue},
    {"plus.circle.fill", 0.02, 0.02, Role::clear},
    {"eject.fill", 0.5, 0.5, Role::ink}, {"eject.fill", 0.5, 0.67, Role::clear}, {"eject.fill", 0.5, 0.8, Role::ink},
    {"eject.fill", 0.15, 0.3, Role::clear},
    {"record.circle", 0.5, 0.5, Role::red}, {"record.circle", 0.5, 0.2, Role::clear},
    {"record.circle", 0.5, 0.06, Role::ink},
    {"stop.circle.fill", 0.5, 0.5, Role::white}, {"stop.circle.fill", 0.2, 0.5, Role::red},
    {"sun.max", 0.5, 0.5, Role::yellow}, {"sun.max", 0.78, 0.5, Role::ink}, {"sun.max", 0.92, 0.5, Role::ink},
    {"sun.max", 0.5, 0.92, Role::ink}, {"sun.max", 0.84, 0.5, Role::clear}, {"sun.max", 0.99, 0.5, Role::clear},
    {"sun.max", 0.79, 0.79, Role::ink},
    {"circle.lefthalf.filled", 0.3, 0.5, Role::ink}, {"circle.lefthalf.filled", 0.7, 0.5, Role::clear},
    {"circle.lefthalf.filled", 0.93, 0.5, Role::ink}, {"circle.lefthalf.filled", 0.48, 0.5, Role::ink},
    {"circle.lefthalf.filled", 0.5, 0.5, Role::clear},
    {"menubar.dock.rectangle", 0.08, 0.4, Role::ink}, {"menubar.dock.rectangle", 0.5, 0.4, Role::blue},
    {"menubar.dock.rectangle", 0.5, 0.85, Role::ink}, {"menubar.dock.rectangle", 0.5, 0.76, Role::clear},
    {"menubar.dock.rectangle", 0.2, 0.85, Role::clear},
    {"doc.text", 0.18, 0.5, Role::ink}, {"doc.text", 0.25, 0.5, Role::white}, {"doc.text", 0.5, 0.33, Role::ink},
    {"doc.text", 0.5, 0.42, Role::white}, {"doc.text", 0.5, 0.7, Role::ink}, {"doc.text", 0.1, 0.5, Role::clear},
    {"app.badge", 0.2, 0.2, Role::red}, {"app.badge", 0.7, 0.2, Role::yellow}, {"app.badge", 0.2, 0.7, Role::blue},
    {"app.badge", 0.7, 0.7, Role::ink}, {"app.badge", 0.5, 0.5, Role::clear},
    {"house", 0.5, 0.3, Role::red}, {"house", 0.25, 0.7, Role::ink}, {"house", 0.5, 0.8, Role::yellow},
    {"house", 0.1, 0.7, Role::clear},
    {"internaldrive", 0.4, 0.5, Role::yellow}, {"internaldrive", 0.79, 0.5, Role::ink},
    {"internaldrive", 0.5, 0.27, Role::ink}, {"internaldrive", 0.5, 0.15, Role::clear},
    {"externaldrive", 0.4, 0.5, Role::yellow}, {"externaldrive", 0.79, 0.5, Role::ink},
    {"clock", 0.3, 0.3, Role::yellow}, {"clock", 0.5, 0.3, Role::ink}, {"clock", 0.65, 0.5, Role::ink},
    {"clock", 0.5, 0.06, Role::ink}, {"clock", 0.5, 0.7, Role::yellow},
    {"building.columns", 0.5, 0.2, Role::ink}, {"building.columns", 0.2, 0.5, Role::ink},
    {"building.columns", 0.35, 0.5, Role::clear}, {"building.columns", 0.5, 0.5, Role::ink},
    {"building.columns", 0.5, 0.88, Role::ink}, {"building.columns", 0.5, 0.33, Role::clear},
    {"person.crop.square", 0.08, 0.5, Role::ink}, {"person.crop.square", 0.5, 0.37, Role::ink},
    {"person.crop.square", 0.3, 0.7, Role::ink}, {"person.crop.square", 0.3, 0.3, Role::clear},
    {"shield.lefthalf.filled", 0.5, 0.5, Role::blue}, {"shield.lefthalf.filled", 0.3, 0.5, Role::blue},
    {"shield.lefthalf.filled", 0.2, 0.8, Role::clear}, {"shield.lefthalf.filled", 0.5, 0.05, Role::clear},
    {"1.square.fill", 0.5, 0.5, Role::yellow}, {"1.square.fill", 0.1, 0.1, Role::clear},
    {"2.square.fill", 0.5, 0.7, Role::red}, {"2.square.fill", 0.2, 0.3, Role::clear},
    {"3.square.fill", 0.15, 0.15, Role::blue}, {"3.square.fill", 0.05, 0.05, Role::clear},
    {"4.square.fill", 0.15, 0.15, Role::ink}, {"4.square.fill", 0.05, 0.05, Role::clear},
    {"square.grid.3x3.fill", 0.2, 0.2, Role::ink}, {"square.grid.3x3.fill", 0.5, 0.5, Role::ink},
    {"square.grid.3x3.fill", 0.8, 0.8, Role::ink}, {"square.grid.3x3.fill", 0.35, 0.2, Role::clear},
    {"square.grid.3x3.fill", 0.2, 0.35, Role::clear},
    {"square.fill", 0.15, 0.15, Role::ink}, {"square.fill", 0.1, 0.1, Role::clear},
    {"star", 0.5, 0.5, Role::clear}, {"star", 0.5, 0.13, Role::ink}, {"star", 0.15, 0.15, Role::clear},
    {"star.fill", 0.5, 0.5, Role::yellow}, {"star.fill", 0.15, 0.15, Role::clear},
    {"info.circle", 0.5, 0.6, Role::ink}, {"info.circle", 0.5, 0.29, Role::ink}, {"info.circle", 0.5, 0.37, Role::clear},
    {"info.circle", 0.3, 0.5, Role::clear},
    {"globe", 0.3, 0.3, Role::blue}, {"globe", 0.3, 0.5, Role::white}, {"globe", 0.5, 0.3, Role::white},
    {"textformat", 0.2, 0.15, Role::ink}, {"textformat", 0.5, 0.8, Role::ink}, {"textformat", 0.2, 0.5, Role::clear},
    {"doc.zipper", 0.3, 0.5, Role::yellow}, {"doc.zipper", 0.5, 0.15, Role::ink}, {"doc.zipper", 0.5, 0.27, Role::yellow},
    {"doc.zipper", 0.16, 0.5, Role::ink}, {"doc.zipper", 0.05, 0.5, Role::clear},
    {"cpu", 0.25, 0.25, Role::ink}, {"cpu", 0.5, 0.5, Role::blue}, {"cpu", 0.1, 0.1, Role::clear},
    {"memorychip", 0.5, 0.5, Role::ink}, {"memorychip", 0.2, 0.15, Role::ink}, {"memorychip", 0.3, 0.15, Role::clear},
    {"network", 0.5, 0.5, Role::blue}, {"network", 0.15, 0.15, Role::clear},
    {"fanblades", 0.5, 0.5, Role::white}, {"fanblades", 0.3, 0.5, Role::ink},
    {"thermometer.medium", 0.5, 0.3, Role::ink}, {"thermometer.medium", 0.5, 0.85, Role::red},
    {"thermometer.medium", 0.5, 0.65, Role::red}, {"thermometer.medium", 0.3, 0.3, Role::clear},
    {"battery.100", 0.5, 0.5, Role::yellow}, {"battery.100", 0.5, 0.31, Role::ink},
    {"battery.100", 0.91, 0.5, Role::ink}, {"battery.100", 0.5, 0.2, Role::clear},
    {"chart.bar", 0.2, 0.8, Role::red}, {"chart.bar", 0.5, 0.8, Role::yellow}, {"chart.bar", 0.8, 0.8, Role::blue},
    {"chart.bar", 0.2, 0.4, Role::clear}, {"chart.bar", 0.35, 0.8, Role::clear},
};

// The 64 names in the table's order.
const QStringList& bauhausNames()
{
    // Written out by hand instead of being read from the table, so that a glyph dropped from the
    // table or added to it is noticed. The order has no effect on the tests, which compare sets or
    // walk through the whole list. A new glyph needs its name here, a new total in the size check
    // and some probes above.
    static const QStringList names{
        "chevron.left", "chevron.right", "chevron.up", "chevron.down", "arrow.right", "arrow.right.to.line",
        "arrow.down.circle", "arrow.counterclockwise", "tag", "folder", "folder.badge.plus", "trash", "list.bullet",
        "square.grid.2x2", "photo", "film", "rectangle.stack", "sidebar.left", "sidebar.right", "rectangle.split.2x1",
        "rectangle.righthalf.inset.filled", "line.3.horizontal", "line.3.horizontal.decrease", "magnifyingglass",
        "xmark.circle.fill", "xmark", "plus", "plus.circle", "plus.circle.fill", "eject.fill", "record.circle",
        "stop.circle.fill", "moon", "sun.max", "circle.lefthalf.filled", "menubar.dock.rectangle", "doc.text",
        "app.badge", "house", "internaldrive", "externaldrive", "clock", "building.columns", "person.crop.square",
        "shield.lefthalf.filled", "1.square.fill", "2.square.fill", "3.square.fill", "4.square.fill",
        "square.grid.3x3.fill", "square.fill", "star", "star.fill", "info.circle", "globe", "textformat", "doc.zipper",
        "cpu", "memorychip", "network", "fanblades", "thermometer.medium", "battery.100", "chart.bar"};
    return names;
}

class BauhausGlyphsTest : public GlyphTest {
protected:
    // Puts the theme in force before each test. Tests that need another theme or glass call
    // useBuiltIn() again themselves.
    void SetUp() override { useBuiltIn(QStringLiteral("bauhaus")); }

    // Draws with a palette the caller already holds, so that the picture and the expected colours
    // come from the same one.
    static QImage draw(const QString& name, const Glyphs::Palette& palette)
    {
        const auto entry = Glyphs::bauhaus().constFind(name);
        if (entry == Glyphs::bauhaus().constEnd()) {
            // An unknown name fails the test and gives a null image. Comparing two null images
            // would succeed, so without this report a missing glyph could pass a test that only
            // compares drawings.
            ADD_FAILURE() << name.toStdString() << " is not in the table";
            return {};
        }
        return drawing(*entry, palette);
    }

    // The palette is fetched anew at each call, so the picture follows the theme and dark mode in
    // force at that moment. The first argument of palette() is left empty, as it is throughout
    // these tests.
    static QImage draw(const QString& name, bool selected = false)
    {
        return draw(name, Glyphs::palette(std::nullopt, selected));
    }

    // Turns a role into the colour expected in the picture. There is no default case, so a
    // compiler that warns about switches can point out a role added later and forgotten here.
    static QRgb colour(Role role, const Glyphs::Palette& palette)
    {
        switch (role) {
        case Role::ink: return palette.ink.rgb();
        case Role::red: return palette.red.rgb();
        case Role::yellow: return palette.yellow.rgb();
        case Role::blue: return palette.blue.rgb();
        // White is fixed and does not come from the palette: it must stay the same in dark mode
        // and in light.
        case Role::white: return qRgb(255, 255, 255);
        case Role::clear: break;
        }
        // Transparent black. The probe test never compares against it, since it sends clear points
        // to isClear() instead.
        return 0;
    }
};

TEST_F(BauhausGlyphsTest, TheTableHoldsTheSixtyFourNamesAndEveryOneDraws)
{
    // Comparing sets leaves the order of the keys out of it and fails in both directions, for a
    // name missing from the table and for one too many.
    const QStringList names = Glyphs::bauhaus().keys();
    EXPECT_EQ(QSet<QString>(names.cbegin(), names.cend()),
              QSet<QString>(bauhausNames().cbegin(), bauhausNames().cend()));
    // Also guards the list itself: had it held a name twice, the sets could still agree, but on 63
    // names.
    EXPECT_EQ(Glyphs::bauhaus().size(), 64);
    for (const QString& name : bauhausNames()) {
        const QImage image = draw(name);
        int inked = 0;
        // Counts fully opaque pixels, each comparison adding 0 or 1. Softened edge pixels do not
        // count, so more than 300 out of 10,000, over 3 percent, must be solidly covered. A glyph
        // that draws nothing, or only faint traces, fails.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                inked += qAlpha(image.pixel(x, y)) == 255;
        EXPECT_GT(inked, 300) << name.toStdString();
    }
    EXPECT_FALSE(Glyphs::bauhaus().contains(QStringLiteral("bell"))) << "the meeting glyphs join only the style tables";
}

TEST_F(BauhausGlyphsTest, EveryDrawingShowsItsShapesAndColoursAtItsPointsInDarkAndLight)
{
    for (const bool dark : {false, true}) {
        // Dark mode has to be set before the palette is fetched, because the palette already holds
        // resolved colours.
        Theme::setDark(dark);
        const Glyphs::Palette palette = Glyphs::palette(std::nullopt, false);
        // Ties the ink to the theme's text colour. The probes compare a drawing with the palette
        // it was made from, so they alone would not notice a palette with the wrong ink.
        EXPECT_EQ(palette.ink, Theme::text().resolve(dark));
        // Remembers which glyph `image` shows, so that one drawing serves all its probes. Both
        // variables start afresh in each mode; kept outside the loop, a picture made with the
        // light palette could be checked against the dark one.
        QString last;
        QImage image;
        for (const Probe& probe : kProbes) {
            if (last != QLatin1String(probe.name)) {
                last = QLatin1String(probe.name);
                image = draw(last, palette);
            }
            const QRgb pixel = at(image, probe.x, probe.y);
            // Names the glyph, the point, the mode and the colour found, since one failing line
            // has to tell which of several hundred probes it was.
            const std::string where = std::string(probe.name) + " at (" + std::to_string(probe.x) + ", "
                + std::to_string(probe.y) + ") dark " + std::to_string(dark) + ": " + test::hex(image, int(probe.x * 100), int(probe.y * 100));
            // A clear point has no colour to compare, so only its transparency is checked. For the
            // others the fraction is rounded down to a pixel, and binary fractions can land one
            // lower than expected: 0.29 times 100 is just under 29 and gives pixel 28. Points are
            // best chosen a little inside a shape or a gap, so that one pixel does not matter.
            if (probe.role == Role::clear)
                EXPECT_TRUE(isClear(pixel)) << where;
            else
                EXPECT_TRUE(test::near(image, int(std::floor(probe.x * 100)), int(std::floor(probe.y * 100)),
                                       colour(probe.role, palette), 1))
                    << where;
        }
    }
}

TEST_F(BauhausGlyphsTest, TheFolderOutlineIs128HundredthsOfAPointWideAtSixteenPoints)
{
    // A 16-point box drawn at 6.25 pixels a point: the body's left edge at
    // 0.8 points carries a stroke from 0.16 to 1.44 points, pixels 1 to 9.
    const Glyphs::Palette palette = Glyphs::palette(std::nullopt, false);
    // The image is made by hand here because the glyph must believe that its box is 16 points
    // wide, while the picture has enough pixels to measure the stroke.
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it has to be cleared before anything is painted or
    // tested for transparency.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // 100 / 16 is 6.25 pixels a point, so the stroke of 1.28 points becomes exactly 8 pixels.
        painter.scale(100.0 / 16, 100.0 / 16);
        Glyphs::bauhaus().value(QStringLiteral("folder"))(painter, QRectF(0, 0, 16, 16), palette);
    }
    // Row 60 is 9.6 points down, on the straight part of the left edge and away from the tab and
    // the corners.
    const int row = 60;
    // Pixel 0 ends at 0.16 points, just where the stroke begins, so a wider stroke or one moved to
    // the left would colour it.
    EXPECT_TRUE(isClear(image.pixel(0, row)));
    // The stroke runs from 0.16 × 6.25 = 1 to 1.44 × 6.25 = 9, which fills pixels 1 to 8
    // completely. With both ends on pixel borders no softened pixel lies between, and full ink can
    // be demanded of all eight.
    for (int x = 1; x <= 8; ++x)
        EXPECT_TRUE(test::near(image, x, row, palette.ink.rgb(), 1)) << x << ": " << test::hex(image, x, row);
    // Pixel 9 is the first one past the stroke and already shows the blue body, which fixes the
    // inner edge as the check on pixel 0 fixes the outer one.
    EXPECT_TRUE(test::near(image, 9, row, palette.blue.rgb(), 1)) << test::hex(image, 9, row);
}

TEST_F(BauhausGlyphsTest, TheMoonIsAChromeDiscPaintedOverTheInk)
{
    for (const bool dark : {false, true}) {
        Theme::setDark(dark);
        const Glyphs::Palette palette = Glyphs::palette(std::nullopt, false);
        const QRgb chrome = Theme::chrome().resolve(dark).rgb();
        // If chrome and ink were equal, the covering disc could not be told from the disc under
        // it, and the checks below would say nothing.
        ASSERT_NE(chrome, palette.ink.rgb());
        // On a selected row's green the covering disc shows as a disc.
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        // An opaque green that is neither ink nor chrome. On a transparent image one could not see
        // whether the second disc is painted or cuts a hole; here a hole would differ from chrome.
        image.fill(QColor(0x20, 0xA0, 0x40));
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            Glyphs::bauhaus().value(QStringLiteral("moon"))(painter, QRectF(0, 0, 100, 100), palette);
        }
        // The four points cover each way the discs can overlap: here only the ink disc, then both
        // discs, then only the covering disc, and last neither of them.
        EXPECT_TRUE(test::near(image, 20, 60, palette.ink.rgb(), 1)) << "the crescent, dark " << dark;
        EXPECT_TRUE(test::near(image, 60, 30, chrome, 1)) << "over the ink disc";
        EXPECT_TRUE(test::near(image, 95, 37, chrome, 1)) << "beyond the ink disc, on the background";
        // The number is the fill colour from above, written in one piece without an alpha byte. It
        // shows that the glyph leaves the rest of its box untouched.
        EXPECT_TRUE(test::near(image, 97, 90, 0x20A040, 1)) << "the background elsewhere";
    }
}

TEST_F(BauhausGlyphsTest, ASelectedRowChangesNoDrawing)
{
    // Compares whole pictures, not single points, so any pixel that depended on the selected flag
    // would fail. This matters for rows that change their background when selected: the glyph on
    // top keeps its colours.
    for (const QString& name : bauhausNames())
        EXPECT_EQ(draw(name, true), draw(name, false)) << name.toStdString();
}

TEST_F(BauhausGlyphsTest, BauhausWithGlassMutesThePrimariesAndNothingElseDoes)
{
    // One combination of theme and glass with the three colours it must give. The colours are
    // written as numbers and not read from the palette, because the palette's choice is what is
    // being tested.
    struct Case {
        const char* theme;
        bool glass;
        QRgb red;
        QRgb yellow;
        QRgb blue;
    };
    // The first case has both conditions, the bauhaus theme and glass, and expects the muted
    // colours. The second takes away the glass and the other two take away the theme; each of them
    // must give the full primaries, so neither condition is enough alone.
    for (const Case c : {Case{"bauhaus", true, 0xC8634A, 0xD9B45A, 0x5E9C8A},
                         Case{"bauhaus", false, 0xE3362B, 0xF2C230, 0x2563EB},
                         Case{"graphite", true, 0xE3362B, 0xF2C230, 0x2563EB},
                         Case{"mono-flat", true, 0xE3362B, 0xF2C230, 0x2563EB}}) {
        // Replaces the theme set in SetUp() and has to come before draw(), which reads the
        // palette.
        useBuiltIn(QLatin1String(c.theme), c.glass);
        // The expected colours are the same in both passes, so dark mode must not shift the
        // primaries.
        for (const bool dark : {false, true}) {
            Theme::setDark(dark);
            // This glyph shows all three primaries at once, in bars side by side. At a height of
            // 80 the points x = 20, 50 and 80 each fall inside a different bar, away from its
            // softened edges, so the colours can be held to a stricter limit than in the other
            // tests.
            const QImage image = draw(QStringLiteral("chart.bar"));
            const std::string what = std::string(c.theme) + " glass " + std::to_string(c.glass);
            EXPECT_TRUE(test::near(image, 20, 80, c.red, 0)) << what << ": " << test::hex(image, 20, 80);
            EXPECT_TRUE(test::near(image, 50, 80, c.yellow, 0)) << what << ": " << test::hex(image, 50, 80);
            EXPECT_TRUE(test::near(image, 80, 80, c.blue, 0)) << what << ": " << test::hex(image, 80, 80);
        }
    }
}

TEST_F(BauhausGlyphsTest, RingsReachHalfTheirWidthBeyondTheirPath)
{
    // "record.circle"'s ring of width 0.1 around a radius of 0.42 spans
    // 0.03 to 0.97 of the box.
    const QImage image = draw(QStringLiteral("record.circle"));
    // The outer edge lies at 0.5 - 0.42 - 0.05 = 0.03, so pixel 3, from 0.03 to 0.04, is the first
    // inside the ring. On the far side pixel 96, which ends at 0.97, is the last.
    EXPECT_GT(qAlpha(image.pixel(50, 3)), 200);
    EXPECT_GT(qAlpha(image.pixel(50, 96)), 200);
    EXPECT_GT(qAlpha(image.pixel(3, 50)), 200);
    // Pixels 2 and 97 are the neighbours just outside. The limits of 16 and 200 leave room for
    // softened edges, as a curve does not fill its outermost pixel completely, yet a ring off by
    // one pixel would still break one of them.
    EXPECT_LT(qAlpha(image.pixel(50, 2)), 16);
    EXPECT_LT(qAlpha(image.pixel(50, 97)), 16);
    EXPECT_LT(qAlpha(image.pixel(97, 50)), 16);
}

TEST_F(BauhausGlyphsTest, TheDrivesDrawOnePictureAndTheNumberedSquaresFourDifferentOnes)
{
    // Two names in the table, one picture: a change to one drive has to be made to the other as
    // well.
    EXPECT_EQ(draw(QStringLiteral("internaldrive")), draw(QStringLiteral("externaldrive")));
    QSet<QByteArray> numbered;
    for (const char* name : {"1.square.fill", "2.square.fill", "3.square.fill", "4.square.fill"}) {
        const QImage image = draw(QLatin1String(name));
        // The key is a copy of the picture's raw bytes, so it outlives `image`, which goes at the
        // end of each round.
        numbered.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    // A set keeps equal entries once, so two squares that looked alike would leave 3 or fewer.
    EXPECT_EQ(numbered.size(), 4);
}

} // namespace
} // namespace tarnwick
