#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

#include <optional>

// Glyphs as pictures, for controls that take a pixmap (the toolbar asks
// for 16-point glyphs): GlyphImage drawn into a pixmap at twice the
// points and kept in one cache for the process.
//
// The key names everything the picture depends on: the symbol, the size,
// the given ink ("-" without one), the toolbar ink of the current
// appearance's palette ("-" when unset) and the theme's artwork key
// (appearance and style). Dragging a colour in the theme editor makes a
// new key per glyph per colour, so the cache keeps the 512 images used
// last and lets the least recently used go. Main thread.
namespace tarnwick::Glyphs {

inline constexpr int kImageCacheLimit = 512;

// The cache's key for a request under the current theme and appearance.
QString imageKey(const QString& symbol, double size, const std::optional<QColor>& ink);

// The glyph `size` points square, at a pixel ratio of 2, drawn in the ink
// or the theme's text colour, never on a selected row; the cached picture
// when the key is known. Always `size` points square, empty when nothing
// could be drawn.
QPixmap image(const QString& symbol, double size, const std::optional<QColor>& ink = std::nullopt);

} // namespace tarnwick::Glyphs
