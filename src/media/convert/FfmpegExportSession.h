#pragma once

#include "media/convert/ExportProfile.h"
#include "media/convert/MediaExportSession.h"
#include "platform/files/FileDescriptor.h"

#include <QStringList>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace tarnwick::MediaConvert {

// An export session on the ffmpeg program, run through ProcessRunner.
//
// Contract (beyond MediaExportSession's):
// - ffmpeg gets an argument list, never a shell: "-nostdin -hide_banner
//   -loglevel error -progress pipe:1 -nostats", the setup's input
//   arguments, "-i file:<source>", the
//   profile's encoder and container arguments, then "file:<temporary>".
//   The "file:" prefix keeps a name that starts with "-" or holds a colon a
//   file name; names are bytes (a name that is not UTF-8 works).
// - It writes into a private temporary folder it makes in the output's
//   folder, never onto a user's path, and publishes the finished file with
//   a rename that never replaces: when the wanted name was taken meanwhile,
//   the next free name by the copy rule ("clip (copy).mp4"). The temporary
//   folder is removed whatever the ending, so a failed or cancelled export
//   leaves nothing in the destination.
// - Progress is ffmpeg's out_time_us over the source's probed duration.
// - ffmpeg is stopped (SIGTERM to its whole process group, SIGKILL three
//   seconds later) on cancel, after `stall` without its output time moving
//   on, and after `base` + `perSecond` × the duration in all; it runs with
//   ffmpegLimits(). Its crash or hang ends the child, never this program.
// - Completed only on exit status 0 with the output there; otherwise failed
//   with ffmpeg's standard error, trimmed (none when it wrote none), or a
//   sentence of its own for a deadline, a missing program or a folder that
//   cannot be written.
class FfmpegExportSession final : public MediaExportSession {
public:
    struct Deadlines {
        std::chrono::milliseconds stall = std::chrono::minutes(2);
        std::chrono::milliseconds base = std::chrono::minutes(10);
        double perSecond = 20;  // the source's seconds' weight
    };

    struct Setup {
        QUrl source;
        QUrl output;  // the wanted file, usually a free name from outputURL
        ExportProfile profile = ExportProfile::h264;
        ExportFileType fileType = ExportFileType::mp4;
        // The ffmpeg program, MediaConvert::toolURL("ffmpeg"); none fails
        // the export with ConvertError::noTool.
        std::optional<QUrl> program;
        Deadlines deadlines;
        // Arguments between the input and the output that take the place
        // of the profile's and the file type's (a sound-only conversion).
        std::optional<QStringList> encoding;
        // Arguments before the input ("-ss 12.5", where to start reading).
        QStringList input;
        // A second input, read after the first ("-i file:<second>"), for
        // an `encoding` whose filter takes both.
        std::optional<QUrl> secondSource;
        // Asked about the finished file (its native path, still in the
        // temporary folder) before it is published: a sentence fails the
        // export with it, and nothing ever stands under the output's name.
        std::function<std::optional<QString>(const QByteArray& written)> refusal;
        // The next name tried when the output's name was taken meanwhile;
        // empty: the copy rule ("clip (copy).mp4").
        std::function<QUrl(const QUrl& wanted)> nextFreeName;
    };

    explicit FfmpegExportSession(Setup setup);

    // The arguments ffmpeg gets to encode the setup's source into the file
    // at the native path `written`.
    static QStringList arguments(const Setup& setup, const QByteArray& written);

    Status status() const override { return status_.load(); }
    double progress() const override { return progress_.load(); }
    std::optional<QString> error() const override;
    std::optional<QUrl> outputURL() const override;

    void exportToEnd() override;
    void cancelExport() override;
    void discardOutput() override;
    // The profile's bits a second (the source's own for pass-through) times
    // the probed duration; 0 when the duration is unknown.
    qint64 estimatedOutputLength() const override;
    // Whether the export failed because ffmpeg itself ended without a file
    // (not a deadline, a folder or a launch): a caller may word that
    // failure its own way.
    bool failedInFfmpeg() const { return failedInFfmpeg_.load(); }

private:
    // Ends the export in `status` with `error`.
    void end(Status status, std::optional<QString> error = std::nullopt);
    // Runs ffmpeg into the temporary folder and publishes its file.
    void run(const QByteArray& work);
    bool publish(const QByteArray& written);

    const Setup setup_;
    std::atomic<Status> status_{Status::waiting};
    std::atomic<double> progress_{0};
    std::atomic_bool cancelRequested_{false};
    std::atomic_bool failedInFfmpeg_{false};
    mutable std::mutex lock_;
    std::optional<QString> error_;
    QUrl output_;
    // The published file, held open so that its inode cannot be handed to
    // another file: only the entry that still is this file is discarded.
    FileDescriptor published_;
};

} // namespace tarnwick::MediaConvert
