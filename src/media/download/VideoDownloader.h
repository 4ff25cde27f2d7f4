#pragma once

#include "media/download/DownloadOutput.h"
#include "media/download/VideoDownload.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <memory>
#include <optional>
#include <variant>

namespace tarnwick {

// One download of the video behind a web link with yt-dlp, into a folder.
//
// Contract:
// - Lives on the main thread; `state` and `progress` change only there, and
//   their signals fire only when a value really changed.
// - `start` returns at once. yt-dlp runs on a worker thread (ProcessRunner,
//   the link after "--" so it is never taken for an option) inside a private
//   temporary folder; the finished file is moved into the destination under
//   a free numbered name, never over anything that is there, and the folder
//   is removed whatever the ending.
// - A run ends in `done`, `failed`, or `idle` after `cancel` (or when the
//   downloader is destroyed): yt-dlp is ended, and a file already moved for
//   a run that was cancelled is taken away again (only the entry the move
//   made), so a stopped download leaves nothing behind. Output and endings
//   of a run that is no longer current only finish its worker.
class VideoDownloader : public QObject {
    Q_OBJECT

public:
    struct Idle {
        friend bool operator==(const Idle&, const Idle&) = default;
    };
    struct Running {
        friend bool operator==(const Running&, const Running&) = default;
    };
    struct Done {
        QUrl file;
        std::optional<QString> note;  // one sentence about the file
        friend bool operator==(const Done&, const Done&) = default;
    };
    struct Failed {
        QString message;  // a whole sentence for the user
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    using State = std::variant<Idle, Running, Done, Failed>;

    // Where the two outside programs are; none when missing.
    struct Programs {
        std::optional<QUrl> ytDlp;
        std::optional<QUrl> ffmpeg;

        // yt-dlp (VideoDownload::ytDlpURL) and ffmpeg (MediaConvert::toolURL)
        // as found now. Reads the disk: not on the main thread.
        static Programs find();
    };

    explicit VideoDownloader(QObject* parent = nullptr);
    ~VideoDownloader() override;

    const State& state() const { return state_; }
    bool isRunning() const { return std::holds_alternative<Running>(state_); }
    const VideoDownload::Progress& progress() const { return progress_; }

    // Starts a download of `link` at `quality` into `folder`. Without a
    // yt-dlp program the state becomes failed with notInstalledMessage() and
    // nothing runs; otherwise it is running, with (0, "Starting…"). Without
    // ffmpeg only formats that need no joining are asked for. A download
    // still running is cancelled first.
    void start(const QString& link, VideoDownload::Quality quality, const QUrl& folder, const Programs& programs);

    // Ends the current run, if any: its program is asked to end, and the
    // state becomes idle (the progress stays). Never fails.
    void cancel();

Q_SIGNALS:
    void stateChanged();
    void progressChanged();

private:
    void setState(State state);
    void setProgress(VideoDownload::Progress progress);
    // Takes the ending of `run`; false when that run is no longer current.
    bool end(quint64 run, std::variant<Failed, Done> outcome);

    State state_ = Idle{};
    VideoDownload::Progress progress_;
    quint64 run_ = 0;  // 0: no current run
    quint64 lastRun_ = 0;
    std::shared_ptr<std::atomic_bool> stop_;
};

} // namespace tarnwick
