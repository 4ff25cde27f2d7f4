#pragma once

#include "platform/media/MediaSample.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tarnwick {

// A movie written as it is recorded: one video input and any number of
// sound inputs, coded in-process (libx264 or libx265 at preset veryfast,
// AAC) into an MPEG-4 or QuickTime file by libavformat.
//
// Contract:
// - Inputs are added before `startWriting`; an input the encoder refuses is
//   not added (false). The streams follow the order the inputs were added.
// - `startWriting` creates the file exclusively, never through a link (a
//   file already at the path is left alone), and writes the header; it
//   throws Error with the sentence and the reason, leaving nothing behind.
// - `startSession` sets the time (host nanoseconds) that becomes time 0 of
//   the movie. Samples before it are dropped (sound is cut at it), as are
//   pictures whose time is not after the last one taken.
// - Pictures are BGRA frames of any size, scaled to the input's size
//   (libswscale, into yuv420p). Sound is float samples, interleaved or in
//   planes, of any rate and channel count, converted to the input's
//   (libswresample); its times run on from the first buffer taken.
// - `endSession` sets the host time at which the pictures end: the last
//   picture is held until then (a screen that stopped changing still
//   counts), and at least one frame.
// - `finish` codes what is held back and writes the index at the end: the
//   file is then complete. Failures of appends and finish throw Error; a
//   writer that failed takes nothing more and keeps the reason.
// - `rewriteForNetwork` (MPEG-4 optimised for network use only, after
//   finish) copies the movie with its index first into a temporary file
//   beside it and renames that over the movie, only while the movie still
//   is the file written here; on failure the complete movie stays as it was.
// - A writer dropped before `finish` completed removes its file (only while
//   the path still is that file), unless `keepUnfinishedAs` moved it away.
// - Blocking; one thread at a time, never the main thread.
class MovieWriter {
public:
    enum class Container { mp4, quickTime };
    enum class Codec { h264, hevc };
    enum class Status { unknown, writing, completed, failed };

    struct VideoSettings {
        Codec codec = Codec::h264;
        int width = 0;
        int height = 0;
        qint64 averageBitRate = 0;                // bits a second
        int keyFrameInterval = 0;                 // frames between key frames at most
        std::optional<int> expectedFrameRate;     // the encoder's rate hint
        bool highProfile = false;                 // H.264 High, level chosen by the encoder
        friend bool operator==(const VideoSettings&, const VideoSettings&) = default;
    };
    struct AudioSettings {
        int sampleRate = 48000;
        int channels = 2;
        int bitRate = 160000;
        friend bool operator==(const AudioSettings&, const AudioSettings&) = default;
    };
    // What an input was added with, in the order of the inputs.
    struct Input {
        MediaSample::Kind kind;
        std::optional<VideoSettings> video;
        std::optional<AudioSettings> audio;
    };

    MovieWriter(QByteArray path, Container container);
    virtual ~MovieWriter();
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    const QByteArray& path() const { return path_; }
    Container container() const { return container_; }
    void setOptimisedForNetwork(bool on) { optimisedForNetwork_ = on; }
    bool optimisedForNetwork() const { return optimisedForNetwork_; }
    Status status() const { return status_; }
    const std::vector<Input>& inputs() const { return inputs_; }

    // Whether the encoder opens with these settings; the writer is unchanged.
    virtual bool canApply(const VideoSettings& settings) const;
    virtual bool addVideoInput(const VideoSettings& settings);
    virtual bool addAudioInput(const AudioSettings& settings);
    virtual void startWriting();
    void startSession(qint64 hostNanos);
    bool sessionStarted() const { return session_.has_value(); }
    void endSession(qint64 hostNanos) { sessionEnd_ = hostNanos; }

    // Codes the sample on input `input`; false when it was dropped.
    bool append(std::size_t input, const MediaSample& sample);
    void finish();
    void rewriteForNetwork();
    // Removes the movie while the path still is the file written here.
    void removeFile();
    // Moves an unfinished movie to `target`, where nothing may be, while the
    // path still is the file written here; it then stays when the writer
    // goes. False, and the movie left as it was, when it cannot be moved.
    bool keepUnfinishedAs(const QByteArray& target);
    // Why the writer failed, in words for the end of a sentence; empty
    // while it has not.
    const QString& failureReason() const { return failureReason_; }

    // How many pictures went into the movie so far.
    qint64 picturesWritten() const;

private:
    struct Coding;
    struct Track;

    [[noreturn]] void failWith(const QString& reason);
    void removeUnfinished();

    QByteArray path_;
    Container container_;
    bool optimisedForNetwork_ = false;
    Status status_ = Status::unknown;
    std::vector<Input> inputs_;
    std::optional<qint64> session_;
    std::optional<qint64> sessionEnd_;
    QString failureReason_;
    std::unique_ptr<Coding> coding_;
};

} // namespace tarnwick
