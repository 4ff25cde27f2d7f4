/*
 * Turns a request into a movie writer that is already writing. The writer is made first, then
 * asked which optional video settings it can apply, and only the accepted set becomes its video
 * input; the audio inputs follow, and the start comes last. A refused input ends the build with an
 * exception, and the unique_ptr destroys the half-built writer on the way out. makeWriter runs the
 * same blocking work on the pool for coroutine callers.
 */
#include "capture/recorder/WriterSetup.h"

#include "capture/recorder/OutputSize.h"
#include "capture/recorder/RecorderError.h"
#include "platform/threads/OnWorkPool.h"

#include <algorithm>

namespace tarnwick::WriterSetup {

MovieWriter::AudioSettings audioSettings(const QString& kind)
{
    if (kind == QLatin1StringView("mic"))
        return {48000, 1, 96000};
    return {48000, 2, 160000};
}

MovieWriter::VideoSettings videoSettings(int width, int height, RecordingFormat format, int frameRate,
                                         const Compressor::VideoSettings& present)
{
    // Clamped once here, so neither the bit rate nor the key frame interval is worked out from
    // zero or less; at 30 frames a second the interval below is 60 frames.
    const int rate = std::max(frameRate, 1);
    MovieWriter::VideoSettings settings;
    settings.codec = format.codec();
    settings.width = width;
    settings.height = height;
    settings.averageBitRate = averageVideoBitRate(width, height, format, rate);
    settings.keyFrameInterval = 2 * rate;
    if (present.frameRateHint)
        settings.expectedFrameRate = rate;
    settings.highProfile = present.profile && !format.isHEVC();
    return settings;
}

std::unique_ptr<MovieWriter> makeWriterNow(const Request& request)
{
    std::unique_ptr<MovieWriter> writer =
        request.makeMovie ? request.makeMovie(request.path, request.format.fileType())
                          : std::make_unique<MovieWriter>(request.path, request.format.fileType());
    writer->setOptimisedForNetwork(request.format.fileType() == MovieWriter::Container::mp4);
    // The recording's settings hold no rate limits; a profile only for H.264.
    Compressor::VideoSettings present{false, !request.format.isHEVC(), true};
    auto settingsFor = [&](const Compressor::VideoSettings& which) {
        return videoSettings(request.width, request.height, request.format, request.frameRate, which);
    };
    // Each candidate is expanded to full settings before the writer is asked, so the test covers
    // the very values addVideoInput gets.
    const std::optional<Compressor::VideoSettings> accepted = Compressor::fitVideoSettings(
        present, [&](const Compressor::VideoSettings& which) { return writer->canApply(settingsFor(which)); });
    if (!accepted || !writer->addVideoInput(settingsFor(*accepted)))
        throw RecorderError::writerRejectedInput();
    for (const QString& kind : request.audioKinds)
        if (!writer->addAudioInput(audioSettings(kind)))
            throw RecorderError::writerRejectedInput();
    writer->startWriting();
    return writer;
}

QCoro::Task<std::unique_ptr<MovieWriter>> makeWriter(const Request& request)
{
    // The caller's request may be gone while this coroutine is suspended; the copy lives in the
    // coroutine frame, which outlasts the pool's work.
    const Request copy = request;
    co_return co_await onWorkPool([&copy] { return makeWriterNow(copy); });
}

} // namespace tarnwick::WriterSetup
