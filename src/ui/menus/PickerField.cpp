/*
 * Draws the parts of a choice field, its body and its pair of chevrons, and supplies the title
 * font, taking fonts, colours and corner radius from the current theme on each call. Both painting
 * functions leave their own pen and brush set on the painter.
 */
#include "ui/menus/PickerField.h"

#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"

#include <QPainterPath>

namespace tarnwick::PickerField {

QFont titleFont()
{
    QFont font = Typography::contentFont(12);
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

void paintField(QPainter& painter, const QRectF& field)
{
    const double radius = Theme::radius(6);
    QPainterPath shape;
    shape.addRoundedRect(field, radius, radius);
    painter.fillPath(shape, Theme::resolved().glass ? Theme::glassElevated().resolve() : Theme::elevated().resolve());
    QPainterPath edge;
    // A 1-point pen straddles its path, so insetting by half a point keeps the whole stroke inside
    // the field; the radius shrinks by the same half to stay concentric with the fill.
    edge.addRoundedRect(field.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    painter.setPen(QPen(Theme::controlOutline().resolve(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(edge);
}

void paintChevrons(QPainter& painter, const QRectF& box, const QColor& ink)
{
    const double half = kChevronWidth / 2;
    const QPointF centre = box.center();
    QPainterPath path;
    // For a centre at y = 10 the upper chevron runs from 8.5 up to 5.5 and the lower from 11.5
    // down to 14.5, leaving a gap of 3 between them.
    path.moveTo(centre.x() - half, centre.y() - 1.5);
    path.lineTo(centre.x(), centre.y() - 4.5);
    path.lineTo(centre.x() + half, centre.y() - 1.5);
    path.moveTo(centre.x() - half, centre.y() + 1.5);
    path.lineTo(centre.x(), centre.y() + 4.5);
    path.lineTo(centre.x() + half, centre.y() + 1.5);
    painter.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

} // namespace tarnwick::PickerField
