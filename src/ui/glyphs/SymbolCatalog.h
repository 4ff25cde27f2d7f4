#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <optional>

// The symbols the views name by their design names ("lock.fill",
// "magnifyingglass"), drawn with the desktop's symbolic icons: one table
// from each name the views use to the icon theme's name of the symbolic
// icon that shows the same thing. Main thread (the icon theme's lookup).
namespace tarnwick::SymbolCatalog {

// The icon theme's name for a design name; none for a name the table lacks.
std::optional<QString> themeName(const QString& symbol);

// The symbolic icon of a design name; a null icon for a name the table
// lacks or the theme does not have.
QIcon icon(const QString& symbol);

// The symbol drawn `side` points square in one colour, for the screen's
// pixel ratio; a null pixmap when there is no icon.
QPixmap tinted(const QString& symbol, int side, const QColor& ink, double pixelRatio = 1.0);

} // namespace tarnwick::SymbolCatalog
