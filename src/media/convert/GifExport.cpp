#include "media/convert/GifExport.h"

#include "core/files/FolderPaths.h"
#include "media/convert/ConvertError.h"
#include "media/convert/ExportRunner.h"
#include "media/convert/GifPlan.h"
#include "media/convert/MediaProbe.h"
#include "media/convert/MediaTools.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <fcntl.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {

namespace {

// The sample points of the estimate, as shares of the clip.
constexpr double kSampleShares[] = {0.1, 0.5, 0.9};
// Three frames of at most 1920 pixels hold far less than this.
constexpr qsizetype kSampleBytesMost = 64 * 1024 * 1024;
// The estimate's ffmpeg run ends after this long.
constexpr std::chrono::seconds kEstimateDeadline{60};

struct Picture {
    QSizeF shown;
    double duration = 0;
};

// The first picture track's displayed size and the clip's length; none
// without a picture track of known size.
std::optional<Picture> pictureOf(const QUrl& source)
{
    const std::optional<MediaProbe::Media> media = MediaProbe::probe(nativePath(source));
    const MediaProbe::Stream* video = media ? media->first(MediaProbe::Stream::Type::video) : nullptr;
    if (!video || video->size.isEmpty())
        return std::nullopt;
    return Picture{QSizeF(video->size), media->duration > 0 ? media->duration : video->duration};
}

// Whether the GIF at `file` holds a picture that decodes.
bool holdsFrame(const QByteArray& file)
{
    const FileDescriptor descriptor(::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    QFile device;
    if (!descriptor.isOpen() || !device.open(descriptor.get(), QIODevice::ReadOnly, QFile::DontCloseHandle))
        return false;
    QImageReader reader(&device, "gif");
    return !reader.read().isNull();
}

} // namespace

QUrl exportGIF(const QUrl& source, const QUrl& output, const GIFOptions& options,
               const std::function<void(double)>& progress, const std::function<bool()>& isCancelled,
               const AudioTools& tools)
{
    const QString name = lastPathComponent(source);
    const std::optional<Picture> picture = pictureOf(source);
    if (!picture)
        throw ConvertError::unreadable(name);
    const std::optional<GifPlan> plan = GifPlan::make(picture->shown, picture->duration, options);
    if (!plan)
        throw ConvertError::unsupported(name);
    if (!tools.ffmpeg)
        throw ConvertError::noTool(u"ffmpeg"_s);

    const QString noFrames = localized(u"no frames could be read"_s);
    FfmpegExportSession::Setup setup;
    setup.source = source;
    setup.output = output;
    setup.program = tools.ffmpeg;
    setup.deadlines = tools.deadlines;
    setup.encoding = plan->arguments;
    // A GIF without a frame is never published, not even for a moment.
    setup.refusal = [noFrames](const QByteArray& written) -> std::optional<QString> {
        return holdsFrame(written) ? std::nullopt : std::optional(noFrames);
    };
    FfmpegExportSession session(std::move(setup));
    // The session counts against the whole clip; a GIF cut off at its
    // frame limit ends sooner.
    const double share = std::min(1.0, plan->seconds / picture->duration);
    const std::function<void(double)> reported = [&progress, share](double fraction) {
        if (progress)
            progress(std::min(1.0, fraction / share));
    };
    const ExportOutcome outcome = runExport(session, reported, isCancelled);
    if (outcome.kind == ExportOutcome::Kind::cancelled)
        throw ConvertError::cancelled();
    if (outcome.kind == ExportOutcome::Kind::failed) {
        // ffmpeg gives up when the picture cannot be decoded; its pages of
        // decoder complaints say less than this.
        throw ConvertError::failed(name, session.failedInFfmpeg() ? noFrames : outcome.message);
    }
    if (progress)
        progress(1);
    return *session.outputURL();
}

std::optional<qint64> estimateGIFSize(const QUrl& source, const GIFOptions& options, const AudioTools& tools)
{
    const std::optional<Picture> picture = pictureOf(source);
    if (!picture || !tools.ffmpeg)
        return std::nullopt;
    const std::optional<GifPlan> plan = GifPlan::make(picture->shown, picture->duration, options);
    if (!plan)
        return std::nullopt;

    QStringList arguments{u"-nostdin"_s, u"-hide_banner"_s, u"-loglevel"_s, u"error"_s};
    QString graph;
    int input = 0;
    for (const double share : kSampleShares) {
        arguments << u"-ss"_s << QString::number(share * picture->duration, 'f', 6) << u"-i"_s
                  << u"file:"_s + localPath(source);
        graph += u"[%1:v:0]trim=end_frame=1[s%1];"_s.arg(input++);
    }
    graph += u"[s0][s1][s2]concat=n=3:v=1:a=0,"_s + GifPlan::colourFilter(plan->box);
    // Each sample is kept as it comes: the rate of the output would drop
    // the last one otherwise.
    arguments << u"-filter_complex"_s << graph << u"-an"_s << u"-fps_mode"_s << u"passthrough"_s << u"-f"_s
              << u"gif"_s << u"pipe:1"_s;

    const auto latest = std::chrono::steady_clock::now() + kEstimateDeadline;
    ProcessRunner::Options run;
    run.outputLimit = kSampleBytesMost;
    run.limits = ffmpegLimits();
    run.stopGroup = true;
    run.shouldStop = [latest] { return std::chrono::steady_clock::now() >= latest; };
    ProcessRunner::Result result;
    try {
        result = ProcessRunner::run(localPath(*tools.ffmpeg), arguments, run);
    } catch (const ProcessRunner::LaunchError&) {
        return std::nullopt;
    }
    if (result.status != 0 || result.stdout.size() >= kSampleBytesMost)
        return std::nullopt;
    QBuffer buffer(&result.stdout);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    const int samples = reader.imageCount();
    if (samples <= 0)
        return std::nullopt;
    const qint64 estimate = gifSizeEstimate(plan->times.size(), result.stdout.size(), samples);
    return estimate > 0 ? std::optional(estimate) : std::nullopt;
}

} // namespace tarnwick::MediaConvert
