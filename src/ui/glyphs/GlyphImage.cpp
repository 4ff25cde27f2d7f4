/*
 * Shows a symbol name either as a drawing made in code or as a catalogue icon, depending on the
 * current theme style. The widget's own painting goes through the static paint, which asks drawing
 * for an entry in the style's table and falls back to SymbolCatalog when there is none. The tables
 * sit in one process-wide StyleTables and are merged on first lookup; registering a different base
 * discards the merged copy, so the next lookup rebuilds it.
 */
#include "ui/glyphs/GlyphImage.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/glyphs/BauhausGlyphs.h"
#include "ui/glyphs/MeetingGlyphs.h"
#include "ui/glyphs/SymbolCatalog.h"

#include <QPaintEvent>

#include <algorithm>
#include <array>
#include <cmath>

namespace tarnwick {
namespace {

using BaseTable = const Glyphs::Table& (*)();

struct StyleTables {
    std::array<BaseTable, ThemeStyle::allCases.size()> bases{};
    std::array<std::optional<Glyphs::Table>, ThemeStyle::allCases.size()> built;
};

StyleTables& styleTables()
{
    static StyleTables tables = [] {
        StyleTables made;
        made.bases[ThemeStyle::bauhaus] = &Glyphs::bauhaus;
        return made;
    }();
    return tables;
}

// The copy shares its data with the base until the first insert detaches it, so the base's own
// table is left as it was. Each name is tested first because insert would replace the base's
// drawing.
Glyphs::Table merged(const Glyphs::Table& base)
{
    Glyphs::Table table = base;
    const Glyphs::Table& meeting = MeetingGlyphs::table();
    for (auto entry = meeting.cbegin(); entry != meeting.cend(); ++entry) {
        if (!table.contains(entry.key()))
            table.insert(entry.key(), entry.value());
    }
    return table;
}

// Classic and mono show the desktop's icons, whatever is registered.
bool isDrawn(ThemeStyle style) { return style != ThemeStyle::classic && style != ThemeStyle::mono; }

QRectF centredSquare(const QRectF& rect, double side)
{
    return {rect.x() + (rect.width() - side) * 0.5, rect.y() + (rect.height() - side) * 0.5, side, side};
}

} // namespace

GlyphImage::GlyphImage(const QString& symbol, double size, const std::optional<QColor>& ink, QWidget* parent)
    : QWidget(parent), symbol_(symbol), size_(size), ink_(ink)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, &GlyphImage::changed);
}

void GlyphImage::setSymbol(const QString& symbol)
{
    if (symbol == symbol_)
        return;
    symbol_ = symbol;
    changed();
}

void GlyphImage::setGlyphSize(double size)
{
    if (size == size_)
        return;
    size_ = size;
    changed();
}

void GlyphImage::setInk(const std::optional<QColor>& ink)
{
    if (ink == ink_)
        return;
    ink_ = ink;
    update();
}

void GlyphImage::setSelected(bool selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    update();
}

QSize GlyphImage::sizeHint() const
{
    const double side = drawing(symbol_) ? size_ : std::max(size_ - 2, 0.0);
    return {int(std::ceil(side)), int(std::ceil(side))};
}

void GlyphImage::changed()
{
    // The style decides between drawing and icon, and with it the size hint, so a theme change
    // needs a new layout as well as a repaint.
    updateGeometry();
    update();
}

void GlyphImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Passes the square of size_ rather than the widget's own rectangle, since paint takes 2
    // points off for an icon. With size 16 and an icon the hint is 14: in a widget of that size
    // the 16-point square starts at -1, -1, and the icon centred in it lands at 0, 0, 14 wide,
    // filling the widget.
    paint(painter, centredSquare(QRectF(rect()), size_), symbol_, ink_, selected_);
}

void GlyphImage::paint(QPainter& painter, const QRectF& rect, const QString& symbol,
                       const std::optional<QColor>& ink, bool selected)
{
    if (const Glyphs::Drawer* drawer = drawing(symbol)) {
        render(painter, rect, *drawer, ink, selected);
        return;
    }
    const double side = std::min(rect.width(), rect.height()) - 2;
    if (side <= 0)
        return;
    SymbolCatalog::paint(painter, centredSquare(rect, side), symbol, ink.value_or(Theme::text().resolve()));
}

void GlyphImage::render(QPainter& painter, const QRectF& canvas, const Glyphs::Drawer& drawer,
                        const std::optional<QColor>& ink, bool selected)
{
    const QRectF box = centredSquare(canvas, std::min(canvas.width(), canvas.height()));
    // A drawer may change the pen, brush or hints; saving keeps that out of whatever the caller
    // paints next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawer(painter, box, Glyphs::palette(ink, selected));
    painter.restore();
}

const Glyphs::Drawer* GlyphImage::drawing(const QString& symbol)
{
    const Glyphs::Table* table = styleTable(Theme::resolved().style);
    if (!table)
        return nullptr;
    const auto found = table->constFind(symbol);
    return found == table->constEnd() ? nullptr : &*found;
}

const Glyphs::Table* GlyphImage::styleTable(ThemeStyle style)
{
    if (!isDrawn(style))
        return nullptr;
    StyleTables& tables = styleTables();
    std::optional<Glyphs::Table>& built = tables.built[style];
    if (!built) {
        const BaseTable base = tables.bases[style];
        // Returns before anything is stored, so a base registered later is still picked up.
        if (!base)
            return nullptr;
        built = merged(base());
    }
    return built->isEmpty() ? nullptr : &*built;
}

void GlyphImage::registerBaseTable(ThemeStyle style, const Glyphs::Table& (*base)())
{
    Q_ASSERT(isDrawn(style));
    StyleTables& tables = styleTables();
    if (tables.bases[style] == base)
        return;
    tables.bases[style] = base;
    tables.built[style].reset();
}

} // namespace tarnwick
