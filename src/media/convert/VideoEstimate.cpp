/*
 * Predicts how many bytes a conversion would write without carrying it out. estimateVideoSize
 * answers for GIFs and subtitles first, then probes the source once and hands the result to the
 * sound, frame or movie path. Each path works out its own inputs, such as a bit rate, the bytes of
 * sample frames or the picture size. The pure formulas at the end of the file turn them into
 * bytes, except for movies other than ProRes, where an export session that is set up but not run
 * is asked. An empty optional stands for "cannot tell", so a failing ffmpeg run ends as a missing
 * estimate.
 */
#include "media/convert/VideoEstimate.h"

#include "media/audio/AudioSettings.h"
#include "media/convert/ExportRunner.h"
#include "media/convert/FfmpegExportSession.h"
#include "media/convert/FrameExport.h"
#include "media/convert/GifExport.h"
#include "media/convert/MediaProbe.h"
#include "media/convert/MediaTools.h"
#include "media/convert/VideoConvert.h"
#include "platform/files/NativePath.h"

#include <chrono>
#include <cmath>
#include <numeric>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {

namespace {

// The frame rate assumed, for image sequences and ProRes alike, when the probe reports none above
// zero.
constexpr double kUnknownRate = 25;
// The bit rate a video's sound is saved at as MP3.
constexpr qint64 kLossyBitsPerSecond = 256000;
// One sample frame is made in this long, or not at all.
constexpr std::chrono::seconds kSampleDeadline{30};
// A frame of the largest pictures fits in this.
constexpr qsizetype kSampleBytesMost = 512 * 1024 * 1024;

// The bytes one frame at `seconds` takes encoded as `encoding`, scaled to
// `scaled`; none when ffmpeg makes none.
std::optional<qint64> sampleFrame(const QUrl& source, double seconds, const FrameEncoding& encoding,
                                  const std::optional<QSizeF>& scaled, const QUrl& program)
{
    // With -ss before -i, ffmpeg seeks in the input instead of decoding everything up to that
    // moment. The file: prefix keeps a path containing a colon from being taken for a protocol.
    QStringList arguments{u"-nostdin"_s, u"-hide_banner"_s, u"-loglevel"_s, u"error"_s, u"-ss"_s,
                          QString::number(seconds, 'f', 6), u"-i"_s, u"file:"_s + localPath(source),
                          u"-map"_s, u"0:v:0"_s, u"-an"_s, u"-frames:v"_s, u"1"_s};
    // The sides were already rounded by VideoSize::scaled, so the casts to whole numbers lose
    // nothing: 3840×2160 capped at 1080 becomes scale=1920:1080.
    if (scaled)
        arguments << u"-vf"_s << u"scale=%1:%2"_s.arg(qint64(scaled->width())).arg(qint64(scaled->height()));
    // The picture goes to standard output, where its bytes can be counted without a file being
    // made.
    arguments << encoding.arguments << u"-f"_s << u"image2pipe"_s << u"pipe:1"_s;
    // A steady clock keeps the deadline right when the system time is changed. Each sample gets a
    // deadline of its own, so two samples may together take twice as long.
    const auto latest = std::chrono::steady_clock::now() + kSampleDeadline;
    ProcessRunner::Options options;
    options.outputLimit = kSampleBytesMost;
    options.limits = ffmpegLimits();
    options.stopGroup = true;
    options.shouldStop = [latest] { return std::chrono::steady_clock::now() >= latest; };
    try {
        const ProcessRunner::Result result = ProcessRunner::run(localPath(program), arguments, options);
        // Output that reached the limit may be cut short, and its length would then count too
        // little, so it is no sample at all.
        if (result.status != 0 || result.stdout.isEmpty() || result.stdout.size() >= kSampleBytesMost)
            return std::nullopt;
        return result.stdout.size();
    } catch (const ProcessRunner::LaunchError&) {
        return std::nullopt;
    }
}

// Encodes up to two single frames and lets framesEstimate extend their mean size to the whole
// clip.
std::optional<qint64> estimateFrames(const QUrl& source, const MediaProbe::Media& media,
                                     const VideoFormat::Frames& target, VideoSize size, const AudioTools& tools)
{
    const MediaProbe::Stream* video = media.first(MediaProbe::Stream::Type::video);
    const std::optional<FrameEncoding> encoding = frameEncoding(target.ext);
    // Written as a negated comparison so that a duration that is not a number is turned away along
    // with zero and negative ones.
    if (!video || !encoding || !tools.ffmpeg || !(media.duration > 0))
        return std::nullopt;
    const QSizeF shown(video->size);
    const QSizeF scaled = size.scaled(shown.width(), shown.height());
    // The scale filter is added only when the cap changes a known size; otherwise ffmpeg keeps the
    // picture as it is.
    const std::optional<QSizeF> scaling =
        !video->size.isEmpty() && scaled != shown ? std::optional(scaled) : std::nullopt;
    QList<qint64> samples;
    // A clip of 90 seconds is sampled at 30 and 60 seconds. A sample that fails is left out and
    // the mean rests on the other; if both fail, the list stays empty and framesEstimate returns
    // none.
    for (const double share : {1.0 / 3, 2.0 / 3}) {
        if (const std::optional<qint64> bytes =
                sampleFrame(source, share * media.duration, *encoding, scaling, *tools.ffmpeg))
            samples.append(*bytes);
    }
    return framesEstimate(samples, media.duration, video->fps > 0 ? video->fps : kUnknownRate);
}

std::optional<qint64> estimateSound(const MediaProbe::Media& media, AudioFormat format)
{
    const MediaProbe::Stream* sound = media.first(MediaProbe::Stream::Type::audio);
    if (!sound)
        return std::nullopt;
    // The sound stream's own length comes first, since it can differ from that of the whole file.
    const double seconds = sound->duration > 0 ? sound->duration : media.duration;
    // Stereo at 48000 Hz and 16 bits makes 2 × 48000 × 16 = 1536000 bits a second. Widening the
    // channel count first makes the whole product 64-bit.
    const qint64 bits = format == AudioFormat::mp3
        ? kLossyBitsPerSecond
        : qint64(sound->channels) * sound->sampleRate * bitDepth(AudioDepth::source, sound);
    const qint64 estimate = soundEstimate(seconds, bits);
    return estimate > 0 ? std::optional(estimate) : std::nullopt;
}

std::optional<qint64> estimateMovie(const QUrl& source, const MediaProbe::Media& media, VideoFormat format,
                                    VideoSize size, const AudioTools& tools)
{
    // A sound-only export needs a sound stream; for the other formats being exportable is enough
    // to go on.
    if (!media.isExportable() || (format == VideoFormat::audioOnly && !media.hasAudio()))
        return std::nullopt;
    const MediaProbe::Stream* video = media.first(MediaProbe::Stream::Type::video);
    if (format == VideoFormat::movProRes422 || format == VideoFormat::movProRes4444) {
        if (!video)
            return std::nullopt;
        // Its own size, whatever was chosen: ProRes is never shrunk. An
        // unknown size or length makes 0, which is what the file would be.
        const QSize picture = video->size.isEmpty() ? QSize(0, 0) : video->size;
        return proResEstimate(format == VideoFormat::movProRes4444, video->fps > 0 ? video->fps : kUnknownRate,
                              media.duration, picture.width(), picture.height());
    }
    // The session gets the same encoding arguments from movieEncoding that describe the real
    // conversion, so the chosen size counts in its estimate.
    FfmpegExportSession::Setup setup;
    setup.source = source;
    setup.output = source;  // never written: the session is only asked
    setup.profile = format.exportPreset();
    setup.fileType = format.fileType();
    setup.program = tools.ffmpeg;
    // Without a video stream movieEncoding is given an invalid QSize, so it has to cope with one.
    setup.encoding = movieEncoding(format, video ? video->size : QSize(), size);
    const qint64 length = estimatedOutputLength(FfmpegExportSession(std::move(setup)));
    return length > 0 ? std::optional(length) : std::nullopt;
}

} // namespace

