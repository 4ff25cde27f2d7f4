#pragma once

#include <QString>

#include <memory>
#include <optional>

extern "C" {
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;
}

namespace tarnwick {

class MediaInput;

// The owners of libavcodec's and libswscale's objects.
struct FreeCodec {
    void operator()(AVCodecContext* context) const;
};
struct FreeFrame {
    void operator()(AVFrame* frame) const;
};
struct FreePacket {
    void operator()(AVPacket* packet) const;
};
struct FreeScaler {
    void operator()(SwsContext* scaler) const;
};

// A decoder of the stream's codec, with as many threads as the machine
// has; none when the codec is unknown or does not open.
std::unique_ptr<AVCodecContext, FreeCodec> openDecoder(const AVStream& stream);

// The decoded frames of one stream of an input, one at a time, for a pass
// over the whole file: each read is given the input's reading time anew.
// Blocking; one thread.
class FrameReader {
public:
    FrameReader(MediaInput& media, AVStream& stream, AVCodecContext& decoder);
    ~FrameReader();

    // The next frame, valid until the next call; none at the end of the
    // stream or when reading broke off (then `failure` holds why). A
    // damaged packet costs its frame, not the pass.
    AVFrame* next();

    std::optional<QString> failure;

private:
    MediaInput& media_;
    AVStream& stream_;
    AVCodecContext& decoder_;
    std::unique_ptr<AVPacket, FreePacket> packet_;
    std::unique_ptr<AVFrame, FreeFrame> frame_;
    bool draining_ = false;
};

} // namespace tarnwick
