#pragma once

#include <QByteArray>
#include <QSize>

#include <chrono>
#include <memory>
#include <optional>

extern "C" {
struct AVFormatContext;
struct AVStream;
}

namespace tarnwick {

// The one way the media readers open a file with libavformat, and the facts
// of a stream they share. Only a regular file is opened (links followed): a
// named pipe, a device or a folder is refused without waiting. The demuxer
// reads at most a few megabytes and seconds of the file to learn its
// streams, and every read through the input gives up once ten seconds (or
// the reader's own time) have passed since the open or since allowReading,
// so a hostile file ends in bounded time. Paths are
// native bytes (NativePath.h). Blocking; any thread; one input serves one
// thread.
class MediaInput {
public:
    // How long reads through an input may go on after its open, for
    // readers that only look at the streams.
    static constexpr std::chrono::seconds kReadingTime{10};

    // The file opened and its streams read; none when it is no regular
    // file, cannot be opened or holds no stream libavformat knows. Reads
    // give up once `readingTime` has passed since the open: a reader of a
    // whole file's packets gives itself longer.
    static std::optional<MediaInput> open(const QByteArray& path, std::chrono::seconds readingTime = kReadingTime);

    MediaInput(MediaInput&&) noexcept;
    MediaInput& operator=(MediaInput&&) noexcept;
    ~MediaInput();

    AVFormatContext* format() const { return format_.get(); }

    // Gives the reads the input's reading time again from now: a pass over
    // a whole file asks for it before each read, so only a read that
    // stalls is given up.
    void allowReading();

    // The clockwise degrees the stream's display matrix turns it by; 0
    // without one.
    static double clockwiseDegrees(const AVStream& stream);
    // The stored size turned by the display matrix (a phone video stored
    // as 1920 × 1080 with a quarter turn is 1080 × 1920); none without a
    // size.
    static std::optional<QSize> shownSize(const AVStream& stream);
    // The average frame rate, else the base rate; 0 when neither is known.
    static double frameRate(const AVStream& stream);
    // The track's four-character code as the container stores it ("avc1"),
    // trimmed of blanks; none unless it is printable.
    static std::optional<QByteArray> fourCharacterCode(const AVStream& stream);
    // The file's duration in seconds, else the stream's; 0 when unknown.
    double duration(const AVStream* stream = nullptr) const;

private:
    struct Deadline;
    struct CloseInput {
        void operator()(AVFormatContext* context) const;
    };

    MediaInput(std::unique_ptr<Deadline> deadline, std::unique_ptr<AVFormatContext, CloseInput> format);

    // Declared first, so it outlives the context that asks it.
    std::unique_ptr<Deadline> deadline_;
    std::unique_ptr<AVFormatContext, CloseInput> format_;
};

} // namespace tarnwick
