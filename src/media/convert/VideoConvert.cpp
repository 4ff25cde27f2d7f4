/*
 * Converts a video into a movie, a GIF, single frames, a sound file or subtitles. `convertVideo`
 * probes the source first, settles the folder and base name, and then branches on the kind of the
 * format. Movies go through `exportMovie`, which sets up an ffmpeg session and blocks until it
 * ends; the other kinds are handed to their own exporters. Refusals and failed or cancelled movie
 * exports leave as ConvertError exceptions, so a returned URL means the work was done.
 */
#include "media/convert/VideoConvert.h"

#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "media/audio/AudioConvert.h"
#include "media/convert/ConvertError.h"
#include "media/convert/ExportRunner.h"
#include "media/convert/FrameExport.h"
#include "media/convert/GifExport.h"
#include "media/convert/MediaOutput.h"
#include "media/convert/MediaSource.h"
#include "media/subtitles/SubtitleExtraction.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {

namespace {

// The bit rate a video's sound is saved at.
constexpr int kSoundBitrate = 256000;

// `audioOnly` is recognised by value and the formats that carry an AudioFormat by their kind; both
// need a sound track in the source.
bool isSoundTarget(VideoFormat format)
{
    return format == VideoFormat::audioOnly || std::holds_alternative<VideoFormat::Audio>(format.kind());
}

QUrl exportMovie(const QUrl& source, const MediaProbe::Media& media, VideoFormat format, VideoSize size,
                 const QUrl& folder, const std::function<void(double)>& progress,
                 const std::function<bool()>& isCancelled, const AudioTools& tools)
{
    const QString name = lastPathComponent(source);
    // Protection and the missing tool are checked before an output name is chosen or a session
    // made.
    if (!media.isExportable())
        throw ConvertError::failed(name,
                                   localized(u"it is protected from copying (DRM), so Tarnwick won’t re-save it."_s));
    if (!tools.ffmpeg)
        throw ConvertError::noTool(u"ffmpeg"_s);
    const MediaProbe::Stream* video = media.first(MediaProbe::Stream::Type::video);
    FfmpegExportSession::Setup setup;
    setup.source = source;
    setup.output = outputURL(nameWithoutExtension(source), format.ext(), folder);
    setup.profile = format.exportPreset();
    setup.fileType = format.fileType();
    setup.program = tools.ffmpeg;
    setup.deadlines = tools.deadlines;
    // A source without a video stream passes an empty size, which makes movieEncoding leave out
    // the scaling.
    setup.encoding = movieEncoding(format, video ? video->size : QSize(), size);
    FfmpegExportSession session(std::move(setup));
    // Blocks until the session has ended. Both other outcomes throw below, so the URL is read only
    // from a completed export, the one state in which the session has an output.
    const ExportOutcome outcome = runExport(session, progress, isCancelled);
    if (outcome.kind == ExportOutcome::Kind::cancelled)
        throw ConvertError::cancelled();
    if (outcome.kind == ExportOutcome::Kind::failed)
        throw ConvertError::failed(name, outcome.message);
    // The final 1 is reported only after success, so a failed or cancelled export does not show as
    // finished.
    if (progress)
        progress(1);
    return *session.outputURL();
}

} // namespace

// Formats not listed here ignore the chosen size in movieEncoding without an error.
bool isResizable(VideoFormat format)
{
    switch (format) {
    case VideoFormat::mp4H264: case VideoFormat::mp4HEVC: case VideoFormat::movH264: case VideoFormat::movHEVC:
    case VideoFormat::m4v: return true;
    default: return false;
    }
}

QStringList movieEncoding(VideoFormat format, QSize shown, VideoSize size)
{
    QStringList arguments = encoderArguments(format.exportPreset());
    if (isResizable(format) && !shown.isEmpty()) {
        const QSizeF fitted = size.fitted(shown.width(), shown.height());
        // A filter is added only for a real change: if 1920 × 1080 is fitted to 1280 × 720, the
        // arguments gain "-vf scale=1280:720". Fractions are cut off, as the filter gets whole
        // pixels.
        if (fitted != QSizeF(shown))
            arguments << u"-vf"_s << u"scale=%1:%2"_s.arg(qint64(fitted.width())).arg(qint64(fitted.height()));
    }
    return arguments + containerArguments(format.fileType());
}

QUrl convertVideo(const QUrl& source, VideoFormat format, VideoSize size, const GIFOptions& gif,
                  const std::optional<QUrl>& folder, const std::function<void(double)>& progress,
                  const std::function<bool()>& isCancelled, const AudioTools& tools)
{
    const QString name = lastPathComponent(source);
    const MediaProbe::Media media = readableMedia(source);
    // Checked ahead of the branches, so a silent video is refused with this reason before any tool
    // is started.
    if (isSoundTarget(format) && !media.hasAudio())
        throw ConvertError::failed(
            name, localized(u"it has no sound track — there is nothing to save as audio."_s));
    // Without a folder the result goes next to the source.
    const QUrl into = folder.value_or(fileURL(parentPath(source)));
    const QString base = nameWithoutExtension(source);
    // Kept in a local because the get_if calls below return pointers into it, which must stay
    // valid while the exporters run.
    const VideoFormat::Kind kind = format.kind();
    if (std::holds_alternative<VideoFormat::Movie>(kind))
        return exportMovie(source, media, format, size, into, progress, isCancelled, tools);
    if (std::holds_alternative<VideoFormat::Gif>(kind))
        return exportGIF(source, outputURL(base, u"gif"_s, into), gif, progress, isCancelled, tools);
    // The frames exporter gets the folder and not a ready file name, unlike the GIF and sound
    // branches.
    if (const auto* frames = std::get_if<VideoFormat::Frames>(&kind))
        return exportFrames(source, into, *frames, size, progress, isCancelled, tools);
    if (const auto* audio = std::get_if<VideoFormat::Audio>(&kind))
        return convertAudio(source, outputURL(base, fileExtension(audio->format), into), audio->format,
                            {kSoundBitrate, AudioDepth::source}, progress, isCancelled, tools);
    if (std::holds_alternative<VideoFormat::Subtitles>(kind)) {
        // The extraction takes no progress callback, so progress jumps to 1 at its end. It may
        // write several files; the first stands for them in the result.
        const QList<QUrl> written = SubtitleConvert::extract(source, into, isCancelled);
        if (progress)
            progress(1);
        return written.first();
    }
    throw ConvertError::unsupported(name);
}

QUrl convertVideo(const QUrl& source, VideoFormat format, VideoSize size, const GIFOptions& gif,
                  const std::optional<QUrl>& folder, const std::function<void(double)>& progress,
                  const CancelFlag& cancel, const AudioTools& tools)
{
    // The flag is captured by reference and asked anew at each check, so a cancel set from
    // elsewhere during the run is noticed; it must live until the call returns.
    return convertVideo(source, format, size, gif, folder, progress, [&cancel] { return cancel.isCancelled(); },
                        tools);
}

} // namespace tarnwick::MediaConvert
