#pragma once

#include <memory>

extern "C" {
#include <libavformat/avformat.h>
}

namespace tarnwick::test {

// One video stream of a format context made in memory, for tests of what
// a reader makes of a stream's fields that no file made by ffmpeg states.
class LoneStream {
public:
    LoneStream() : context_(avformat_alloc_context())
    {
        stream_ = context_ ? avformat_new_stream(context_.get(), nullptr) : nullptr;
        if (stream_)
            stream_->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    }

    // Null when it could not be made.
    AVStream* get() const { return stream_; }
    AVStream* operator->() const { return stream_; }
    AVStream& operator*() const { return *stream_; }

private:
    struct FreeContext {
        void operator()(AVFormatContext* context) const { avformat_free_context(context); }
    };

    std::unique_ptr<AVFormatContext, FreeContext> context_;
    AVStream* stream_ = nullptr;
};

} // namespace tarnwick::test
