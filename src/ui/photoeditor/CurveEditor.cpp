/*
 * Draws a tone curve of five levels and lets its handles be dragged. The levels are read through
 * the binding whenever they are needed; the widget itself remembers only which handle is held.
 * `handleCenter` turns a level into a screen position and `mouseMoveEvent` does the reverse, both
 * over `drawingArea`, so a change to one needs the same change in the other.
 */
#include "ui/photoeditor/CurveEditor.h"

#include "core/theme/ThemeRoles.h"
#include "ui/photoeditor/PhotoBoxes.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tarnwick {

CurveEditor::CurveEditor(Binding points, QWidget* parent) : QWidget(parent), points_(std::move(points))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QRectF CurveEditor::drawingArea() const
{
    return {kPadding, kPadding, std::max(0.0, width() - 2 * kPadding), kAreaHeight};
}

QPointF CurveEditor::handleCenter(int index) const
{
    const QRectF area = drawingArea();
    const std::vector<double> levels = points_.get();
    // A list with fewer than five levels still draws: a missing level counts as 0 and sits on the
    // bottom edge.
    const double level = index < int(levels.size()) ? levels[std::size_t(index)] : 0;
    return {area.x() + kIdentity[std::size_t(index)] * area.width(), area.y() + (1 - level) * area.height()};
}

QSize CurveEditor::sizeHint() const
{
    return {240, int(kAreaHeight + 2 * kPadding)};
}

QSize CurveEditor::minimumSizeHint() const
{
    return {60, int(kAreaHeight + 2 * kPadding)};
}

void CurveEditor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), PhotoBoxes::radius(), PhotoBoxes::radius());
    painter.fillPath(box, Theme::elevated().resolve());

    const QRectF area = drawingArea();
    QPainterPath grid;
    for (const double f : {0.25, 0.5, 0.75}) {
        grid.moveTo(area.x() + f * area.width(), area.top());
        grid.lineTo(area.x() + f * area.width(), area.bottom());
        grid.moveTo(area.left(), area.y() + f * area.height());
        grid.lineTo(area.right(), area.y() + f * area.height());
    }
    painter.strokePath(grid, QPen(Theme::stroke().resolve(), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));

    QPainterPath curve;
    curve.moveTo(handleCenter(0));
    for (int i = 1; i < 5; ++i)
        curve.lineTo(handleCenter(i));
    painter.strokePath(curve, QPen(Theme::accent(), 2));

    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::accent());
    for (int i = 0; i < 5; ++i)
        painter.drawEllipse(handleCenter(i), kHandle / 2, kHandle / 2);
}

void CurveEditor::mousePressEvent(QMouseEvent* event)
{
    dragged_.reset();
    // Where handles overlap in a narrow widget, the one with the lowest index is taken.
    for (int i = 0; i < 5; ++i) {
        const QPointF offset = event->position() - handleCenter(i);
        if (std::hypot(offset.x(), offset.y()) <= kHandle / 2) {
            dragged_ = i;
            break;
        }
    }
}

void CurveEditor::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragged_)
        return;
    const QRectF area = drawingArea();
    // Screen y grows downward, so the level is flipped: a pointer a quarter of the way down gives
    // 0.75. Its x is ignored and neighbours aren't compared, so a level may lie below the one
    // before it.
    double level = 1 - (event->position().y() - area.y()) / area.height();
    // Outside the area the level leaves 0…1 and is clamped; NaN is caught first because clamp
    // would let it through.
    level = std::isnan(level) ? 0 : std::clamp(level, 0.0, 1.0);
    std::vector<double> levels = points_.get();
    // A handle drawn for a missing level has nothing to write to.
    if (std::size_t(*dragged_) >= levels.size())
        return;
    levels[std::size_t(*dragged_)] = level;
    points_.set(std::move(levels));
    update();
}

void CurveEditor::mouseReleaseEvent(QMouseEvent*)
{
    dragged_.reset();
}

void CurveEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press arrives here and not in `mousePressEvent`, so no handle is held and moving
    // before the release leaves the reset curve alone.
    dragged_.reset();
    if (!drawingArea().contains(event->position()))
        return;
    // The same values are the handles' positions across, so each level equals its position and the
    // curve is the straight diagonal.
    points_.set(kIdentity);
    update();
}

} // namespace tarnwick
