#pragma once

#include "media/player/PreviewItem.h"
#include "platform/time/Clock.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QAudioSink;
class QTimer;

namespace tarnwick {

class PreviewSoundStream;

// The studio's preview player: plays one PreviewItem at a time, its
// frames drawn by the item's source and its pre-mixed sound through the
// desktop's sound output.
//
// Contract (main thread; times are seconds of the item):
// - `rate` 0 is paused; play is rate 1 (from the start again when standing
//   at the end), pause rate 0, any rate above 0 plays that many times as
//   fast. The position moves with the clock by the rate and stops at the
//   item's end, where the player pauses itself.
// - `seek` is exact: the position becomes the time (held to the item) and
//   the frame shown is the one drawn for exactly that time.
// - Frames are drawn on the work pool, one at a time: a frame asked for
//   while another is being drawn waits, and only the latest one asked for
//   is drawn next, so a slow source shows fewer frames, never old ones.
//   A frame drawn for another item or for a look the item no longer has is
//   dropped. `frameChanged` tells when `currentFrame` is new.
// - Every 33 ms while playing, `timeChanged` gives the position (the time
//   observer), and once more when playing stops; a seek does not.
// - Replacing the item keeps the rate, starts at 0 and keeps the last
//   frame shown until the new item's first one is drawn.
// - Sound plays only at rate 1, from the position, while the item's sound
//   is ready, read ahead off the main thread (PreviewSoundStream);
//   `soundNote` says why the preview is silent otherwise.
class StudioPreviewPlayer : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTick{33};

    explicit StudioPreviewPlayer(std::shared_ptr<Clock> clock = Clock::system(), QObject* parent = nullptr);
    ~StudioPreviewPlayer() override;

    PreviewItem* currentItem() const { return item_.get(); }
    void replaceCurrentItem(std::shared_ptr<PreviewItem> item);

    double rate() const { return rate_; }
    void setRate(double rate);
    void play();
    void pause() { setRate(0); }

    void seek(double seconds);
    double currentTime() const;

    const QImage& currentFrame() const { return frame_; }
    // The time the frame shown was drawn for; none before the first.
    std::optional<double> frameTime() const { return frameTime_; }

    // Why the preview is silent, for the view; none while it plays sound or
    // when there is no sound to play.
    std::optional<QString> soundNote() const;
    // Whether the sound output is playing the item's sound now.
    bool isSounding() const { return sink_ != nullptr; }

Q_SIGNALS:
    void timeChanged(double seconds);
    void frameChanged();
    void rateChanged();
    void currentItemChanged();
    void soundNoteChanged();

private:
    void tick();
    void anchor(double seconds);
    void want(double seconds);
    void ask();
    void answered(quint64 generation, const PreviewFrames* frames, double seconds, QImage frame);
    void restartSound();
    void stopSound();

    std::shared_ptr<Clock> clock_;
    std::shared_ptr<PreviewItem> item_;
    quint64 generation_ = 0;
    double rate_ = 0;
    double anchorTime_ = 0;
    Clock::Duration anchorNow_{};
    QTimer* timer_;

    QImage frame_;
    std::optional<double> frameTime_;
    bool asking_ = false;
    std::optional<double> wanted_;

    QAudioSink* sink_ = nullptr;
    std::unique_ptr<PreviewSoundStream> soundStream_;
    bool noOutput_ = false;
};

} // namespace tarnwick
