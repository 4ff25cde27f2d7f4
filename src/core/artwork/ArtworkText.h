#pragma once

#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QString>

#include <utility>
#include <vector>

// Text inside drawn artwork, sized in the painter's own units so a label
// scales with the picture whatever the image's resolution.
namespace tarnwick::ArtworkText {

// The first face of `faces` (PostScript name, size in units) that is
// installed, else the bold system font at `systemSize` units.
QFont boldFont(const std::vector<std::pair<QString, double>>& faces, double systemSize, const QPainter& painter);

// The text's advance width and line height in the painter's units.
QSizeF measure(const QString& text, const QFont& font, const QPainter& painter);

// Draws `text` with its line box's top-left corner at `origin`.
void draw(QPainter& painter, const QString& text, const QFont& font, const QColor& colour, QPointF origin);

} // namespace tarnwick::ArtworkText
