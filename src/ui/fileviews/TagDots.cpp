/*
 * Measures and paints a short row of overlapping tag dots, with one shared cap so that the
 * measured frame and the painted dots agree.
 */
#include "ui/fileviews/TagDots.h"

#include "core/files/FinderTags.h"
#include "core/theme/ThemeRoles.h"

#include <algorithm>

namespace tarnwick::TagDots {
namespace {

qsizetype shown(const QStringList& tags)
{
    return std::min<qsizetype>(tags.size(), 3);
}

} // namespace

QRectF frame(const QStringList& tags, QPointF origin)
{
    const qsizetype count = shown(tags);
    if (count == 0)
        return {origin, QSizeF(0, 0)};
    // The negative spacing makes each further dot add 6 points: one tag is 10 wide, two are 16,
    // three or more are 22. With no tags the formula would still give 4, hence the return above.
    return {origin, QSizeF(kDiameter + double(count - 1) * (kDiameter + kSpacing), kDiameter)};
}

void paint(QPainter& painter, QPointF origin, const QStringList& tags)
{
    const qsizetype count = shown(tags);
    if (count == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ring = Theme::pane().resolve();
    // Later dots lie beneath earlier ones, so they are drawn first.
    for (qsizetype at = count - 1; at >= 0; --at) {
        const QRectF dot(origin.x() + double(at) * (kDiameter + kSpacing), origin.y(), kDiameter, kDiameter);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tagColor(tags[at]));
        painter.drawEllipse(dot);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ring, 1));
        // A 1-point pen straddles its path, so the ellipse is drawn in by half a point to keep the
        // ring within the dot.
        painter.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter.restore();
}

QString accessibleName(const QStringList& tags)
{
    return tags.join(QStringLiteral(", "));
}

} // namespace tarnwick::TagDots
