/*
 * Measures one media file by opening it once and running the phases in turn: file facts, packets,
 * decoded pictures, timecode, sound. Both measure overloads send measureNow to the work pool,
 * where it passes the open MediaFile and the callbacks from phase to phase. The phases fill
 * separate parts of one Measurements, so one that yields nothing leaves the others' results in
 * place.
 */
#include "checks/video/VideoPreflight.h"

#include "checks/video/AudioTracks.h"
#include "checks/video/CodecDetailsStep.h"
#include "checks/video/FileFacts.h"
#include "checks/video/FramePass.h"
#include "checks/video/SampleScan.h"
#include "checks/video/TimecodeStart.h"
#include "checks/video/VideoTrack.h"
#include "media/video/MediaFile.h"
#include "platform/files/NativePath.h"
#include "platform/threads/OnWorkPool.h"

#include <cmath>

namespace tarnwick::VideoPreflight {

std::optional<double> avDurationMismatch(const std::optional<double>& videoDuration,
                                         const std::optional<double>& firstAudioDuration)
{
    if (!videoDuration || !firstAudioDuration)
        return std::nullopt;
    // The sign is dropped: 10.0 against 10.5 seconds gives 0.5 whichever of the two is the longer.
    return std::abs(*videoDuration - *firstAudioDuration);
}

Preflight::Measurements measureNow(const QUrl& file, const Progress& progress, const IsCancelled& isCancelled,
                                   double progressScale)
{
    Preflight::Measurements measurements = startingMeasurements(file);
    std::optional<MediaFile> media = MediaFile::open(nativePath(file));
    if (!media) {
        measurements.file.readable = false;
        return measurements;
    }
    readFileFacts(*media, measurements.file);
    // Declared outside the video block because the track is gone by the time the sound's length is
    // compared with it.
    std::optional<double> videoDuration;
    if (const AVStream* stream = media->first(MediaFile::Role::video)) {
        VideoTrack track = videoTrack(*stream);
        videoDuration = track.duration;
        readCodecDetails(*stream, track.info);
        // Without a scan these four fields keep what videoTrack left in them.
        if (const std::optional<SampleScan> scan = scanSamples(*media, *stream, isCancelled)) {
            track.info.keyframeInterval = scan->keyframeInterval;
            track.info.maxKeyframeInterval = scan->maxKeyframeInterval;
            track.info.hasBFrames = scan->hasBFrames;
            track.info.bitrateMode = scan->bitrateMode;
        }
        PictureAnalysis analysis;
        const FrameReading reading =
            analyseFrames(*media, *stream, analysis, measurements.file.duration, isCancelled, progress,
                          media->first(MediaFile::Role::audio) != nullptr, progressScale);
        // Must come before fill, which reads the analysis out.
        analysis.finish(measurements.file.duration);
        // Pictures and the error count are stored only from a reading that did not fail. A failure
        // with no errors counted is recorded as cancelled; one with errors leaves both at their
        // starting values.
        if (!reading.failed) {
            analysis.fill(track.info.picture);
            measurements.file.decodeErrors = reading.errors;
        } else if (reading.errors == 0) {
            track.info.picture.cancelled = true;
        }
        measurements.video = std::move(track.info);
    }
    if (const AVStream* stream = media->first(MediaFile::Role::timecode))
        measurements.timecode = readTimecode(*media, *stream);
    measurements.audio = measureAudioTracks(*media, media->first(MediaFile::Role::video) != nullptr, progress,
                                            isCancelled, progressScale);
    if (const AVStream* sound = media->first(MediaFile::Role::audio))
        measurements.avDurationMismatch = avDurationMismatch(videoDuration, MediaFile::trackDuration(*sound));
    // The full fraction after scaling: with a progressScale of 0.5 the last call passes 0.5.
    progress(progressScale);
    return measurements;
}

QCoro::Task<Preflight::Measurements> measure(QUrl file, Progress progress, IsCancelled isCancelled)
{
    // Capturing by reference works because the parameters are taken by value and so live in the
    // coroutine's frame, which stays suspended here until the work is done.
    co_return co_await onWorkPool([&] { return measureNow(file, progress, isCancelled, 1.0); });
}

QCoro::Task<Preflight::Measurements> measure(QUrl file, IsCancelled isCancelled, Progress progress,
                                             double progressScale)
{
    co_return co_await onWorkPool([&] { return measureNow(file, progress, isCancelled, progressScale); });
}

} // namespace tarnwick::VideoPreflight
