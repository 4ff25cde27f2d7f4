#include "ui/preflight/SafeZoneFrameDrawing.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/SignalColors.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace tarnwick::SafeZoneFrameDrawing {
namespace {

QColor withOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

// A dashed edge; Qt counts dashes in line widths, the design in points.
QPen dashed(const QColor& colour, double width, double on, double off)
{
    QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    pen.setDashPattern({on / width, off / width});
    pen.setDashOffset(0);
    return pen;
}

QFont logoFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(9);
    font.setBold(true);
    return font;
}

} // namespace

Inks currentInks() { return {Theme::danger(), matchGreen(), signalOrange()}; }

void paint(QPainter& painter, const QRectF& target, const QImage& frame, const SafeZoneSnapshot& shot,
           double radius, const Inks& inks)
{
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath edge;
    edge.addRoundedRect(target, radius, radius);
    painter.setClipPath(edge, Qt::IntersectClip);
    painter.drawImage(target, frame);

    painter.translate(target.topLeft());
    const double width = target.width();
    const double height = target.height();
    const auto mapped = [&](const QRectF& r) {
        return QRectF(r.x() * width, r.y() * height, r.width() * width, r.height() * height);
    };

    QPainterPath outside;
    outside.setFillRule(Qt::OddEvenFill);
    outside.addRect(QRectF(0, 0, width, height));
    outside.addRect(mapped(shot.safe));
    painter.fillPath(outside, withOpacity(inks.danger, kTintOpacity));

    painter.setBrush(Qt::NoBrush);
    if (shot.action) {
        painter.setPen(dashed(withOpacity(inks.orange, kActionOpacity), 1, 3, 3));
        painter.drawRect(mapped(*shot.action));
    }
    painter.setPen(dashed(inks.orange, 1.5, 6, 4));
    painter.drawRect(mapped(shot.safe));

    const QFont font = logoFont();
    const QFontMetricsF metrics(font, painter.device());
    const QString logoWord = localized(u"LOGO"_s);
    for (const SafeZoneSnapshot::Box& box : shot.boxes) {
        const QRectF grown = mapped(box.rect).adjusted(-kBoxGrowth, -kBoxGrowth, kBoxGrowth, kBoxGrowth);
        const QColor colour = box.bad ? inks.danger : inks.green;
        painter.setPen(QPen(colour, box.logo ? 2.5 : 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawRoundedRect(grown, 3, 3);
        if (!box.logo)
            continue;
        // The word's leading middle point stands just above the box's
        // top-left corner.
        painter.setFont(font);
        const double baseline = grown.top() - 7 + (metrics.ascent() - metrics.descent()) / 2;
        painter.drawText(QPointF(grown.left() + 2, baseline), logoWord);
    }
    painter.restore();
}

} // namespace tarnwick::SafeZoneFrameDrawing
