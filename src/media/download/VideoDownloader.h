#pragma once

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
// - Lives on the main thread; `state`, `progress` and `needsSignIn` change
//   only there, and their signals fire only when a value really changed.
// - `start` returns at once. yt-dlp runs on a worker thread (ProcessRunner,
//   without a shell, the link after "--", with a deadline and a memory
//   limit) inside a private work folder in the cache folder
//   ("Tarnwick/downloads"); its output lines become the progress. When it
//   ends well the result is finished (DownloadFinish: picked or joined,
//   moved into the destination under a free numbered name, never over
//   anything, checked that it plays, in MP3 mode made an MP3); when it
//   fails the state holds failureMessage's sentence and `needsSignIn` says
//   whether the site asked for a sign-in no browser was given for. The
//   work folder is removed whatever the ending; nothing else is.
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
    // The last failed run asked for a sign-in and no browser was given.
    bool needsSignIn() const { return needsSignIn_; }

    // Starts a download of `link` at `quality` into `folder`, with the
    // sign-in of `browser` (an id of SignInBrowser) when given, as an MP3
    // when `mp3` and the quality is sound. A download still running is
    // cancelled first and `needsSignIn` becomes false. Without a yt-dlp
    // program the state becomes failed with notInstalledMessage(), and a
    // link without an http or https host fails too, before anything is
    // made on disk; otherwise it is running, with (0, "Starting…").
    void start(const QString& link, VideoDownload::Quality quality, const QUrl& folder,
               const std::optional<QString>& browser, bool mp3, const Programs& programs);

    // Ends the current run, if any: its program is asked to end, and the
    // state becomes idle (the progress stays). Never fails.
    void cancel();

Q_SIGNALS:
    void stateChanged();
    void progressChanged();
    void needsSignInChanged();

private:
    void setState(State state);
    void setProgress(VideoDownload::Progress progress);
    void setNeedsSignIn(bool needed);
    // Takes the ending of `run`; false when that run is no longer current.
    bool end(quint64 run, std::variant<Failed, Done> outcome, bool needsSignIn);

    State state_ = Idle{};
    VideoDownload::Progress progress_;
    bool needsSignIn_ = false;
    quint64 run_ = 0;  // 0: no current run
    quint64 lastRun_ = 0;
    std::shared_ptr<std::atomic_bool> stop_;
};

} // namespace tarnwick
