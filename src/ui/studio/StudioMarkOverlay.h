#pragma once

#include "capture/studio/StudioCamera.h"
#include "capture/studio/StudioMark.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <optional>

namespace tarnwick {

class StudioModel;

// Lies over the studio's preview picture, the same size: for the mark
// selected in the marks card it draws a dashed outline (a dashed line for
// an arrow) and two round handles where the rendered mark sits, and lets
// the user drag the box or either of its two points.
//
// Contract (main thread; the model outlives the overlay):
// - Frames: the canvas (the style's output shape for the source) fitted
//   whole and centred into the overlay, the video's rectangle on it, and
//   the camera's zoom view at the playhead, the same ones the renderer
//   uses; none without a project or with an empty overlay.
// - Nothing is drawn, and every press passes through, without a selected
//   mark among the style's marks or without frames. The mark's time span
//   is not consulted.
// - An outline is at least 8 × 8 points; a handle is a white disc of 14
//   ringed in the signal orange, taking presses within 13 points of its
//   centre. The second handle lies over the first, both over the box; an
//   arrow's line takes no press.
// - A drag starts after a movement of 1 point; while it runs only the
//   outline moves. Its release writes the moved mark once
//   (StudioModel::updateAnnotation); a press without movement writes
//   nothing. Nothing is clamped: points may leave the picture.
// - Given a parent, it covers the parent and follows its size.
class StudioMarkOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr double kHandle = 14;
    static constexpr double kHandleReach = 13;
    static constexpr double kLeastBox = 8;

    struct Frames {
        QRectF video;  // the video's rectangle in the overlay
        QRectF view;   // the part of the picture shown, unit coordinates
    };

    explicit StudioMarkOverlay(StudioModel& model, QWidget* parent = nullptr);

    std::optional<Frames> videoFrames(QSizeF size) const;
    // The mark drawn now (the moved copy while a drag runs); none when
    // nothing is drawn.
    std::optional<StudioMark> shownMark() const;
    // Where a unit point of the picture lies in the overlay.
    static QPointF place(const Frames& frames, double x, double y);
    // The outline drawn for a box between two overlay points.
    static QRectF box(QPointF first, QPointF second);
    bool dragging() const { return drag_.has_value(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Grip { box, first, second };
    // The selected mark as the model holds it.
    std::optional<StudioMark> selectedMark() const;
    const StudioCamera* camera() const;

    StudioModel& model_;
    // The camera built for the open project (made anew when it changes)
    // and the zoom settings it was built with.
    mutable std::optional<StudioCamera> camera_;
    mutable StudioCamera::Settings cameraSettings_;

    // What a press caught: the grip, where it was, the frames and the mark
    // as they were drawn.
    struct Press {
        Grip grip;
        QPointF at;
        Frames frames;
        StudioMark mark;
    };
    std::optional<Press> press_;
    std::optional<StudioMark> drag_;
    std::optional<StudioMark> origin_;
};

} // namespace tarnwick
