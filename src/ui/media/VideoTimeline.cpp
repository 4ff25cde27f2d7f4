/*
 * Draws the strip of difference markers and keeps the slider and the video pair in step. Control
 * runs both ways: dragging the slider or pressing a marker seeks the pair, and the pair's change
 * signal brings its time back to the slider and repaints the strip. Painting and hit testing use
 * the same rectangles, so a press lands on what is seen. The pair is held weakly, and its uses
 * check that it still exists.
 */
#include "ui/media/VideoTimeline.h"

#include "core/theme/ThemeRoles.h"
#include "media/compare/DualVideo.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarnwick {

VideoTimeline::VideoTimeline(DualVideo& video, QWidget* parent)
    : QWidget(parent), video_(&video), slider_(new QSlider(Qt::Horizontal, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kStripHeight + 2, 0, 0);
    column->setSpacing(2);
    column->addWidget(slider_);
    // The slider counts thousandths of a second, so value 1500 seeks to 1.5 s.
    connect(slider_, &QSlider::sliderMoved, this, [this](int value) {
        if (video_)
            video_->seek(double(value) / kSteps);
    });
    connect(&video, &DualVideo::changed, this, [this] {
        showTime();
        update();
    });
    showTime();
}

void VideoTimeline::setRanges(QList<VisualDiff::TimeRange> ranges)
{
    ranges_ = std::move(ranges);
    update();
}

// The lower bound keeps the divisions in markerRect away from zero, also once the pair is gone.
double VideoTimeline::span() const
{
    return std::max(video_ ? video_->duration() : 0.0, 0.01);
}

double VideoTimeline::markerStart(const VisualDiff::TimeRange& range, double span)
{
    return std::min(span, std::max(range.start, 0.0));
}

// With a span of 10 s on 200 points, a range from 4 to 4.05 s starts at 80 and would be 1 point
// wide, so it is widened to 3. A range starting at 10 s is moved left from 200 to 197 to stay
// visible.
QRectF VideoTimeline::markerRect(const VisualDiff::TimeRange& range, double span, double width)
{
    const double start = markerStart(range, span);
    const double end = std::min(span, std::max(range.end, start));
    const double markerWidth = std::max((end - start) * width / span, kLeastMarker);
    return QRectF(std::min(width - kLeastMarker, width * start / span), 0, markerWidth, kStripHeight);
}

QRectF VideoTimeline::markerRect(qsizetype index) const
{
    return markerRect(ranges_.value(index), span(), width());
}

void VideoTimeline::showTime()
{
    // A drag sets the time itself; writing the value back meanwhile would fight the mouse.
    if (slider_->isSliderDown())
        return;
    slider_->setRange(0, int(std::lround(span() * kSteps)));
    slider_->setValue(int(std::lround((video_ ? video_->time() : 0) * kSteps)));
}

void VideoTimeline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = Theme::warning();
    fill.setAlphaF(0.8);
    for (qsizetype index = 0; index < ranges_.size(); ++index) {
        QPainterPath marker;
        marker.addRoundedRect(markerRect(index), 1.5, 1.5);
        painter.fillPath(marker, fill);
    }
}

void VideoTimeline::mousePressEvent(QMouseEvent* event)
{
    // Where markers overlap, the first in the list takes the press.
    for (qsizetype index = 0; index < ranges_.size(); ++index) {
        if (markerRect(index).contains(event->position()) && video_) {
            video_->seek(markerStart(ranges_[index], span()));
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

} // namespace tarnwick
