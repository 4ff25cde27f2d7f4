#pragma once

#include "media/video/MediaInput.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <chrono>
#include <memory>
#include <optional>

// The few facts of a video the picture tools and the file lists need, read
// with libavformat, libavcodec and libswscale: the size of its first video
// track as it is shown (its display matrix applied), its frame rate,
// duration and codec, and one small frame. Paths are native
// bytes (NativePath.h). Blocking; any thread; each call opens the file on
// its own (a FrameReader keeps it open for many times), through MediaInput (only a regular file, in bounded time).
namespace tarnwick::VideoFrames {

// The first video track's size turned by its display matrix (a phone video
// stored as 1920 × 1080 with a quarter turn is 1080 × 1920); none when the
// file has no video track or cannot be read.
std::optional<QSize> displaySize(const QByteArray& path);

// What the file lists show of a video.
struct Facts {
    QSize size;          // as shown, like displaySize; empty when unknown
    double fps = 0;      // the track's average frame rate; 0 when unknown
    double duration = 0; // seconds; 0 when unknown
    // The track's four-character code as the container stores it ("avc1"),
    // else the codec's short name ("h264"); none when neither is known.
    std::optional<QByteArray> codec;
};

// The facts of the first video track; none when the file has no video
// track or cannot be read.
std::optional<Facts> facts(const QByteArray& path);

// The frame at half the duration (the first frame when the duration is not
// above zero or unknown), turned upright and fitted inside `edge` × `edge`
// pixels; a null image when no frame can be decoded.
QImage middleFrame(const QByteArray& path, int edge);

// Which of the frames within the tolerance frameAt takes.
enum class Pick {
    // The first one: a frame near the time, decoding no further than it.
    first,
    // The one on screen at the time (the last to start at or before it),
    // decoding on to it; the first after when that one started outside
    // the tolerance.
    shown,
};

// The frame `seconds` from the start of the first video track: the decoder
// starts at the key frame before that time and goes forward to the frame
// `pick` names among those within ± `tolerance` seconds of it. Turned
// upright and fitted inside `edge` × `edge` pixels; a null image when no
// frame lies within the tolerance or none decodes. Every reader of a frame
// at a chosen time goes through here.
QImage frameAt(const QByteArray& path, double seconds, double tolerance, int edge, Pick pick = Pick::first);

// frameAt for many times of one video, opened once: a later time whose key
// frame lies at or before the last frame read decodes on from there
// instead of seeking back, so times in rising order cost about one pass
// over the frames they span. The frames are frameAt's. One thread at a
// time; `threads` decode at once. Each frame asked for is given the
// input's reading time anew, so a reader kept for a long scan (or a loaded
// machine) goes on finding frames, and only a read that stalls gives up.
class FrameReader {
public:
    explicit FrameReader(const QByteArray& path, int threads = 4,
                         std::chrono::seconds readingTime = MediaInput::kReadingTime);
    ~FrameReader();
    FrameReader(FrameReader&&) noexcept;
    FrameReader& operator=(FrameReader&&) noexcept;

    // As frameAt; a null image as well when the file could not be opened.
    QImage frameAt(double seconds, double tolerance, int edge, Pick pick = Pick::first);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace tarnwick::VideoFrames
