#pragma once

#include "capture/studio/CursorTrack.h"
#include "capture/studio/PointerSource.h"

#include <QHash>
#include <QObject>
#include <QRectF>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

// The pointer logger of one screen recording: 60 samples a second of where
// the pointer is in the recorded area (Qt's global coordinates, points),
// the cursor image looked up at most ten times a second (each distinct
// image kept once, as PNG, in order of first sight), and the clicks.
//
// Contract:
// - `start` samples at once, then every 1/60 s; `stop` ends sampling and
//   clicks and may be called again. Nothing is processed until `finish`.
// - Pauses: the recorder sets `pausedAt`; `resume` closes the open pause
//   at the given time (an open pause is never applied).
// - `finish` builds the track from what came at or after the first frame:
//   times less the first frame's and the closed pauses before them,
//   samples inside a closed pause dropped (one at its start too, one at
//   its end kept), positions as fractions of the area (y down; an area no
//   more than 1 point wide or high is not divided by), clicks kept only on
//   the area (its edges included), every image seen kept.
// Main thread; times are host-clock seconds.
class CursorLogger : public QObject {
    Q_OBJECT
public:
    using Now = std::function<double()>;

    // `now` reads the host clock unless a test gives its own.
    CursorLogger(QRectF area, std::unique_ptr<PointerSource> source, Now now = {}, QObject* parent = nullptr);
    ~CursorLogger() override;

    void start();
    void stop();
    // One sample now; the timer calls it.
    void sample();

    std::optional<double> pausedAt() const { return pausedAt_; }
    void setPausedAt(std::optional<double> at) { pausedAt_ = at; }
    void resume(double at);

    CursorTrack finish(bool cursorSeparate, double since) const;

private:
    struct Raw {
        double t;
        QPointF p;
        int c;
    };
    struct Pause {
        double start;
        double end;
    };

    void click();
    void identifyShape();
    QPointF relative(const QPointF& p) const;
    // None inside a closed pause, else the paused time before `t`.
    std::optional<double> pausedBefore(double t) const;

    const QRectF area_;
    std::unique_ptr<PointerSource> source_;
    Now now_;
    QTimer timer_;
    bool running_ = false;
    QList<Raw> raw_;
    QList<Raw> rawClicks_;
    QList<CursorTrack::Shape> shapes_;
    QHash<quint64, int> shapeKeys_;
    int currentShape_ = -1;
    double lastShapeCheck_ = 0;
    QList<Pause> pauses_;
    std::optional<double> pausedAt_;
};

} // namespace tarnwick
