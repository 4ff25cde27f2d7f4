#pragma once

#include "media/compare/PlayerPort.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

namespace tarnwick {

// Two videos, A and B, played in lockstep for comparison frame by frame. A
// sets the clock (time, duration, frame rate) and is heard; B is muted and
// follows A shifted by `offset` seconds.
//
// Contract:
// - After every seek and start, B stands at max(A + offset, 0); while
//   playing the two run freely, and a pause, seek, step or offset change
//   puts B back.
// - Seeks are clamped to 0 … duration; while the duration is unknown (0)
//   every seek lands at 0.
// - fps is 25 until the loader reports a rate above 0.
// - Every 1/30 s the model reads A's position into `time`; when A stopped
//   by itself while playing, `playing` goes false (B is left alone).
// - stop() pauses both and ends the position reading.
// Main thread.
class DualVideo : public QObject {
    Q_OBJECT
public:
    static constexpr double kDefaultFps = 25;
    static constexpr int kTickMilliseconds = 33;

    DualVideo(std::unique_ptr<PlayerPort> a, std::unique_ptr<PlayerPort> b, QObject* parent = nullptr);

    double time() const { return time_; }
    double duration() const { return duration_; }
    bool playing() const { return playing_; }
    double fps() const { return fps_; }
    double offset() const { return offset_; }
    PlayerPort& a() const { return *a_; }
    PlayerPort& b() const { return *b_; }

    // What loading A found: its duration (not finite or below 0 counts as
    // unknown) and its frame rate, when it has a video track.
    void setLoaded(double duration, std::optional<double> fps);

    void seek(double seconds);
    void play();
    void pause();
    void step(int frames);
    void nudgeOffset(int frames);
    // Another value re-seeks both players to `time`; the same does nothing.
    void setOffset(double offset);
    void stop();
    // One reading of A's position, as the timer takes it.
    void tick();
    bool isTicking() const { return timer_.isActive(); }

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<PlayerPort> a_;
    std::unique_ptr<PlayerPort> b_;
    double time_ = 0;
    double duration_ = 0;
    bool playing_ = false;
    double fps_ = kDefaultFps;
    double offset_ = 0;
    QTimer timer_;
};

} // namespace tarnwick
