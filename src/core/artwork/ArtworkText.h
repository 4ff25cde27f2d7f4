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
// installed, else the system font at `systemSize` units and `systemWeight`.
QFont font(const std::vector<std::pair<QString, double>>& faces, double systemSize, QFont::Weight systemWeight,
           const QPainter& painter);

// The text's advance width and line height in the painter's units.
QSizeF measure(const QString& text, const QFont& font, const QPainter& painter);

// Draws `text` with its line box's top-left corner at `origin`.
void draw(QPainter& painter, const QString& text, const QFont& font, const QColor& colour, QPointF origin);

// Draws `text` with the middle of its measured line box at `centre`.
void drawCentred(QPainter& painter, const QString& text, const QFont& font, const QColor& colour, QPointF centre);

} // namespace tarnwick::ArtworkText
