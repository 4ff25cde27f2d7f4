/*
 * Keeps one child widget at a changing proportion, centred and with rounded corners. A layout asks
 * heightForWidth() for the height, and the resize that follows runs refit(), which places the
 * child by contentRect().
 */
#include "ui/studio/StudioPreviewFrame.h"

#include "core/theme/Theme.h"

#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace tarnwick {

StudioPreviewFrame::StudioPreviewFrame(QWidget* content, std::function<double()> aspect, int mostHeight,
                                       QWidget* parent)
    : QWidget(parent), content_(content), aspect_(std::move(aspect)), mostHeight_(mostHeight)
{
    content->setParent(this);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int StudioPreviewFrame::heightForWidth(int width) const
{
    // The floor keeps a zero or negative proportion out of the division. At 16:9 a width of 480
    // gives 270, unless mostHeight_ is lower.
    const double aspect = std::max(aspect_(), 0.01);
    return std::min(mostHeight_, int(std::lround(width / aspect)));
}

QSize StudioPreviewFrame::sizeHint() const { return {480, heightForWidth(480)}; }

QRect StudioPreviewFrame::contentRect(QSize size) const
{
    const double aspect = std::max(aspect_(), 0.01);
    double width = size.width();
    double height = width / aspect;
    // Full width is tried first: 400 × 100 at proportion 2 would need a height of 200, so it
    // becomes 200 × 100 at x 100.
    if (height > size.height()) {
        height = size.height();
        width = height * aspect;
    }
    const int w = int(std::lround(width));
    const int h = int(std::lround(height));
    return {(size.width() - w) / 2, (size.height() - h) / 2, w, h};
}

void StudioPreviewFrame::refit()
{
    // Tells the parent layout that the height for this width may have changed.
    updateGeometry();
    if (!content_)
        return;
    const QRect place = contentRect(size());
    content_->setGeometry(place);
    QPainterPath rounded;
    const double corner = Theme::radius(6);
    rounded.addRoundedRect(QRectF(QPointF(0, 0), place.size()), corner, corner);
    // A mask uses the child's own coordinates, so the path starts at 0, 0 and not at the child's
    // place.
    content_->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}

void StudioPreviewFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refit();
}

} // namespace tarnwick
