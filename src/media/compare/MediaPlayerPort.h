#pragma once

#include "media/compare/PlayerPort.h"

#include <QImage>
#include <QObject>
#include <QUrl>

#include <atomic>
#include <memory>
#include <optional>

class QAudioOutput;
class QMediaPlayer;
class QVideoSink;

namespace tarnwick {

// One side of a video comparison played by Qt Multimedia, its pictures
// kept as the latest frame.
//
// Contract:
// - open has the decoding helper read the file's facts beside the main
//   thread first (within its time and memory limits; Qt's backend would
//   read a damaged file on the main thread), and only a file that probed as
//   video reaches the player. `loaded` tells what the probe found once:
//   the duration in seconds (0 when unknown or when the file is no video)
//   and the frame rate when one is known.
// - Seeks and starts asked for before the player has the file are kept and
//   carried out once it has; position() is the last sought time until then.
// - A seek while not running stands: position() stays the time asked until
//   the next start. The seek draws its frame with a start and a pause of the
//   backend at once; when the backend's threads run between the two (on a
//   loaded machine) it shows the next frame and moves its clock to that
//   frame's start, up to a whole frame after the time asked.
// - At its end the player stops by itself: isRunning() turns false; a file
//   that is no video never runs.
// - Sound goes to the default output when there is one; muted, none.
// Main thread.
class MediaPlayerPort final : public QObject, public PlayerPort {
    Q_OBJECT
public:
    explicit MediaPlayerPort(QObject* parent = nullptr);
    ~MediaPlayerPort() override;

    void open(const QUrl& file);

    void seek(double seconds) override;
    void play() override;
    void pause() override;
    double position() const override;
    bool isRunning() const override;
    void setMuted(bool muted) override;

    // The latest frame shown; null before the first.
    const QImage& frame() const { return frame_; }
    bool hasFile() const { return ready_; }

Q_SIGNALS:
    void loaded(double duration, std::optional<double> fps);
    void frameChanged();

private:
    void probed(const QUrl& file, double duration, std::optional<double> fps, bool playable);

    QMediaPlayer* player_;
    QVideoSink* sink_;
    QAudioOutput* output_ = nullptr;
    QImage frame_;
    bool ready_ = false;
    bool wantsRunning_ = false;
    bool refused_ = false;
    bool standing_ = false; // a seek while not running put it at wanted_
    qint64 wanted_ = 0; // milliseconds
    std::shared_ptr<std::atomic_bool> gone_ = std::make_shared<std::atomic_bool>(false);
};

} // namespace tarnwick
