/*
 * Runs a measured encode loop that steers a video towards a byte target. reduceVideo probes the
 * source, makes a first plan, and hands the same EncodeRequest to each pass, changing its plan
 * between rounds by the size the last pass wrote. Source, folder and ffmpeg are checked before the
 * first encode. The file is written in a work folder and published after the size and resolution
 * checks at the end.
 */
#include "media/compressor/VideoReduction.h"

#include "core/files/FolderPaths.h"
#include "media/compressor/CompressError.h"
#include "media/compressor/Destination.h"
#include "media/compressor/FileSize.h"
#include "media/compressor/LockResolution.h"
#include "media/compressor/PixelSize.h"
#include "media/compressor/ReducedCopy.h"
#include "media/compressor/ReduceProgress.h"
#include "media/compressor/VideoSource.h"
#include "media/convert/ConvertError.h"
#include "media/convert/MediaProbe.h"
#include "media/convert/MediaTools.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <unistd.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

constexpr int kMostPasses = 3;
constexpr double kLowerFactor = 0.9;
constexpr double kMostRaise = 3.0;
constexpr double kRaiseScale = 0.95;
constexpr double kFarTooLarge = 0.6;
constexpr double kRaiseMustGain = 1.1;

QString megabits(qint64 bitsPerSecond)
{
    // Not the locale's: the note reads the same everywhere.
    return QString::number(double(bitsPerSecond) / 1'000'000, 'f', 1);
}

} // namespace

QString reductionNote(const VideoPlan& plan, VideoCodec codec, const SourceBitrates& source, bool keptAboveTarget)
{
    QString text = (codec == VideoCodec::h264 ? u"H.264"_s : u"HEVC"_s) + u' ' + QString::number(plan.width)
                   + u" × "_s + QString::number(plan.height) + u" · "_s + megabits(plan.videoBitrate)
                   + u" Mbit/s · "_s + plan.quality + u" quality"_s;
    if (source.video > 0)
        text += u" · source "_s + megabits(source.video) + u" Mbit/s"_s;
    if (keptAboveTarget)
        text += u" · kept full resolution — target not reached"_s;
    return text;
}

Outcome reduceVideo(const QUrl& source, qint64 targetBytes, VideoCodec codec, const std::optional<QUrl>& folder,
                    VideoContainer container, bool lockResolution, const std::function<void(double)>& progress,
                    const std::function<bool()>& isCancelled, const EncodePassFunction& pass)
{
    const QString name = lastPathComponent(source);
    const qint64 before = fileSize(source);
    const std::optional<MediaProbe::Media> media = MediaProbe::probe(nativePath(source));
    if (!media)
        throw unreadableVideoError(source, false);
    const MediaProbe::Stream* video = media->first(MediaProbe::Stream::Type::video);
    const MediaProbe::Stream* audio = media->first(MediaProbe::Stream::Type::audio);
    if (!video)
        throw unreadableVideoError(source, audio != nullptr);
    const QUrl into = folder ? *folder : fileURL(parentPath(source));
    ensureWritable(into, name);

    const double seconds = media->duration > 0 ? media->duration : video->duration;
    const double fps = video->fps > 0 ? video->fps : kDefaultFrameRate;
    const SourceBitrates bitrates = sourceBitrates(*video, audio, before, seconds);
    VideoPlan plan = videoPlan(video->size.width(), video->size.height(), fps, seconds, audio != nullptr, bitrates,
                               targetBytes, codec, lockResolution);

    const std::optional<QUrl> program = MediaConvert::toolURL(u"ffmpeg"_s);
    if (!program)
        throw CompressError::failed(name, MediaConvert::ConvertError::noTool(u"ffmpeg"_s).message());
    const ReductionFolder work(into, name);
    const QString extension = containerExtension(container);
    const QByteArray written = work.file("video." + extension.toLatin1());

    EncodeRequest request;
    request.source = source;
    request.codec = codec;
    request.fps = fps;
    request.seconds = seconds;
    if (audio)
        request.sound = EncodeSound{audio->sampleRate, audio->channels};
    request.target = written;
    request.container = container;
    request.name = name;
    request.program = *program;

    // For a target of 10,000,000 bytes a result from about 8,500,000 to 10,800,000 is accepted.
    const qint64 low = qint64(double(targetBytes) * 0.85);
    const qint64 high = qint64(double(targetBytes) * 1.08);
    // The pass gets a callable it can ask without checking; an empty progress is handled in the
    // lambda below instead.
    const std::function<bool()> cancelled = isCancelled ? isCancelled : [] { return false; };
    int passNumber = 0;
    bool raised = false;
    qint64 previous = 0;
    qint64 result = 0;
    for (;; ++passNumber) {
        ::unlink(written.constData());
        request.plan = plan;
        pass(request, [&](double fraction) {
            if (progress)
                progress(stageFraction(fraction, passNumber));
        }, cancelled);
        result = entryStatus(written).value_or(EntryStatus{}).size;
        // passNumber counts from 0, so the third pass ends the loop whatever its size.
        if (passNumber == kMostPasses - 1 || (low <= result && result <= high))
            break;
        if (result > high) {
            // With a target of 10 MB, a 16 MB result gives r 0.625 and multiplies the rate by
            // 0.5625 at the same size; a 20 MB result gives 0.5, below kFarTooLarge, so the
            // picture may also drop a rung.
            const double r = double(targetBytes) / double(result);
            plan.videoBitrate = std::max(qint64(double(plan.videoBitrate) * r * kLowerFactor), kVideoFloor);
            if (r < kFarTooLarge && !lockResolution && canStepDown(plan.width, plan.height))
                stepDown(plan.width, plan.height);
            continue;
        }
        // A raise that brought less than a tenth more bytes shows that the encoder makes little
        // use of a higher rate, so another pass would gain little.
        if (raised && double(result) < double(previous) * kRaiseMustGain)
            break;
        // The limits videoPlan applied are computed again because the size may have changed since;
        // a rate already at the ceiling ends the loop with a file below the window.
        const qint64 cap = qint64(double(plan.width * plan.height) * effectiveFrameRate(fps) * kBitsPerPixelCeiling);
        const qint64 ceiling = bitrates.video >= 1 && bitrates.video < cap ? bitrates.video : cap;
        if (plan.videoBitrate >= ceiling)
            break;
        // A 5 MB result for a 10 MB target gives a gain of 2 and a rate 1.9 times as high. The
        // gain stops at 3, and an empty result counts as one byte to avoid dividing by zero.
        const double gain = std::min(kMostRaise, double(targetBytes) / double(std::max<qint64>(result, 1)));
        plan.videoBitrate = std::min(ceiling, qint64(double(plan.videoBitrate) * gain * kRaiseScale));
        raised = true;
        previous = result;
    }

    if (progress)
        progress(1.0);
    // The size and resolution checks come before publishCopy, so a refused result gets no name in
    // the destination.
    if (result >= before)
        throw CompressError::notSmaller(name);
    if (lockResolution)
        enforceLockedResolution(fileURL(written), source, videoPixelSize(source), videoPixelSize(fileURL(written)));
    const QUrl wanted = childURL(fileURL(parentPath(source)), nameWithoutExtension(source) + u'.' + extension);
    const QUrl output = publishCopy(written, wanted, folder, name);
    // A result below the window still counts as on target; the last field turns false only above
    // high.
    return {output, before, result, reductionNote(plan, codec, bitrates, lockResolution && result > high), result <= high};
}

} // namespace tarnwick::Compressor
