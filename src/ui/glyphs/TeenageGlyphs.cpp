/*
 * Builds the lookup from symbol names to drawing functions and supplies the drawers that recolour
 * a glyph or show a sheet icon. build fills one table in passes, where an insert replaces what an
 * earlier pass stored under the same name, and table keeps one result for the life of the process.
 * A drawer runs later, given a painter, a rectangle and a palette; a sheet icon's drawer goes
 * through drawArt, which fetches a raster of fitting size and turns it in place.
 */
#include "ui/glyphs/TeenageGlyphs.h"

#include "core/theme/Appearance.h"
#include "ui/glyphs/BauhausGlyphs.h"
#include "ui/glyphs/GlyphArtwork.h"

#include <QPaintDevice>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarnwick::TeenageGlyphs {
namespace {

using Icon = TeenageArtwork::Icon;

// The sheet's icons that stand for symbols, in the order of their list.
const std::pair<const char*, Art> kArtEntries[] = {
    {"chevron.left", {Icon::play, 180, false}},
    {"chevron.right", {Icon::play, 0, false}},
    {"chevron.up", {Icon::play, -90, false}},
    {"chevron.down", {Icon::play, 90, false}},
    {"arrow.right", {Icon::copy, 0, false}},
    {"arrow.right.to.line", {Icon::scissors, 0, false}},
    {"list.bullet", {Icon::hatch, 0, false}},
    {"square.grid.2x2", {Icon::keypad, 0, false}},
    {"photo", {Icon::pad, 0, false}},
    {"sidebar.left", {Icon::panelBlue, 0, true}},
    {"sidebar.right", {Icon::panelOrange, 0, false}},
    {"record.circle", {Icon::record, 0, false}},
    {"sun.max", {Icon::sun, 0, false}},
    {"circle.lefthalf.filled", {Icon::stereo, 0, false}},
    {"menubar.dock.rectangle", {Icon::laptop, 0, false}},
    {"arrow.down.circle", {Icon::paste, 0, false}},
    {"app.badge", {Icon::pads, 0, false}},
    {"internaldrive", {Icon::floppy, 0, false}},
    {"externaldrive", {Icon::usb, 0, false}},
    {"clock", {Icon::stopwatch, 0, false}},
    {"building.columns", {Icon::gramophone, 0, false}},
    {"person.crop.square", {Icon::head, 0, false}},
    {"shield.lefthalf.filled", {Icon::umbrella, 0, false}},
    {"globe", {Icon::midi, 0, false}},
    {"network", {Icon::midi, 0, false}},
    {"cpu", {Icon::tube, 0, false}},
    {"memorychip", {Icon::piano, 0, false}},
    {"battery.100", {Icon::battery, 0, false}},
    {"arrow.counterclockwise", {Icon::loop, 0, false}},
    {"doc.zipper", {Icon::striped, 0, false}},
    {"textformat", {Icon::keyA, 0, false}},
    {"exclamationmark.triangle", {Icon::clip, 0, false}},
    {"exclamationmark.triangle.fill", {Icon::clip, 0, false}},
};

} // namespace

// fromRgb ignores the alpha bits, so these six-digit values give opaque colours.
QColor hardwareRed() { return QColor::fromRgb(0xE52817); }
QColor hardwareOrange() { return QColor::fromRgb(0xF15A22); }
QColor hardwareBlue() { return QColor::fromRgb(0x5394B5); }
QColor hardwareMagenta() { return QColor::fromRgb(0xBC487D); }

const Glyphs::Table& table()
{
    // The static is initialised once even when threads race here. Its drawers keep the sheet's
    // pointer, so the sheet must live as long as the table.
    static const Glyphs::Table glyphs = build(TeenageArtwork::shared());
    return glyphs;
}

Glyphs::Table build(const TeenageArtwork* sheet)
{
    Glyphs::Table built;
    const Glyphs::Table& bauhaus = Glyphs::bauhaus();
    built.reserve(bauhaus.size() + 2);
    for (auto entry = bauhaus.cbegin(); entry != bauhaus.cend(); ++entry)
        built.insert(entry.key(), recoloured(entry.value()));
    // The plates must follow the recoloured glyphs and precede the sheet's icons, because the last
    // insert under a name wins.
    const Glyphs::Table& drawn = plates();
    for (auto entry = drawn.cbegin(); entry != drawn.cend(); ++entry)
        built.insert(entry.key(), entry.value());
    if (!sheet)
        return built;
    for (const auto& [name, art] : kArtEntries) {
        built.insert(QString::fromLatin1(name),
                     [sheet, art](QPainter& painter, const QRectF& rect, const Glyphs::Palette& palette) {
                         drawArt(sheet, art, painter, rect, palette);
                     });
    }
    return built;
}

Glyphs::Palette hardwarePalette(const QColor& ink, bool selected)
{
    // The order is ink, red, yellow, blue, selected: orange fills the yellow slot.
    return {ink, hardwareRed(), hardwareOrange(), hardwareBlue(), selected};
}

Glyphs::Drawer recoloured(Glyphs::Drawer drawer)
{
    return [drawer = std::move(drawer)](QPainter& painter, const QRectF& rect, const Glyphs::Palette& palette) {
        drawer(painter, rect, hardwarePalette(palette.ink, palette.selected));
    };
}

int artPixels(double width, double deviceScale)
{
    // A width of 17.28 at scale 1 counts as scale 2: 34.56, rounded up to 35 pixels.
    return int(std::ceil(width * std::max(deviceScale, 2.0)));
}

void drawArt(const TeenageArtwork* sheet, const Art& art, QPainter& painter, const QRectF& rect,
             const Glyphs::Palette& palette)
{
    if (!sheet)
        return;
    QRectF icon = rect;
    if (palette.selected) {
        painter.fillPath(GlyphArtwork::rounded(rect, 0, 0, 1, 1, 0.14), Qt::black);
        // A key 24 points wide loses 3.36 on each side, which leaves 17.28 for the icon.
        icon = rect.adjusted(0.14 * rect.width(), 0.14 * rect.height(), -0.14 * rect.width(),
                             -0.14 * rect.height());
    }
    // The key behind a selected icon is black in both appearances, so the light variant is ruled
    // out there.
    const bool light = !palette.selected && !Theme::isDark();
    const QPaintDevice* device = painter.device();
    const int pixels = artPixels(icon.width(), device ? device->devicePixelRatioF() : 1.0);
    const std::optional<QImage> raster = sheet->raster(art.icon, light, pixels);
    if (!raster)
        return;
    painter.save();
    // With the origin at the centre, turning and mirroring leave the icon in place. Qt applies the
    // last transform to the drawing first, so scale must come after rotate for the mirroring to
    // precede the turn. Positive angles run clockwise because y points down: -90 turns a shape
    // facing right to face up.
    painter.translate(icon.center());
    if (art.degrees != 0)
        painter.rotate(art.degrees);
    if (art.mirrored)
        painter.scale(-1, 1);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(-icon.width() / 2, -icon.height() / 2, icon.width(), icon.height()), *raster);
    painter.restore();
}

} // namespace tarnwick::TeenageGlyphs
