/*
 * Collects raw pointer samples from a timer and clicks from the pointer source, both stamped by
 * the same clock, and turns them into a track only in finish. Sampling also refreshes the current
 * cursor image, whose index each later sample carries. Pauses are kept as separate intervals, so
 * the raw lists stay untouched and finish can be const.
 */
#include "capture/studio/CursorLogger.h"

#include "platform/media/HostClock.h"

#include <QBuffer>

namespace tarnwick {

namespace {

// Integer division: the timer's interval is 16 ms.
constexpr int kSampleMs = 1000 / 60;
// The cursor image is looked up at most this often.
constexpr double kShapeCheck = 0.1;

} // namespace

CursorLogger::CursorLogger(QRectF area, std::unique_ptr<PointerSource> source, Now now, QObject* parent)
    : QObject(parent), area_(area), source_(std::move(source)), now_(now ? std::move(now) : Now(&HostClock::nowSeconds))
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kSampleMs);
    connect(&timer_, &QTimer::timeout, this, &CursorLogger::sample);
}

// The source holds a callback that captures this, so it is stopped before the members go.
CursorLogger::~CursorLogger() { stop(); }

void CursorLogger::start()
{
    if (running_)
        return;
    running_ = true;
    sample();
    timer_.start();
    source_->start([this] { click(); });
}

void CursorLogger::stop()
{
    if (!running_)
        return;
    running_ = false;
    timer_.stop();
    source_->stop();
}

void CursorLogger::sample()
{
    const double now = now_();
    // With samples 16 ms apart the seventh after a check is the next to look, at 112 ms. The
    // lookup precedes the append so that the sample gets the new index.
    if (now - lastShapeCheck_ > kShapeCheck) {
        lastShapeCheck_ = now;
        identifyShape();
    }
    raw_.append({now, source_->position(), currentShape_});
}

void CursorLogger::click() { rawClicks_.append({now_(), source_->position(), -1}); }

void CursorLogger::identifyShape()
{
    const std::optional<quint64> key = source_->shapeKey();
    if (!key)
        return;
    if (const auto known = shapeKeys_.constFind(*key); known != shapeKeys_.constEnd()) {
        currentShape_ = *known;
        return;
    }
    const std::optional<PointerSource::Image> image = source_->shape();
    if (!image || image->picture.isNull() || !(image->size.width() > 0) || !(image->size.height() > 0))
        return;
    // The key is stored only after a successful encoding, so an image that fails here is tried
    // again at a later check and the previous index stays in use.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image->picture.save(&buffer, "PNG"))
        return;
    shapes_.append({png, image->hotSpot.x() / image->picture.width(), image->hotSpot.y() / image->picture.height(),
                    image->size.width(), image->size.height()});
    currentShape_ = int(shapes_.size() - 1);
    shapeKeys_.insert(*key, currentShape_);
}

void CursorLogger::resume(double at)
{
    if (pausedAt_)
        pauses_.append({*pausedAt_, at});
    pausedAt_.reset();
}

QPointF CursorLogger::relative(const QPointF& p) const
{
    const double x = (p.x() - area_.left()) / std::max(1.0, area_.width());
    const double y = area_.height() > 1 ? (p.y() - area_.top()) / area_.height() : p.y() - area_.top();
    return {x, y};
}

// With one pause from 10 to 15, a time of 9 gives 0, 12 gives none and 15 gives 5.
std::optional<double> CursorLogger::pausedBefore(double t) const
{
    double shift = 0;
    for (const Pause& pause : pauses_) {
        if (pause.start <= t && t < pause.end)
            return std::nullopt;
        if (pause.end <= t)
            shift += pause.end - pause.start;
    }
    return shift;
}

CursorTrack CursorLogger::finish(bool cursorSeparate, double since) const
{
    CursorTrack track;
    for (const Raw& each : raw_) {
        if (each.t < since)
            continue;
        const std::optional<double> shift = pausedBefore(each.t);
        if (!shift)
            continue;
        const QPointF at = relative(each.p);
        // With since 100 and a pause from 110 to 115, a sample at 120 lands at 15. Points outside
        // the area are kept, unlike clicks, so the path can leave the picture and return.
        track.points.append({each.t - since - *shift, at.x(), at.y(), each.c});
    }
    for (const Raw& each : rawClicks_) {
        if (each.t < since)
            continue;
        const QPointF at = relative(each.p);
        if (!(at.x() >= 0 && at.x() <= 1 && at.y() >= 0 && at.y() <= 1))
            continue;
        const std::optional<double> shift = pausedBefore(each.t);
        if (!shift)
            continue;
        track.clicks.append({each.t - since - *shift, at.x(), at.y(), -1});
    }
    track.cursors = shapes_;
    track.areaWidth = area_.width();
    track.cursorSeparate = cursorSeparate;
    return track;
}

} // namespace tarnwick
