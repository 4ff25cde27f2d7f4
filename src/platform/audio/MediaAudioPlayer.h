#pragma once

#include "platform/audio/AudioPlayer.h"

#include <atomic>
#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace tarnwick {

// The desktop's audio player: Qt Multimedia's player on the default
// output. Qt hands the file to its media backend (FFmpeg, see
// useFfmpegMediaBackend) on the calling thread, and that backend reads a
// damaged file whole there, so `open` first has the decoding helper probe
// the file beside the main thread, within a fixed part of it, and only a
// file that probed as sound with a decoder at hand is handed on; a FIFO, a
// device, a folder, an unreadable file or one that is no sound (a file of
// zeros named .mp3) answers false without the backend seeing it, and a disk
// that hangs answers false at the helper's time limit rather than holding
// the window. The backend's refusal answers false too, and so does a file
// it takes but finds no sound or no length in. Without an output device
// `play` plays nothing and the player stays paused. Main thread.
class MediaAudioPlayer final : public AudioPlayer {
    Q_OBJECT
public:
    explicit MediaAudioPlayer(QObject* parent = nullptr);
    ~MediaAudioPlayer() override;

    void open(const QUrl& file) override;
    void play() override;
    void pause() override;
    void stop() override;
    bool isPlaying() const override;
    double currentTime() const override;
    void setCurrentTime(double seconds) override;
    double duration() const override;

private:
    void load(const QUrl& file);
    void answer(bool playable);

    QMediaPlayer* player_;
    QAudioOutput* output_;
    bool answered_ = false;
    // Set as the player goes, for a probe that outlives it.
    std::shared_ptr<std::atomic_bool> gone_ = std::make_shared<std::atomic_bool>(false);
};

// Points Qt Multimedia at its FFmpeg backend unless the user chose one
// with QT_MEDIA_BACKEND: the FFmpeg libraries the program already needs
// decode every format, where the GStreamer backend would want plugins.
// Call before the first player is made.
void useFfmpegMediaBackend();

} // namespace tarnwick
