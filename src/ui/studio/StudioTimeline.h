#pragma once

#include "capture/studio/StudioCamera.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

namespace tarnwick {

class StudioModel;

// The strip under the studio's preview: the whole recording as one bar
// (trimmed ends shaded, cuts, speed-ups, the selection, the clicks and the
// playhead), a mark per automatic zoom above it and two trim handles. It
// keeps nothing of its own: it draws the model and writes into it.
//
// Contract (main thread; the model outlives the view):
// - Source time t lies at t / D × width, D the recording's duration (at
//   least 0.001; 0.001 without a project); nothing is clamped.
// - A press on the bar seeks there, and so does every move of the drag,
//   held to 0…D.
// - A handle dragged by at least a point moves its trim (the start stays
//   0.5 s before the end, the end 0.5 s after the start; an end within
//   0.05 s of D clears the end trim) and seeks to it; the style changes
//   in place and restyles once, when the drag is released.
// - A press on a zoom mark switches that zoom (every zoom of its key) off
//   or back on; a zoom shows as off also while automatic zoom is.
class StudioTimeline : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMarkRow = 12;

    struct ZoomMark {
        StudioCamera::Zoom zoom;
        QRectF rect;
        bool on = true;
        QString tip;
    };
    // Where everything lies for a strip `width` wide, in its coordinates.
    struct Layout {
        double duration = 0;
        QList<ZoomMark> zooms;
        QRectF track;
        QRectF trimmedStart;
        QRectF trimmedEnd;
        QList<QRectF> speeds;
        QList<QRectF> cuts;
        std::optional<QRectF> selection;
        QList<QRectF> clicks;
        QRectF playhead;
        QRectF startHandle;
        QRectF endHandle;
    };

    StudioTimeline(StudioModel& model, double barHeight, QWidget* parent = nullptr);

    Layout layout(double width) const;
    // A handle's rectangle grown to where a press takes it.
    static QRectF handleHitArea(const QRectF& handle);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum class Drag { none, scrub, startHandle, endHandle };

    double timeAt(double x) const;
    void dragTo(double x);
    void describe();

    QPointer<StudioModel> model_;
    double barHeight_;
    Drag drag_ = Drag::none;
    double pressX_ = 0;
    bool handleMoved_ = false;
};

} // namespace tarnwick