qint64 proResEstimate(bool is4444, double fps, double seconds, double width, double height)
{
    const double bitsPerPixel = is4444 ? 5.3 : 2.37;
    return qint64(fps * seconds * std::abs(width * height) * bitsPerPixel * 0.125);
}

// Ten seconds at 256000 bits a second make 320000 bytes.
qint64 soundEstimate(double seconds, qint64 bitsPerSecond)
{
    return qint64(seconds * double(bitsPerSecond) * 0.125);
}

std::optional<qint64> framesEstimate(const QList<qint64>& sampleBytes, double seconds, double fps)
{
    if (sampleBytes.isEmpty())
        return std::nullopt;
    // The sum starts from a 64-bit zero because accumulate adds in the type of its start value.
    // Samples of 200000 and 300000 bytes have a mean of 250000, which over 10 seconds at 25 frames
    // a second gives 62500000.
    const double mean = double(std::accumulate(sampleBytes.begin(), sampleBytes.end(), qint64(0))) / sampleBytes.size();
    const auto estimate = qint64(mean * seconds * fps);
    return estimate > 0 ? std::optional(estimate) : std::nullopt;
}

std::optional<qint64> estimateVideoSize(const QUrl& source, VideoFormat format, VideoSize size,
                                        const GIFOptions& gif, const AudioTools& tools)
{
    const VideoFormat::Kind kind = format.kind();
    // GIFs and subtitles are settled before the probe, which would be wasted work for them here.
    if (std::holds_alternative<VideoFormat::Gif>(kind))
        return estimateGIFSize(source, gif, tools);
    if (std::holds_alternative<VideoFormat::Subtitles>(kind))
        return std::nullopt;
    const std::optional<MediaProbe::Media> media = MediaProbe::probe(nativePath(source));
    if (!media)
        return std::nullopt;
    if (const auto* audio = std::get_if<VideoFormat::Audio>(&kind))
        return estimateSound(*media, audio->format);
    if (const auto* frames = std::get_if<VideoFormat::Frames>(&kind))
        return estimateFrames(source, *media, *frames, size, tools);
    return estimateMovie(source, *media, format, size, tools);
}

} // namespace tarnwick::MediaConvert
