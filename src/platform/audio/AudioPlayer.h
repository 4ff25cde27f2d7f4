#pragma once

#include <QObject>
#include <QUrl>

namespace tarnwick {

// One audio file opened for playback, as the audio preview uses it.
//
// Contract:
// - `open` starts opening the file and answers once through `opened`,
//   never within the call: true when the file can be played (its
//   duration is known from then on), false when it cannot, for whatever
//   reason. Opening again is not supported.
// - play, pause, stop and seeking report nothing; `isPlaying` and
//   `currentTime` tell where playback stands when asked, also after it
//   ended by itself.
// - Times are seconds. Destroying the player stops the sound at once and
//   drops an answer still pending.
// Main thread.
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void open(const QUrl& file) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    virtual double currentTime() const = 0;
    virtual void setCurrentTime(double seconds) = 0;
    virtual double duration() const = 0;

Q_SIGNALS:
    void opened(bool playable);
};

} // namespace tarnwick
