#pragma once

#include "media/split/SplitVideoModel.h"

#include <QRectF>
#include <QWidget>

#include <optional>

namespace tarnwick {

// The split tool's strip: every shot drawn over the length of the video,
// 14 points high across its width, on a rounded track of the text colour
// at 8 %. A kept shot fills its share in orange at 28 % (one point short of
// its end, so neighbours part); a left-out one is left clear; every shot
// but the first starts with a solid 2-point orange cut marker. Follows the
// model; to assistive technologies it says "N shots on the timeline".
// Main thread.
class ShotStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 14;

    struct Segment {
        QRectF fill;  // width 0 for a share under a point
        bool clear = false;
        std::optional<QRectF> marker;
    };

    explicit ShotStrip(const SplitVideoModel& model, QWidget* parent = nullptr);

    // The segments of the model's shots at `width`.
    static QList<Segment> segments(const SplitVideoModel& model, double width);

    QSize sizeHint() const override { return {200, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    const SplitVideoModel& model_;
};

} // namespace tarnwick
