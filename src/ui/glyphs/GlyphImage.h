#pragma once

#include "core/theme/ThemeStyle.h"
#include "ui/glyphs/GlyphPalette.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

namespace tarnwick {

// One icon of the program by symbol name ("folder", "chevron.left"). The
// drawn styles (bauhaus, and instrument and teenage once their tables are
// registered) draw it in code from the style's table, which is the style's
// base table with the meeting glyphs added; the classic and mono styles, and
// a name the style's table lacks, show the symbol catalogue's icon at the
// size less 2 points, in the ink.
//
// The ink is the caller's colour, else the theme's text colour; the
// primaries come from the theme. `selected` tells the drawing that the
// glyph sits on a selected row; callers pass it.
//
// `paint` serves rows and delegates; the widget shows one glyph and draws
// again when the theme changes (ThemeNotifier::didChange). Main thread.
class GlyphImage : public QWidget {
    Q_OBJECT
public:
    GlyphImage(const QString& symbol, double size, const std::optional<QColor>& ink = std::nullopt,
               QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    double glyphSize() const { return size_; }
    void setGlyphSize(double size);
    const std::optional<QColor>& ink() const { return ink_; }
    void setInk(const std::optional<QColor>& ink);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

    // size × size for a drawn glyph; the icon's size, 2 points less, for
    // the symbol image.
    QSize sizeHint() const override;

    // Paints the glyph into `rect`, its frame: a drawing fills the centred
    // square of the rectangle; an icon is that square less 2 points.
    static void paint(QPainter& painter, const QRectF& rect, const QString& symbol,
                      const std::optional<QColor>& ink, bool selected);

    // Calls `drawer` with the centred square of `canvas` as its box and the
    // palette of the ink and `selected`, antialiased and nothing else.
    static void render(QPainter& painter, const QRectF& canvas, const Glyphs::Drawer& drawer,
                       const std::optional<QColor>& ink, bool selected);

    // The drawing the current theme's style draws `symbol` with; none when
    // the symbol image stands instead.
    static const Glyphs::Drawer* drawing(const QString& symbol);

    // The table of a style, built on its first use and kept: the base
    // table with every meeting glyph it lacks (on a name in both, the
    // base's drawing stays). None for classic and mono, and for a drawn
    // style whose base table is not registered.
    static const Glyphs::Table* styleTable(ThemeStyle style);

    // Gives a drawn style its base table; bauhaus has its own from the
    // start. Register before the style is first drawn: another base given
    // later (tests give their own) drops the table built from the one
    // before, and the drawings taken from it with it; the same base again
    // changes nothing.
    static void registerBaseTable(ThemeStyle style, const Glyphs::Table& (*base)());

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void changed();

    QString symbol_;
    double size_;
    std::optional<QColor> ink_;
    bool selected_ = false;
};

} // namespace tarnwick
