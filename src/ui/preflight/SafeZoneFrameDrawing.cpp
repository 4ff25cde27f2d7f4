#include "ui/preflight/SafeZoneFrameDrawing.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/SignalColors.h"
#include "ui/preflight/BoxOutlines.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLineF>
#include <QList>
#include <QRect>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::SafeZoneFrameDrawing {
namespace {

QColor withOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

// A rectangle's edge within whole pixels: straight edges drawn on the
// pixel grid fill as plain spans, where Qt's smoothing of a fractional
// edge rasterises every shape, and a hairline stays sharp.
QRect onPixels(const QRectF& rect)
{
    const QPoint topLeft(int(std::lround(rect.left())), int(std::lround(rect.top())));
    const QPoint bottomRight(int(std::lround(rect.right())), int(std::lround(rect.bottom())));
    return QRect(topLeft, bottomRight - QPoint(1, 1));
}

// A rectangle's dashed edge as rectangles to fill: dashes of `on` and gaps
// of `off` points, `width` thick, starting at the top-left corner and
// running clockwise as a pen's pattern does, a dash across a corner
// turning it square.
QList<QRect> dashedEdge(const QRectF& rect, double width, double on, double off)
{
    QList<QRect> dashes;
    const double half = width / 2;
    const QPointF corners[] = {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
    const double period = on + off;
    double start = 0;  // of the edge along the outline
    for (int side = 0; side < 4; ++side) {
        const QPointF from = corners[side];
        const QPointF to = corners[(side + 1) % 4];
        const double length = QLineF(from, to).length();
        if (length <= 0)
            continue;
        const QPointF along = (to - from) / length;
        const QPointF across(std::abs(along.y()) * half, std::abs(along.x()) * half);
        // The first dash that reaches into this edge, then each after it.
        for (double dash = std::floor(start / period) * period; dash < start + length; dash += period) {
            const double begin = std::max(dash, start) - start;
            const double end = std::min(dash + on, start + length) - start;
            if (end <= begin)
                continue;
            // A dash that goes on round a corner reaches over it by half
            // its width, which makes the corner square.
            const QPointF a = from + along * (begin - (dash < start ? half : 0));
            const QPointF b = from + along * (end + (dash + on > start + length ? half : 0));
            const QRect piece = onPixels(QRectF(a, b).normalized().adjusted(-across.x(), -across.y(), across.x(), across.y()));
            if (!piece.isEmpty())
                dashes.append(piece);
        }
        start += length;
    }
    return dashes;
}

// Opaque outside a circle of `radius` centred in its square of whole
// points, made once per radius and pixel ratio: its quarters, drawn to
// take away, clear a rounded rectangle's corners for a few copies instead
// of smoothing a path each time. Main thread only, as painting.
const QImage& cornerMask(double radius, qreal ratio)
{
    struct Made {
        double radius;
        QImage image;
    };
    static QList<Made> made;
    for (const Made& mask : made) {
        if (mask.radius == radius && mask.image.devicePixelRatio() == ratio)
            return mask.image;
    }
    if (made.size() >= 8)
        made.clear();
    const int side = int(std::ceil(radius));
    QImage image(QSize(2 * side, 2 * side) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter cut(&image);
    cut.setRenderHint(QPainter::Antialiasing);
    cut.setCompositionMode(QPainter::CompositionMode_Clear);
    cut.setPen(Qt::NoPen);
    cut.setBrush(Qt::black);
    cut.drawEllipse(QPointF(side, side), radius, radius);
    cut.end();
    made.append({radius, std::move(image)});
    return made.last().image;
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
    // Clipped to a rectangle only, the frame takes Qt's fast scaling; what
    // lies outside the rounded edge is cleared once everything is drawn.
    painter.setClipRect(target, Qt::IntersectClip);
    painter.drawImage(target, frame);

    painter.translate(target.topLeft());
    const double width = target.width();
    const double height = target.height();
    const auto mapped = [&](const QRectF& r) {
        return QRectF(r.x() * width, r.y() * height, r.width() * width, r.height() * height);
    };

    // The tint outside the safe zone and the zones' dashes lie on the pixel
    // grid, unsmoothed.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect whole(0, 0, int(std::lround(width)), int(std::lround(height)));
    const QRect safe = onPixels(mapped(shot.safe)).intersected(whole);
    const QColor tint = withOpacity(inks.danger, kTintOpacity);
    if (safe.isEmpty()) {
        painter.fillRect(whole, tint);
    } else {
        painter.fillRect(QRect(0, 0, whole.width(), safe.top()), tint);
        painter.fillRect(QRect(0, safe.bottom() + 1, whole.width(), whole.height() - safe.bottom() - 1), tint);
        painter.fillRect(QRect(0, safe.top(), safe.left(), safe.height()), tint);
        painter.fillRect(QRect(safe.right() + 1, safe.top(), whole.width() - safe.right() - 1, safe.height()), tint);
    }
    // Each zone's hundreds of dashes in one call.
    const auto drawDashes = [&](const QList<QRect>& dashes, const QColor& colour) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRects(dashes.constData(), int(dashes.size()));
    };
    if (shot.action)
        drawDashes(dashedEdge(mapped(*shot.action), 1, 3, 3), withOpacity(inks.orange, kActionOpacity));
    drawDashes(dashedEdge(mapped(shot.safe), 1.5, 6, 4), inks.orange);
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, true);

    const QFont font = logoFont();
    const QFontMetricsF metrics(font, painter.device());
    const QString logoWord = localized(u"LOGO"_s);
    BoxOutlines outlines(painter, 3);
    for (const SafeZoneSnapshot::Box& box : shot.boxes) {
        const QRectF grown = mapped(box.rect).adjusted(-kBoxGrowth, -kBoxGrowth, kBoxGrowth, kBoxGrowth);
        const QColor colour = box.bad ? inks.danger : inks.green;
        outlines.draw(grown, colour, box.logo ? 2.5 : 2);
        if (!box.logo)
            continue;
        // The word's leading middle point stands just above the box's
        // top-left corner.
        painter.setPen(colour);
        painter.setFont(font);
        const double baseline = grown.top() - 7 + (metrics.ascent() - metrics.descent()) / 2;
        painter.drawText(QPointF(grown.left() + 2, baseline), logoWord);
    }
    painter.translate(-target.topLeft());
    // The corners outside the rounded edge, copied out of one mask.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    const double reach = std::min({radius, target.width() / 2, target.height() / 2});
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QImage& mask = cornerMask(reach, ratio);
    const double side = mask.width() / (2 * ratio);  // of a quarter, in points
    const double pixels = side * ratio;
    const struct {
        QPointF at;
        QPointF from;
    } quarters[] = {{target.topLeft() - QPointF(side - reach, side - reach), {0, 0}},
                    {QPointF(target.right() - reach, target.top() - (side - reach)), {pixels, 0}},
                    {QPointF(target.left() - (side - reach), target.bottom() - reach), {0, pixels}},
                    {target.bottomRight() - QPointF(reach, reach), {pixels, pixels}}};
    for (const auto& quarter : quarters)
        painter.drawImage(quarter.at, mask, QRectF(quarter.from, QSizeF(pixels, pixels)));
    painter.restore();
}

} // namespace tarnwick::SafeZoneFrameDrawing
