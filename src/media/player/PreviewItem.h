#pragma once

#include "media/player/PreviewFrames.h"
#include "media/player/PreviewSound.h"

#include <QObject>
#include <QString>

#include <memory>

namespace tarnwick {

// One time line the preview player plays: its length and frame rate stay
// as made; its look (the frames) and its sound may be replaced in place, as
// a rebuild that keeps the timing does, so the player keeps the item and
// its position. The sound is prepared after the item is made: until it is
// ready the item plays silent. Main thread.
class PreviewItem : public QObject {
    Q_OBJECT
public:
    enum class Sound { none, preparing, ready, failed };

    PreviewItem(double duration, double framesPerSecond, std::shared_ptr<PreviewFrames> frames,
                Sound sound = Sound::none);

    double duration() const { return duration_; }
    double framesPerSecond() const { return framesPerSecond_; }
    const std::shared_ptr<PreviewFrames>& frames() const { return frames_; }
    void setFrames(std::shared_ptr<PreviewFrames> frames);

    Sound soundState() const { return soundState_; }
    // The samples while the state is ready; none otherwise.
    const std::shared_ptr<const PreviewSound>& sound() const { return sound_; }
    void setSound(std::shared_ptr<const PreviewSound> sound);
    void setSoundFailed();

Q_SIGNALS:
    void framesChanged();
    void soundChanged();

private:
    double duration_;
    double framesPerSecond_;
    std::shared_ptr<PreviewFrames> frames_;
    Sound soundState_;
    std::shared_ptr<const PreviewSound> sound_;
};

} // namespace tarnwick
