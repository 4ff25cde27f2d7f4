/*
 * Converts one audio file to the chosen format and returns the URL of the file really written,
 * which may differ from the one asked for. Ogg and Opus go to writeOggOpus; MP3 goes through lame
 * when it is there, by way of a temporary WAV, and otherwise through ffmpeg like the remaining
 * formats. A Job carries the source's facts, the tools and the callbacks through each route.
 * Cancellation and tool failures leave as ConvertError.
 */
#include "media/audio/AudioConvert.h"

#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "media/audio/AudioSource.h"
#include "media/audio/OggOpusWriter.h"
#include "media/audio/WorkFolder.h"
#include "media/convert/ConvertError.h"
#include "media/convert/ExportRunner.h"
#include "media/convert/MediaTools.h"
#include "media/convert/PublishedFile.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/text/Localization.h"

#include <QUuid>

#include <chrono>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {

namespace {

using Clock = std::chrono::steady_clock;

// A FLAC file read back may be this many frames shorter or longer than its
// source before it counts as cut short.
constexpr double kFlacToleranceFrames = 4096;
// The share of the progress the decoding before lame takes.
constexpr double kLameDecodeShare = 0.4;

// One conversion's fixed facts.
struct Job {
    // The tools and callbacks are held by reference, so a Job must not outlive the convertAudio
    // call that made it.
    QUrl source;
    QUrl destination;
    QString name;  // the source's last path component, for every message
    AudioSource sound;
    const AudioTools& tools;
    const std::function<void(double)>& progress;
    const std::function<bool()>& isCancelled;

    void report(double fraction) const
    {
        // An empty progress function is allowed; isCancelled is called without such a check and
        // must hold a function.
        if (progress)
            progress(fraction);
    }
};

// Runs ffmpeg with `encoding` into `output` (or its next free name); the
// finished session, whose output is there. Its progress fills `span`.
std::unique_ptr<FfmpegExportSession> runFfmpeg(const Job& job, const QUrl& output, QStringList encoding,
                                               double span)
{
    if (!job.tools.ffmpeg)
        throw ConvertError::noTool(u"ffmpeg"_s);
    FfmpegExportSession::Setup setup;
    setup.source = job.source;
    setup.output = output;
    setup.program = job.tools.ffmpeg;
    setup.deadlines = job.tools.deadlines;
    setup.encoding = std::move(encoding);
    auto session = std::make_unique<FfmpegExportSession>(std::move(setup));
    // With a span of 0.4, ffmpeg's halfway point is reported as 0.2, leaving the rest to the step
    // that follows.
    const ExportOutcome outcome =
        runExport(*session, [&job, span](double fraction) { job.report(fraction * span); }, job.isCancelled);
    if (outcome.kind == ExportOutcome::Kind::cancelled)
        throw ConvertError::cancelled();
    if (outcome.kind == ExportOutcome::Kind::failed)
        throw ConvertError::failed(job.name, outcome.message);
    job.report(span);
    // The caller gets the session, not a URL, because it may still need to discard the output.
    return session;
}

// A FLAC file is read back: one that does not hold the source's length
// is removed and fails the conversion.
void checkFlacLength(const Job& job, FfmpegExportSession& session)
{
    const double rate = std::max(job.sound.stream.sampleRate, 1);
    // A source with no known length, or less than one frame of it, gives nothing to compare with.
    if (job.sound.duration * rate < 1)
        return;
    const std::optional<MediaProbe::Media> written = MediaProbe::probe(nativePath(*session.outputURL()));
    // A file that cannot be probed counts as having no length.
    const double length = written ? written->duration : 0;
    // The difference in seconds is turned into frames: at 48000 Hz, 4096 frames allow about 0.085
    // s either way.
    if (std::abs(length - job.sound.duration) * rate <= kFlacToleranceFrames)
        return;
    // Removed before the throw, so no cut-short file stays behind under the user's chosen name.
    session.discardOutput();
    throw ConvertError::failed(
        job.name, localized(u"it is only %1 s long, and the FLAC encoder wrote nothing for sound this short. Save "
                            "it as WAV, AIFF or ALAC instead — they are lossless too."_s)
                      .arg(length, 0, 'f', 2));
}

// The last line of lame's complaint with the temporary file's path put
// back to the source's name.
QString lameFailure(const ProcessRunner::Result& result, const QString& wav, const QString& name)
{
    const QStringList lines = result.errorText().split(u'\n', Qt::SkipEmptyParts);
    // Read from the end, skipping lines of blanks only; if none is left, the general message below
    // is used.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        const QString text = line->trimmed();
        if (!text.isEmpty())
            return QString(text).replace(wav, name);
    }
    return localized(u"it stopped without a message"_s);
}

