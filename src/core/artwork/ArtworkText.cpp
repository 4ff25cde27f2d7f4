/*
 * Chooses fonts for artwork labels, and measures and draws their text in the painter's units. Font
 * sizes are converted to points for the painter's device, and the metrics are taken for that same
 * device, so measured and drawn sizes agree. drawCentred combines measure and draw.
 */
#include "core/artwork/ArtworkText.h"

#include "platform/fonts/FontCatalog.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>

namespace tarnwick::ArtworkText {
namespace {

// Point sizes grow with the device's resolution; artwork measures in the
// painter's units.
double pointsForUnits(double units, const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    // At 144 dpi, 20 units become 10 points, which the device renders 20 units high again. Without
    // a device or a positive resolution, 72 makes points equal units.
    const int dpi = device ? device->logicalDpiY() : 72;
    return units * 72.0 / (dpi > 0 ? dpi : 72);
}

} // namespace

QFont font(const std::vector<std::pair<QString, double>>& faces, double systemSize, QFont::Weight systemWeight,
           const QPainter& painter)
{
    // The order of the faces is their preference, and each brings its own size.
    for (const auto& [postScriptName, size] : faces)
        if (const std::optional<QFont> face = FontCatalog::face(postScriptName, pointsForUnits(size, painter)))
            return *face;
    QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    system.setWeight(systemWeight);
    system.setPointSizeF(pointsForUnits(systemSize, painter));
    return system;
}

QSizeF measure(const QString& text, const QFont& font, const QPainter& painter)
{
    const QFontMetricsF metrics(font, painter.device());
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void draw(QPainter& painter, const QString& text, const QFont& font, const QColor& colour, QPointF origin)
{
    // Saved and restored so the caller's font and pen survive the call.
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    // drawText places the baseline, so the ascent moves the text down until its line box begins at
    // the origin.
    painter.drawText(origin + QPointF(0, QFontMetricsF(font, painter.device()).ascent()), text);
    painter.restore();
}

void drawCentred(QPainter& painter, const QString& text, const QFont& font, const QColor& colour, QPointF centre)
{
    const QSizeF size = measure(text, font, painter);
    // A box of 40 by 10 centred on (100, 50) starts at (80, 45).
    draw(painter, text, font, colour, centre - QPointF(size.width() / 2, size.height() / 2));
}

} // namespace tarnwick::ArtworkText
