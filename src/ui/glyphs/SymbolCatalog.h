#pragma once

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <QString>

#include <optional>

// The symbols the program names by their design names ("folder",
// "doc.on.doc", "chevron.right"), drawn with the desktop's symbolic icons:
// one table from every name the program's menus, sidebar, tools, panes and
// glyph tables use to the freedesktop name of the symbolic icon that shows
// the same thing ("trash" → "user-trash-symbolic"). The classic and mono
// styles show every glyph this way, the drawn styles the names their own
// tables lack.
//
// Symbolic icons are drawn in one dark ink, which Qt does not recolour: a
// tinted symbol takes the caller's ink over its shape (source-in). Icon
// images have no font weight, so mono draws the very icons of classic.
//
// A name the table lacks, or whose icon the theme lacks, draws nothing and
// is logged once per name (category "tarnwick.glyphs"). Main thread (the
// icon theme's lookup).
namespace tarnwick::SymbolCatalog {

// The icon theme's name for a design name; none for a name the table lacks.
std::optional<QString> themeName(const QString& symbol);

// The symbolic icon of a design name; a null icon for a name the table
// lacks or the theme does not have.
QIcon icon(const QString& symbol);

// The symbol drawn `side` points square in one colour, for the screen's
// pixel ratio; a null pixmap when there is no icon.
QPixmap tinted(const QString& symbol, double side, const QColor& ink, double pixelRatio = 1.0);

// Draws the tinted symbol into `rect` (a square) at the pixel ratio the
// painter draws with, its device's and its transform's; nothing when there
// is no icon.
void paint(QPainter& painter, const QRectF& rect, const QString& symbol, const QColor& ink);

} // namespace tarnwick::SymbolCatalog