QUrl lameRoute(const Job& job, int bitrate)
{
    // Declared first and so destroyed last, after the session whose output lies in it.
    const WorkFolder work(job.destination);
    const QUrl wanted = fileURL(work.file(QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + ".wav"));
    const std::unique_ptr<FfmpegExportSession> decoded =
        runFfmpeg(job, wanted, lameInputEncoding(job.sound.stream.channels), kLameDecodeShare);
    // Taken from the session and not from `wanted`, since ffmpeg's output may have got the next
    // free name.
    const QByteArray wav = nativePath(*decoded->outputURL());
    // The MP3 is finished in the work folder under the destination's file name and appears at the
    // destination only when published.
    const QByteArray mp3 = work.file(nativePath(lastPathComponent(job.destination)));

    const FfmpegExportSession::Deadlines& deadlines = job.tools.deadlines;
    // The time allowed starts after the decoding and grows with the sound: a base of 60 s and 0.5
    // per second would give a 200 s file 160 s. The steady clock is untouched by changes of the
    // system time.
    const Clock::time_point latest =
        Clock::now() + deadlines.base
        + std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(deadlines.perSecond * job.sound.duration));
    // Set by shouldStop while lame runs and read afterwards, to tell why it was stopped.
    bool cancelled = false;
    bool overtime = false;
    ProcessRunner::Options options;
    options.output = ProcessRunner::Output::discard();
    options.limits = ffmpegLimits();
    options.stopGroup = true;
    options.shouldStop = [&] {
        // Once true, each flag stays true, and isCancelled is not asked again after it has said
        // yes.
        cancelled = cancelled || job.isCancelled();
        overtime = overtime || Clock::now() >= latest;
        return cancelled || overtime;
    };
    const ProcessRunner::Result result =
        ProcessRunner::run(localPath(*job.tools.lame), lameArguments(wav, mp3, bitrate), options);
    // Looked at before the exit status, since a stopped lame would otherwise be reported as a
    // failed one. If both flags are set, the cancellation wins.
    if (cancelled)
        throw ConvertError::cancelled();
    if (overtime)
        throw ConvertError::failed(job.name, localized(u"the MP3 encoder (lame) took too long and was stopped."_s));
    // A zero status is not enough: the MP3 must also be there as a regular file.
    if (result.status != 0 || !isRegularFile(mp3))
        throw ConvertError::failed(job.name, localized(u"the MP3 encoder (lame) failed: %1"_s)
                                                 .arg(lameFailure(result, pathText(wav), job.name)));
    QUrl published;
    try {
        // The URL it answers is the one returned to the caller, not job.destination.
        published = publishWithoutReplacing(mp3, job.destination).url;
    } catch (const Error& failure) {
        throw ConvertError::failed(job.name, failure.message());
    }
    // lame's own progress is not followed, so the report goes from 0.4 straight to 1.
    job.report(1);
    return published;
}

QUrl ffmpegRoute(const Job& job, AudioFormat format, const AudioOptions& options)
{
    const int channels = job.sound.stream.channels;
    int rate = job.sound.stream.sampleRate;
    int bitrate = options.bitrate;
    if (format == AudioFormat::aac) {
        if (channels > kAacMaxChannels)
            throw ConvertError::failed(
                job.name, localized(u"AAC holds up to 8 channels and this file has %1. Choose WAV, FLAC or OGG."_s)
                              .arg(channels));
        // Only AAC has its rate and bitrate adjusted here; the other formats pass on the source's
        // rate and the bitrate from the options.
        rate = aacSampleRate(rate);
        bitrate = aacBitrate(bitrate);
    }
    const int bits = bitDepth(options.depth, &job.sound.stream);
    const std::unique_ptr<FfmpegExportSession> session =
        runFfmpeg(job, job.destination, audioEncoding(format, bits, rate, bitrate), 1);
    // Must run before the final report, as it can still discard the output and throw.
    if (format == AudioFormat::flac)
        checkFlacLength(job, *session);
    job.report(1);
    return *session->outputURL();
}

} // namespace

QUrl convertAudio(const QUrl& source, const QUrl& destination, AudioFormat format, const AudioOptions& options,
                  const std::function<void(double)>& progress, const std::function<bool()>& isCancelled,
                  const AudioTools& tools)
{
    const QString name = lastPathComponent(source);
    // Either tool can make an MP3, so this fails only when both are missing; it names lame, the
    // first choice.
    if (format == AudioFormat::mp3 && !tools.lame && !tools.ffmpeg)
        throw ConvertError::noTool(u"lame"_s);
    // Leaves before the source is opened here, with the bitrate capped at kOpusMaxBitrate.
    if (format == AudioFormat::ogg || format == AudioFormat::opus)
        return writeOggOpus(source, destination, std::min(options.bitrate, kOpusMaxBitrate), progress, isCancelled,
                            tools);
    // Asked before openAudio, so a conversion cancelled while waiting does not touch the source.
    if (isCancelled())
        throw ConvertError::cancelled();
    const Job job{source, destination, name, openAudio(source), tools, progress, isCancelled};
    if (format == AudioFormat::mp3 && tools.lame)
        return lameRoute(job, options.bitrate);
    if (format == AudioFormat::mp3) {
        const std::unique_ptr<FfmpegExportSession> session =
            runFfmpeg(job, destination, mp3Encoding(options.bitrate), 1);
        job.report(1);
        return *session->outputURL();
    }
    return ffmpegRoute(job, format, options);
}

QUrl convertAudio(const QUrl& source, const QUrl& destination, AudioFormat format, const AudioOptions& options,
                  const std::function<void(double)>& progress, const CancelFlag& cancel, const AudioTools& tools)
{
    // Capturing the flag by reference is enough, because the conversion ends before this call
    // returns.
    return convertAudio(source, destination, format, options, progress, [&cancel] { return cancel.isCancelled(); },
                        tools);
}

} // namespace tarnwick::MediaConvert
