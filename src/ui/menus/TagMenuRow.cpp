/*
 * Paints the tags row of a menu: a filled circle for each tag, a ring round the hovered one, a
 * check on those in the active set, and last the cross that clears. A tag's numeric value serves
 * at once as its colour index, its position in `TagCircles` and the number compared with `hover`,
 * so these orders have to stay the same.
 */
#include "ui/menus/TagMenuRow.h"

#include "core/files/FinderTags.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/menus/TagCircles.h"

#include <QPainterPath>
#include <QPen>

#include <array>

namespace tarnwick::TagMenuRow {
namespace {

constexpr std::array<std::array<double, 3>, 4> kFills{{
    {0.871, 0.290, 0.216},
    {0.227, 0.412, 0.541},
    {0.941, 0.569, 0.173},
    {0.725, 0.725, 0.745},
}};

} // namespace

QColor fill(int target)
{
    // `at` throws for an index outside the table, so the cross, target 4, has no fill to ask for.
    const auto& [red, green, blue] = kFills.at(size_t(target));
    return QColor::fromRgbF(float(red), float(green), float(blue));
}

void paint(QPainter& painter, const QPointF& origin, const QSet<QString>& active, const std::optional<int>& hover)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(origin);
    const double height = TagCircles::kRowHeight;
    for (const FinderTag::Value tag : FinderTag::allCases) {
        const int i = int(tag);
        const QRectF circle = TagCircles::target(i, height);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill(i));
        painter.drawEllipse(circle);
        painter.setBrush(Qt::NoBrush);
        // An empty `hover` equals no index, so no ring is drawn then.
        if (hover == i) {
            QColor ring = Theme::text().resolve();
            ring.setAlphaF(0.8f);
            painter.setPen(QPen(ring, 1.5));
            // With half its pen the ring reaches 3.25 beyond the circle, still inside the 4 points
            // by which hit testing grows the target.
            painter.drawEllipse(circle.adjusted(-2.5, -2.5, 2.5, 2.5));
        }
        if (active.contains(FinderTag(tag).rawValue())) {
            QPen check(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            check.setMiterLimit(10);
            painter.setPen(check);
            QPainterPath mark;
            // In the first circle, which spans 20 to 38 across and 6 to 24 down, the mark runs
            // from (25, 15) through (28.5, 19) to (34, 11.5).
            mark.moveTo(circle.left() + 5, circle.center().y());
            mark.lineTo(circle.center().x() - 0.5, circle.bottom() - 5);
            mark.lineTo(circle.right() - 4, circle.top() + 5.5);
            painter.drawPath(mark);
        }
    }
    // The cross takes the place after the four tags, x = 20 + 30 · 4 = 140 to 158, which leaves 20
    // free at the end of the row as at its start.
    const QRectF cross = TagCircles::target(4, height);
    QColor ink = Theme::textDim().resolve();
    ink.setAlphaF(hover == 4 ? 0.95f : 0.55f);
    QPen pen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.drawLine(QPointF(cross.left() + 5, cross.top() + 5), QPointF(cross.right() - 5, cross.bottom() - 5));
    painter.drawLine(QPointF(cross.right() - 5, cross.top() + 5), QPointF(cross.left() + 5, cross.bottom() - 5));
    painter.restore();
}

QString helpText()
{
    return localized(QStringLiteral("Click a colour to tag the selection, or the cross to clear all tags"));
}

} // namespace tarnwick::TagMenuRow
