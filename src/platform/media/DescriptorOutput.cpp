/*
 * Connects libavformat's buffered output to a file descriptor through a write and a seek callback.
 * Both receive the caller's pointer and read the descriptor through it on each call. Failures go
 * back as negative AVERROR codes made from errno.
 */
#include "platform/media/DescriptorOutput.h"

#include <unistd.h>

#include <cerrno>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace tarnwick::DescriptorOutput {

namespace {

constexpr int kBufferBytes = 64 * 1024;

int writeOut(void* opaque, uint8_t* data, int size)
{
    const int file = *static_cast<int*>(opaque);
    int done = 0;
    // write() may take fewer bytes than offered or be interrupted by a signal, so it is repeated
    // until the whole block is out.
    while (done < size) {
        const ssize_t wrote = ::write(file, data + done, size_t(size - done));
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return AVERROR(errno);
        }
        done += int(wrote);
    }
    return size;
}

int64_t seekOut(void* opaque, int64_t offset, int whence)
{
    const int file = *static_cast<int*>(opaque);
    // This request asks for the file's size and must not move the position, so the old one is put
    // back after looking at the end.
    if (whence == AVSEEK_SIZE) {
        const off_t here = ::lseek(file, 0, SEEK_CUR);
        const off_t end = ::lseek(file, 0, SEEK_END);
        if (here < 0 || end < 0 || ::lseek(file, here, SEEK_SET) < 0)
            return AVERROR(errno);
        return end;
    }
    // AVSEEK_FORCE is an extra bit that lseek does not know, so it is masked out.
    const off_t reached = ::lseek(file, off_t(offset), whence & ~AVSEEK_FORCE);
    return reached < 0 ? AVERROR(errno) : int64_t(reached);
}

} // namespace

AVIOContext* open(int* descriptor)
{
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    if (!buffer)
        return nullptr;
    AVIOContext* io = avio_alloc_context(buffer, kBufferBytes, 1, descriptor, nullptr, writeOut, seekOut);
    if (!io)
        av_free(buffer);
    return io;
}

// The buffer is freed through the context because libavformat may have replaced the one given at
// open, and avio_context_free does not free it. Nothing is flushed here, so buffered output has to
// be flushed before.
void close(AVIOContext** io)
{
    if (*io)
        av_freep(&(*io)->buffer);
    avio_context_free(io);
}

} // namespace tarnwick::DescriptorOutput
