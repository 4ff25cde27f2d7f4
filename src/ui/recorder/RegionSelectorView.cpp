/*
 * Turns a left-button drag on one screen into a region and hands it to the owner. A press sets
 * both ends of the drag, moves shift the second end, and the release clears both and calls
 * `finish` with the region or with nothing. Painting and release read the two points through the
 * same `selection()`, so the region judged at the end is the one last drawn from, not one measured
 * anew at the release position.
 */
#include "ui/recorder/RegionSelectorView.h"

#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/recorder/DimGeometry.h"
#include "ui/recorder/RegionSelection.h"
#include "ui/recorder/RegionSelector.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tarnwick {

RegionSelectorView::RegionSelectorView(RegionSelector& owner, QScreen& screen)
    : ScreenOverlay(screen), owner_(owner)
{
    setFocusPolicy(Qt::StrongFocus);
}

std::optional<QRectF> RegionSelectorView::selection() const
{
    // Both ends are set by a press and cleared by a release, so either one missing means that no
    // drag runs.
    if (!start_ || !current_)
        return std::nullopt;
    return RegionSelection::between(*start_, *current_);
}

void RegionSelectorView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    start_ = event->position();
    current_ = event->position();
    update();
}

void RegionSelectorView::mouseMoveEvent(QMouseEvent* event)
{
    // A move with another button held, or after the drag ended, has no start and must not set an
    // end.
    if (!start_)
        return;
    current_ = event->position();
    update();
}

void RegionSelectorView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Read before the two resets, because `selection()` is worked out from `start_` and `current_`
    // and would be empty after them.
    const std::optional<QRectF> region = selection();
    start_.reset();
    current_.reset();
    // The owner gets desktop coordinates: on a screen whose top-left is (1920, 0) a region at
    // (100, 50) is handed over at (2020, 50). A release without a press before it, or a region
    // that `chooses` turns down, ends the selection with nothing.
    if (region && RegionSelection::chooses(*region))
        owner_.finish(region->translated(geometry().topLeft()));
    else
        owner_.finish(std::nullopt);
}

void RegionSelectorView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        owner_.finish(std::nullopt);
        event->accept();
        return;
    }
    ScreenOverlay::keyPressEvent(event);
}

void RegionSelectorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The dim goes down first, over the whole view, because `paintClear` then replaces it inside
    // the region.
    paintDim(painter, 0.35);
    const std::optional<QRectF> region = selection();
    if (region && RegionSelection::isDrawn(*region)) {
        paintClear(painter, *region);
        // A light line just outside the region and a dark one outside
        // that, so its edge shows over light and dark screens alike.
        const QRect edge = region->toAlignedRect();
        // Growing the rectangle by one on each side puts the dark band one step further out than
        // the light one: for a region of 100 × 50 they are worked out from 102 × 52 and 100 × 50.
        for (const QRect& band : DimGeometry::outlineBands(edge.adjusted(-1, -1, 1, 1), 1))
            painter.fillRect(band, QColor::fromRgbF(0, 0, 0, 0.55f));
        for (const QRect& band : DimGeometry::outlineBands(edge, 1))
            painter.fillRect(band, QColor::fromRgbF(1, 1, 1, 0.9f));
        paintLabel(painter, *region);
        return;
    }
    const QString hint = localized(QStringLiteral("Drag to choose an area · Esc to cancel"));
    painter.setFont(Typography::font(13, QFont::Medium));
    const QFontMetricsF metrics(painter.font());
    const QSizeF size(metrics.horizontalAdvance(hint), metrics.height());
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.85f));
    painter.drawText(QRectF(QPointF(width() / 2.0 - size.width() / 2, height() / 2.0 - size.height() / 2), size),
                     Qt::AlignCenter, hint);
}

void RegionSelectorView::paintLabel(QPainter& painter, const QRectF& region) const
{
    const QString text = RegionSelection::sizeText(region);
    painter.setFont(Typography::font(11, QFont::DemiBold));
    const QFontMetricsF metrics(painter.font());
    const double w = metrics.horizontalAdvance(text);
    const double h = metrics.height();
    const QPointF origin = RegionSelection::labelOrigin(region, height(), h);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.7f));
    // The box is 10 wider and 4 taller than the text, which starts 5 in from its left and 2 below
    // its top. A text of 60 × 14 gets a box of 70 × 18.
    painter.drawRoundedRect(QRectF(origin.x(), origin.y() - 2, w + 10, h + 4), 4, 4);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(origin.x() + 5, origin.y(), w, h), Qt::AlignLeft | Qt::AlignVCenter, text);
}

} // namespace tarnwick
