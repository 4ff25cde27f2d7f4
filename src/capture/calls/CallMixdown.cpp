/*
 * Picks the tracks of a call that hold usable sound and has ffmpeg lay them on one timeline and
 * write them to a free name. mixDown drives the work: usable probes each track, encoding builds
 * the arguments for one or two inputs, withSystemDelay adds the delay when only the call audio is
 * left, and runExport runs the session. No state is kept between calls; mixDownAsync makes the
 * same call on the work pool.
 */
#include "capture/calls/CallMixdown.h"

#include "capture/calls/CallFailure.h"
#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "core/jobs/CancelFlag.h"
#include "media/convert/ExportRunner.h"
#include "media/convert/FfmpegExportSession.h"
#include "media/convert/MediaProbe.h"
#include "media/convert/MediaTools.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::CallMixdown {

namespace {

// A track this short or shorter holds nothing worth keeping.
constexpr double kShortestTrack = 0.1;
constexpr int kRate = 48000;

// The call audio's delay as ffmpeg's adelay filter takes it, in samples.
QString delayFilter(double offset)
{
    // The S suffix marks the number as samples and all=1 delays every channel alike. An offset of
    // 0.25 s becomes 12000S.
    return u"adelay=delays=%1S:all=1"_s.arg(qint64(std::llround(offset * kRate)));
}

// The arguments after the inputs: the filter that lays the tracks out, the
// AAC encoder and the M4A container.
QStringList encoding(bool both, double offset)
{
    QStringList arguments{u"-vn"_s, u"-sn"_s, u"-dn"_s};
    // Without a positive offset the delay filter is left out and the second input goes into the
    // mix directly.
    const bool late = offset > 0;
    if (both) {
        const QString system = late ? u"[1:a:0]%1[late];"_s.arg(delayFilter(offset)) : QString();
        // normalize=0 keeps amix from scaling the inputs down, so each side keeps its loudness;
        // duration=longest keeps the tail of whichever side ends last.
        arguments << u"-filter_complex"_s
                  << system + u"[0:a:0]"_s + (late ? u"[late]"_s : u"[1:a:0]"_s)
                         + u"amix=inputs=2:normalize=0:duration=longest[mixed]"_s
                  << u"-map"_s << u"[mixed]"_s;
    } else {
        arguments << u"-map"_s << u"0:a:0"_s;
    }
    return arguments + QStringList{u"-c:a"_s, u"aac"_s, u"-f"_s, u"ipod"_s};
}

QStringList withSystemDelay(QStringList arguments, double offset)
{
    // One track alone: the call audio still starts at its place.
    arguments.insert(arguments.indexOf(u"-c:a"_s), u"-af"_s);
    // The index is looked up again because the first insertion moved "-c:a" one place on; the
    // filter therefore lands between "-af" and "-c:a".
    arguments.insert(arguments.indexOf(u"-c:a"_s), delayFilter(offset));
    return arguments;
}

// The track when it is sound that lasts more than kShortestTrack.
std::optional<QUrl> usable(const std::optional<QUrl>& track)
{
    if (!track)
        return std::nullopt;
    const std::optional<MediaProbe::Media> media = MediaProbe::probe(nativePath(*track));
    if (!media)
        return std::nullopt;
    const MediaProbe::Stream* sound = media->first(MediaProbe::Stream::Type::audio);
    if (!sound)
        return std::nullopt;
    // A stream that states no length of its own falls back to the length of the whole file.
    const double length = sound->duration > 0 ? sound->duration : media->duration;
    return length > kShortestTrack ? track : std::nullopt;
}

} // namespace

QString recordingName(const QDateTime& started)
{
    return u"Call "_s + QLocale::c().toString(started.toLocalTime(), u"yyyy-MM-dd HH.mm"_s);
}

QUrl freeRecordingURL(const QUrl& folder, const QString& name)
{
    const QString base = localPath(folder);
    // The plain name is tried first and numbering starts at 2, so no file is ever numbered 1.
    return FileOps::firstFreeURL(fileURL(childPath(base, name + u".m4a"_s)), 2,
                                 [&](qint64 number) { return u"%1 %2.m4a"_s.arg(name).arg(number); });
}

double duration(const QUrl& file)
{
    const std::optional<MediaProbe::Media> media = MediaProbe::probe(nativePath(file));
    // A length that is not finite also reads 0, so callers can do arithmetic with the result.
    return media && std::isfinite(media->duration) ? media->duration : 0;
}

QUrl mixDown(const Tracks& tracks, const QUrl& folder, const QString& name, const CancelFlag& cancel)
{
    const std::optional<QUrl> mic = usable(tracks.mic);
    const std::optional<QUrl> system = usable(tracks.system);
    if (!mic && !system)
        throw CallFailure::nothingRecorded();
    if (const int failure = makeFolders(nativePath(folder)); failure != 0)
        throw Error(localized(u"Couldn't create the folder “%1”: %2"_s).arg(localPath(folder), errorReason(failure)));

    // A NaN, infinite or negative offset counts as 0, since adelay can only push sound later.
    const double offset = std::isfinite(tracks.systemOffset) ? std::max(0.0, tracks.systemOffset) : 0;
    MediaConvert::FfmpegExportSession::Setup setup;
    // The microphone is input 0 whenever it is usable, which the filter in encoding relies on: it
    // delays input 1, the call audio.
    setup.source = mic ? *mic : *system;
    if (mic && system)
        setup.secondSource = system;
    setup.output = freeRecordingURL(folder, name);
    setup.program = MediaConvert::toolURL(u"ffmpeg"_s);
    QStringList arguments = encoding(mic && system, offset);
    // With both tracks the delay is already part of the filter graph; only a lone call audio track
    // needs it added here.
    if (!mic && offset > 0)
        arguments = withSystemDelay(std::move(arguments), offset);
    setup.encoding = std::move(arguments);
    // Looks at the folder again when asked, so a name taken since the output was chosen is passed
    // over.
    setup.nextFreeName = [&](const QUrl&) { return freeRecordingURL(folder, name); };
    if (!setup.program)
        throw CallFailure::couldNotSave();

    MediaConvert::FfmpegExportSession session(std::move(setup));
    const MediaConvert::ExportOutcome outcome = MediaConvert::runExport(session, {}, cancel);
    if (outcome.kind != MediaConvert::ExportOutcome::Kind::finished)
        throw CallFailure::couldNotSave();
    return *session.outputURL();
}

QCoro::Task<QUrl> mixDownAsync(const Tracks& tracks, const QUrl& folder, const QString& name,
                               const CancelFlag& cancel)
{
    const Tracks* laid = &tracks;
    const QUrl* into = &folder;
    const QString* called = &name;
    const CancelFlag* flag = &cancel;
    // The lambda copies pointers, not the arguments, so a caller must keep all four alive until
    // the task ends; awaiting it at once, as CallRecorder::stop does, is enough.
    co_return co_await onWorkPool([laid, into, called, flag] { return mixDown(*laid, *into, *called, *flag); });
}

} // namespace tarnwick::CallMixdown
