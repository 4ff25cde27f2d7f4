#pragma once

#include "media/compare/VisualDiffTimeRange.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QSlider;

namespace tarnwick {

class DualVideo;

// The scrubber under a video comparison: a 6-point strip marking the
// ranges where the two videos differ, over a slider bound to the pair's
// time. Dragging the slider seeks continuously; clicking a marker seeks to
// the range's start. A marker is at least 3 points wide and never drawn
// past the end; before the duration is known the scale runs to 0.01 s.
// Main thread.
class VideoTimeline : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStripHeight = 6;
    static constexpr double kLeastMarker = 3;
    // Slider steps per second.
    static constexpr int kSteps = 1000;

    explicit VideoTimeline(DualVideo& video, QWidget* parent = nullptr);

    void setRanges(QList<VisualDiff::TimeRange> ranges);
    // The span of the scale: the duration, at least 0.01 s.
    double span() const;
    // Where a range is drawn on a strip `width` wide, and the time it
    // stands for (its clipped start).
    static QRectF markerRect(const VisualDiff::TimeRange& range, double span, double width);
    static double markerStart(const VisualDiff::TimeRange& range, double span);
    QRectF markerRect(qsizetype index) const;
    QSlider& slider() const { return *slider_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void showTime();

    QPointer<DualVideo> video_;
    QList<VisualDiff::TimeRange> ranges_;
    QSlider* slider_;
};

} // namespace tarnwick
