// The teenage style's drawn glyphs: plates of flat colour in the ink and
// the hardware colours, holes punched out after all fills.
#include "core/artwork/ArtworkText.h"
#include "ui/glyphs/GlyphUnits.h"
#include "ui/glyphs/TeenageGlyphs.h"

#include <QImage>
#include <QTransform>

#include <cmath>
#include <functional>
#include <utility>

namespace tarnwick::TeenageGlyphs {
namespace {

using GlyphArtwork::Units;

// Paints on a transparent layer of the device pixels `rect` covers, then
// lays the layer over what the painter holds: a hole punched on the layer
// shows the background instead of erasing it.
void onLayer(QPainter& painter, const QRectF& rect, const std::function<void(QPainter&)>& paint)
{
    // Includes the device's pixel ratio, so the mapped rectangle counts real pixels. toAlignedRect
    // rounds outwards to keep partly covered edge pixels: x from 10.5 to 26.5 at ratio 1 becomes
    // 10 to 27, a layer 17 pixels wide.
    const QTransform toDevice = painter.deviceTransform();
    const QRect pixels = toDevice.mapRect(rect).toAlignedRect();
    if (pixels.isEmpty())
        return;
    // Destination-out needs an alpha channel to clear. An image that cannot be allocated is null,
    // and the glyph is then skipped.
    QImage layer(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    // A new QImage holds uninitialised memory, so it must be cleared before anything is painted.
    layer.fill(Qt::transparent);
    {
        // The block ends this painter before the layer's pixel ratio is changed and the layer is
        // drawn.
        QPainter onIt(&layer);
        // A new painter starts with default hints; without this the plates would lose the caller's
        // antialiasing.
        onIt.setRenderHints(painter.renderHints());
        // Maps to device pixels first, then shifts the covered area's corner to the layer's
        // origin, so the routine can keep using the caller's coordinates.
        onIt.setTransform(toDevice * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
        paint(onIt);
    }
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Set only now: while the layer was painted its ratio had to be 1, since the transform already
    // held the scale.
    layer.setDevicePixelRatio(ratio);
    painter.save();
    // Dropping the world transform leaves just the device ratio, so the layer lands pixel for
    // pixel. At ratio 2, a corner at pixel (21, 8) is drawn at (10.5, 4).
    painter.setTransform(QTransform());
    painter.drawImage(QPointF(pixels.topLeft()) / ratio, layer);
    painter.restore();
}

// Punches the shape out of what the glyph has painted so far.
void cut(const Units& g, const QPainterPath& path)
{
    // Destination-out scales what is there by one minus the source's alpha, so only the opacity of
    // the black counts, not its colour. A fill made after a cut would close the hole again, hence
    // the routines fill first.
    g.painter.save();
    g.painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    g.painter.fillPath(path, Qt::black);
    g.painter.restore();
}

using PlateRoutine = void (*)(const Units& units, const QColor& ink);

// Units gets the original rectangle because the layer's transform already maps it. The inner
// lambda may capture by reference since onLayer runs it before returning. A routine sees only the
// ink; the palette's other colours and its selected flag are not passed on.
Glyphs::Drawer plate(PlateRoutine routine)
{
    return [routine](QPainter& painter, const QRectF& rect, const Glyphs::Palette& palette) {
        onLayer(painter, rect, [&](QPainter& layer) { routine(Units{layer, rect}, palette.ink); });
    };
}

// The triangle's tip at (0.46, 0.56) runs into the bar, so the two cuts join into one hole;
// cutting the overlap twice changes nothing.
void arrowCounterclockwise(const Units& g, const QColor& ink)
{
    g.fill(g.oval(0.08, 0.08, 0.84, 0.84), ink);
    cut(g, g.line({{0.3, 0.3}, {0.62, 0.3}, {0.46, 0.56}}, true));
    cut(g, g.rr(0.42, 0.42, 0.32, 0.12, 0.02));
}

// Both bars are centred on 0.5: 0.44 + 0.12 / 2 and 0.24 + 0.52 / 2.
void plusCircle(const Units& g, const QColor& ink)
{
    g.fill(g.oval(0.06, 0.06, 0.88, 0.88), ink);
    cut(g, g.rr(0.44, 0.24, 0.12, 0.52, 0.02));
    cut(g, g.rr(0.24, 0.44, 0.52, 0.12, 0.02));
}

// The dot and the stem are ink laid over the blue disc, not holes, so the disc must be filled
// first.
void infoCircle(const Units& g, const QColor& ink)
{
    g.fill(g.oval(0.06, 0.06, 0.88, 0.88), hardwareBlue());
    g.fill(g.oval(0.43, 0.2, 0.14, 0.14), ink);
    g.fill(g.rr(0.43, 0.42, 0.14, 0.38, 0.02), ink);
}

void star(const Units& g, const QColor& ink) { g.fill(GlyphArtwork::starPath(g.rect), ink); }

void sidebarLeft(const Units& g, const QColor& ink)
{
    g.fill(g.rr(0.06, 0.16, 0.88, 0.68, 0.06), ink);
    g.fill(g.rr(0.06, 0.16, 0.32, 0.68, 0.06), hardwareBlue());
}

// The blue panel ends where the ink plate does, 0.62 + 0.32 = 0.06 + 0.88 = 0.94, and has the same
// radius, so their outer corners coincide.
void sidebarRight(const Units& g, const QColor& ink)
{
    g.fill(g.rr(0.06, 0.16, 0.88, 0.68, 0.06), ink);
    g.fill(g.rr(0.62, 0.16, 0.32, 0.68, 0.06), hardwareBlue());
}

// The plates end at 0.48 and start at 0.52; the gap between them is left unpainted and needs no
// cut.
void rectangleSplit(const Units& g, const QColor& ink)
{
    g.fill(g.rr(0.06, 0.16, 0.42, 0.68, 0.06), ink);
    g.fill(g.rr(0.52, 0.16, 0.42, 0.68, 0.06), ink);
}

void rectangleRightHalfInset(const Units& g, const QColor& ink)
{
    g.fill(g.rr(0.06, 0.16, 0.88, 0.68, 0.06), ink);
    g.fill(g.rr(0.52, 0.24, 0.34, 0.52, 0.03), hardwareMagenta());
}

// The lower hole reaches the plate's bottom edge, 0.58 + 0.34 = 0.08 + 0.84 = 0.92, so the shape
// is open below.
void personCropSquare(const Units& g, const QColor& ink)
{
    g.fill(g.rr(0.08, 0.08, 0.84, 0.84, 0.06), ink);
    cut(g, g.oval(0.36, 0.22, 0.28, 0.28));
    cut(g, g.rr(0.24, 0.58, 0.52, 0.34, 0.1));
}

// The body ends at 0.84 and the terminal starts at 0.86; both are centred at height 0.5.
void battery(const Units& g, const QColor& ink)
{
    g.fill(g.rr(0.04, 0.28, 0.8, 0.44, 0.04), hardwareRed());
    g.fill(g.rr(0.86, 0.4, 0.08, 0.2, 0.02), ink);
}

// The tab reaches down to 0.3 and the body starts at 0.26; the overlap in one colour hides the
// tab's lower corners.
void folderPlates(const Units& g)
{
    g.fill(g.rr(0.04, 0.14, 0.4, 0.16, 0.04), hardwareOrange());
    g.fill(g.rr(0.04, 0.26, 0.92, 0.6, 0.06), hardwareOrange());
}

void folder(const Units& g, const QColor&) { folderPlates(g); }

void folderBadgePlus(const Units& g, const QColor&)
{
    folderPlates(g);
    cut(g, g.rr(0.44, 0.36, 0.12, 0.4, 0.01));
    cut(g, g.rr(0.3, 0.5, 0.4, 0.12, 0.01));
}

void recordCircle(const Units& g, const QColor&) { g.fill(g.oval(0.1, 0.1, 0.8, 0.8), hardwareRed()); }

void stopCircleFill(const Units& g, const QColor&)
{
    g.fill(g.oval(0.06, 0.06, 0.88, 0.88), hardwareRed());
    cut(g, g.rr(0.34, 0.34, 0.32, 0.32, 0.02));
}

void photo(const Units& g, const QColor& ink)
{
    g.fill(g.rr(0.06, 0.14, 0.88, 0.72, 0.06), hardwareOrange());
    g.fill(g.oval(0.5, 0.26, 0.28, 0.28), ink);
}

void film(const Units& g, const QColor& ink)
{
    g.fill(g.rr(0.06, 0.14, 0.88, 0.72, 0.06), hardwareBlue());
    g.fill(g.line({{0.4, 0.32}, {0.4, 0.68}, {0.7, 0.5}}, true), ink);
}

// The ink plate goes on last and leaves a strip of the rear one, 0.76 to 0.94, showing on the
// right and below.
void rectangleStack(const Units& g, const QColor& ink)
{
    g.fill(g.rr(0.24, 0.24, 0.7, 0.7, 0.05), hardwareMagenta());
    g.fill(g.rr(0.06, 0.06, 0.7, 0.7, 0.05), ink);
}

void docText(const Units& g, const QColor& ink)
{
    g.fill(g.rr(0.16, 0.06, 0.68, 0.88, 0.05), ink);
    cut(g, g.rr(0.28, 0.26, 0.44, 0.09, 0.01));
    cut(g, g.rr(0.28, 0.46, 0.44, 0.09, 0.01));
    cut(g, g.rr(0.28, 0.66, 0.28, 0.09, 0.01));
}

void tag(const Units& g, const QColor&)
{
    g.fill(g.line({{0.08, 0.14}, {0.58, 0.14}, {0.92, 0.5}, {0.58, 0.86}, {0.08, 0.86}}, true), hardwareMagenta());
    cut(g, g.oval(0.2, 0.42, 0.16, 0.16));
}

// The slots are cut after the lid and handle but touch only the body. They span 0.36 to 0.46 and
// 0.54 to 0.64, mirrored about the middle.
void trash(const Units& g, const QColor& ink)
{
    g.fill(g.rr(0.2, 0.3, 0.6, 0.62, 0.04), hardwareRed());
    g.fill(g.rr(0.1, 0.14, 0.8, 0.1, 0.02), ink);
    g.fill(g.rr(0.38, 0.04, 0.24, 0.08, 0.02), ink);
    cut(g, g.rr(0.36, 0.42, 0.1, 0.38, 0.01));
    cut(g, g.rr(0.54, 0.42, 0.1, 0.38, 0.01));
}

// The walls start at 0.46, above the roof's base at 0.5, so they cover its lower edge and no seam
// shows. The door goes on last and shares the walls' bottom at 0.92.
void house(const Units& g, const QColor& ink)
{
    g.fill(g.line({{0.04, 0.5}, {0.96, 0.5}, {0.5, 0.08}}, true), hardwareRed());
    g.fill(g.rr(0.16, 0.46, 0.68, 0.46, 0.02), ink);
    g.fill(g.rr(0.42, 0.62, 0.16, 0.3, 0.01), hardwareOrange());
}

void keypad(const Units& g, const QColor& ink)
{
    // Columns step by 0.22 and rows by 0.23 for keys of 0.16, so the last key ends at 0.8 across
    // and 0.91 down. Only the top left key is orange.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r)
            g.fill(g.rr(0.2 + 0.22 * c, 0.06 + 0.23 * r, 0.16, 0.16, 0.02), c == 0 && r == 0 ? hardwareOrange() : ink);
}

// Nine keys, column by column, the centre one in `centre`.
void nineKeys(const Units& g, const QColor& ink, double start, double side, const QColor& centre)
{
    // The step is fixed at 0.3, so side must stay below that to leave gaps. The grid is centred
    // when start + side / 2 is 0.2, as with 0.08 and 0.24 or 0.1 and 0.2.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            g.fill(g.rr(start + 0.3 * c, start + 0.3 * r, side, side, 0.02), c == 1 && r == 1 ? centre : ink);
}

void squareGrid3x3(const Units& g, const QColor& ink) { nineKeys(g, ink, 0.08, 0.24, hardwareBlue()); }

void cpu(const Units& g, const QColor& ink) { nineKeys(g, ink, 0.1, 0.2, hardwareRed()); }

void internalDrive(const Units& g, const QColor& ink)
{
    g.fill(g.line({{0.12, 0.12}, {0.76, 0.12}, {0.88, 0.24}, {0.88, 0.88}, {0.12, 0.88}}, true), hardwareRed());
    g.fill(g.rr(0.3, 0.12, 0.34, 0.22, 0.01), ink);
    g.fill(g.rr(0.22, 0.58, 0.56, 0.3, 0.01), ink);
}

// The crown ends at 0.14, clear of the disc's top at 0.18. The hand runs from 0.34 to 0.58, just
// past the disc's centre at 0.56.
void clock(const Units& g, const QColor& ink)
{
    g.fill(g.oval(0.12, 0.18, 0.76, 0.76), ink);
    g.fill(g.rr(0.4, 0.02, 0.2, 0.12, 0.01), ink);
    g.fill(g.rr(0.46, 0.34, 0.08, 0.24, 0.02), hardwareRed());
}

// The bars differ in height but all stand on 0.92, for example 0.58 + 0.34 and 0.12 + 0.8.
void chartBar(const Units& g, const QColor&)
{
    g.fill(g.rr(0.08, 0.58, 0.2, 0.34, 0.02), hardwareRed());
    g.fill(g.rr(0.4, 0.34, 0.2, 0.58, 0.02), hardwareMagenta());
    g.fill(g.rr(0.72, 0.12, 0.2, 0.8, 0.02), hardwareBlue());
}

} // namespace

// Digit and accent are captured by value because the drawer outlives this call. Both plates share
// one layer, so a single punch goes through them together and shows the background, not the
// accent.
Glyphs::Drawer digitKey(QChar digit, const QColor& accent)
{
    return [digit, accent](QPainter& painter, const QRectF& rect, const Glyphs::Palette& palette) {
        onLayer(painter, rect, [&](QPainter& layer) {
            const Units g{layer, rect};
            g.fill(g.rr(0.24, 0.24, 0.7, 0.7, 0.05), accent);
            g.fill(g.rr(0.06, 0.06, 0.7, 0.7, 0.05), palette.ink);
            const double width = rect.width();
            // Sizes follow the glyph's width: at 24 points, 12.48 for the named face and 11.52 for
            // the fallback.
            const QFont font = ArtworkText::font({{QStringLiteral("Technotype34_EP-series_FX-MIC-Bold"), 0.52 * width}},
                                                 0.48 * width, QFont::ExtraBold, layer);
            layer.save();
            layer.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            ArtworkText::draw(layer, QString(digit), font, Qt::black, GlyphArtwork::point(rect, 0.15, 0.1));
            layer.restore();
        });
    };
}

const Glyphs::Table& plates()
{
    // Built once, on the first call, and then shared by reference; callers such as build copy the
    // entries they need.
    static const Glyphs::Table table = [] {
        const std::pair<const char*, Glyphs::Drawer> entries[] = {
            {"arrow.counterclockwise", plate(arrowCounterclockwise)},
            {"plus.circle", plate(plusCircle)},
            {"info.circle", plate(infoCircle)},
            {"star", plate(star)},
            {"sidebar.left", plate(sidebarLeft)},
            {"sidebar.right", plate(sidebarRight)},
            {"rectangle.split.2x1", plate(rectangleSplit)},
            {"rectangle.righthalf.inset.filled", plate(rectangleRightHalfInset)},
            {"person.crop.square", plate(personCropSquare)},
            {"battery.100", plate(battery)},
            {"folder", plate(folder)},
            {"folder.badge.plus", plate(folderBadgePlus)},
            {"record.circle", plate(recordCircle)},
            {"stop.circle.fill", plate(stopCircleFill)},
            {"photo", plate(photo)},
            {"film", plate(film)},
            {"rectangle.stack", plate(rectangleStack)},
            {"doc.text", plate(docText)},
            {"tag", plate(tag)},
            {"trash", plate(trash)},
            {"house", plate(house)},
            {"square.grid.2x2", plate(keypad)},
            {"square.grid.3x3.fill", plate(squareGrid3x3)},
            {"internaldrive", plate(internalDrive)},
            {"clock", plate(clock)},
            {"cpu", plate(cpu)},
            {"chart.bar", plate(chartBar)},
            {"1.square.fill", digitKey(u'1', hardwareOrange())},
            {"2.square.fill", digitKey(u'2', hardwareRed())},
            {"3.square.fill", digitKey(u'3', hardwareMagenta())},
            {"4.square.fill", digitKey(u'4', hardwareBlue())},
        };
        // The reserve matches the list's 31 entries and only saves rehashing. A name listed twice
        // would silently keep its later drawer.
        Glyphs::Table built;
        built.reserve(31);
        for (const auto& [name, drawer] : entries)
            built.insert(QString::fromLatin1(name), drawer);
        return built;
    }();
    return table;
}

} // namespace tarnwick::TeenageGlyphs
