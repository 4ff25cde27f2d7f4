#pragma once

#include <QByteArray>
#include <QImage>

#include <memory>

namespace tarnwick::StudioRender {

// The pictures of a recording's first video track as they show at given
// times, for the compositor, which asks at rising times: the frame on
// screen and the one after it are kept, so each frame is decoded once on
// the way forward; a time behind the frame on screen or well past the next
// one seeks to the key frame before it and decodes forward to it. Decoded
// by libavcodec, turned by the track's display matrix and given as BGRA
// (libswscale) in an opaque QImage. Opens through MediaInput (a regular
// file only, bounded time). Blocking; one thread at a time.
class StudioDecoder {
public:
    explicit StudioDecoder(const QByteArray& path);
    ~StudioDecoder();
    StudioDecoder(const StudioDecoder&) = delete;
    StudioDecoder& operator=(const StudioDecoder&) = delete;

    // The frame on screen at `seconds` from the track's first frame: the
    // last that starts at or before it (the first frame before that one, the
    // last frame after the end); null when the file has no frame to give.
    QImage frameAt(double seconds);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace tarnwick::StudioRender
