/*
 * Re-encodes one video with ffmpeg, dropping optional settings one after another while the encoder
 * refuses them. encodePass starts with the options the request supports and hands fitVideoSettings
 * a test that is a real encode: runOnce builds the command line with encodeArguments, follows the
 * progress on standard output and ends as finished or refused. A request with sound tries each set
 * of settings with it and, after a refusal, without it. Cancels, missed deadlines and other
 * failures are thrown, so they end the search at once.
 */
#include "media/compressor/VideoEncodePass.h"

#include "media/compressor/CompressError.h"
#include "media/convert/FfmpegProgress.h"
#include "media/convert/FfmpegWatch.h"
#include "media/convert/MediaTools.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/text/Localization.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

using Clock = std::chrono::steady_clock;

// The least time between two watchdog ticks, so a stop that needs two strikes takes at least this
// long to confirm.
constexpr auto kTick = std::chrono::milliseconds(500);

// The frame rate as the encoder's hints take it: rounded, halves away from
// zero; 0 when unknown.
qint64 roundedRate(double fps)
{
    // 29.97 becomes 30. A rate below 0.5 rounds to 0 and is then handled as unknown.
    return fps > 0 ? qint64(std::round(fps)) : 0;
}

// 4:2:0 halves both sides of the colour planes, so an odd side, which a
// size kept as it is can have, needs full colour planes instead.
bool hasOddSide(const VideoPlan& plan)
{
    return plan.width % 2 != 0 || plan.height % 2 != 0;
}

// The 4:4:4 profiles go with full colour planes, because high and main carry only 4:2:0.
QString profile(VideoCodec codec, bool fullColour)
{
    if (codec == VideoCodec::h264)
        return fullColour ? u"high444"_s : u"high"_s;
    return fullColour ? u"main444-8"_s : u"main"_s;
}

void removeFile(const QByteArray& path)
{
    ::unlink(path.constData());
}

// How one run of ffmpeg ended when it neither finished nor failed for good.
enum class RunEnd { finished, refused };

// One run of ffmpeg with one variant. Throws for a cancel and for every
// failure but a refusal.
RunEnd runOnce(const EncodeRequest& request, const VideoSettings& settings, bool withSound,
               const std::function<void(double)>& progress, const std::function<bool()>& isCancelled)
{
    // ffmpeg does not overwrite an existing file when it can't ask, and encodeArguments passes
    // -nostdin without -y, so a leftover from an earlier variant would make this run fail.
    removeFile(request.target);
    // Keeps the progress division away from zero when the length is unknown or tiny.
    const double divisor = std::max(request.seconds, 0.1);

    // Everything here is touched on the running thread only.
    MediaConvert::FfmpegWatch watch(request.deadlines, request.seconds);
    MediaConvert::FfmpegProgress feed;
    EncodeWatchdog watchdog;
    // Stays at -1 until the first progress report, which is how a refusal is told from a failure
    // midway.
    qint64 reached = -1;
    bool movedSinceQuery = false;
    bool cancelled = false;
    bool overdue = false;
    Clock::time_point nextTick = Clock::now() + kTick;

    ProcessRunner::Options options;
    options.onStdout = [&](const QByteArray& chunk) {
        feed.feed(chunk, [&](qint64 microseconds) {
            if (microseconds <= reached)
                return;
            reached = microseconds;
            movedSinceQuery = true;
            watch.moved();
            // 30 s reached of 60 s gives 0.5. The cap at 0.99 leaves 1.0 for encodePass to report
            // once a variant has succeeded.
            if (progress)
                progress(std::min(double(microseconds) / 1e6 / divisor, 0.99));
        });
    };
    options.shouldStop = [&] {
        if (cancelled || overdue)
            return true;
        // Reading the flag also clears it, so each query sees only movement since the one before.
        const bool moved = std::exchange(movedSinceQuery, false);
        // While frames flow a cancel needs no confirming: the output is
        // plainly not stuck, so it stops at once.
        if (moved && isCancelled())
            return cancelled = true;
        const Clock::time_point now = Clock::now();
        if (now < nextTick)
            return false;
        // Counted from now rather than from the planned time, so a late query can't bring two
        // strikes close together.
        nextTick = now + kTick;
        const bool wanted = isCancelled();
        const bool late = watch.check() != MediaConvert::FfmpegWatch::Passed::none;
        if (!watchdog.tick(wanted || late))
            return false;
        // When a cancel and a missed deadline meet, the cancel wins and the user sees no failure.
        cancelled = wanted;
        overdue = !wanted;
        return true;
    };
    options.limits = MediaConvert::ffmpegLimits();
    options.stopGroup = true;

    ProcessRunner::Result result;
    try {
        result = ProcessRunner::run(localPath(request.program), encodeArguments(request, settings, withSound), options);
    } catch (const ProcessRunner::LaunchError& failure) {
        throw CompressError::failed(request.name, localPath(request.program) + u": "_s + failure.message());
    }
    // The second test catches a cancel that came as ffmpeg was already failing, before the stop
    // callback saw it. A run that ended with status 0 is kept even so.
    if (cancelled || (result.status != 0 && isCancelled())) {
        removeFile(request.target);
        throw CompressError::cancelled();
    }
    if (overdue) {
        removeFile(request.target);
        throw CompressError::failed(request.name, watch.sentence());
    }
    if (result.status == 0 && isRegularFile(request.target))
        return RunEnd::finished;
    removeFile(request.target);
    // Failing without a single progress report counts as the encoder turning the settings down, so
    // the next variant may run. No progress was passed on either, so the caller's bar does not
    // jump back.
    if (result.status != 0 && reached < 0)
        return RunEnd::refused;
    const QString words = result.errorText();
    throw CompressError::failed(request.name, words.isEmpty() ? localized(u"encoding failed"_s) : words);
}

} // namespace

QString containerExtension(VideoContainer container)
{
    return container == VideoContainer::mov ? u"mov"_s : u"mp4"_s;
}

std::optional<VideoSettings> fitVideoSettings(const VideoSettings& settings,
                                              const std::function<bool(const VideoSettings&)>& accepts)
{
    if (accepts(settings))
        return settings;
    // Options are dropped for good, not one at a time: with all three set the order is all,
    // without rate limits, also without profile, then without the frame rate hint. An option
    // already off is skipped, as its variant would repeat the last one.
    VideoSettings variant = settings;
    for (bool VideoSettings::*option :
         {&VideoSettings::rateLimits, &VideoSettings::profile, &VideoSettings::frameRateHint}) {
        if (!(variant.*option))
            continue;
        variant.*option = false;
        if (accepts(variant))
            return variant;
    }
    return std::nullopt;
}

QStringList encodeArguments(const EncodeRequest& request, const VideoSettings& settings, bool withSound)
{
    const VideoPlan& plan = request.plan;
    const bool hevc = request.codec == VideoCodec::hevc;
    const bool fullColour = hasOddSide(plan);
    const qint64 rate = roundedRate(request.fps);

    // The progress goes to standard output for runOnce to read, while standard error holds only
    // errors, fit to show as the reason of a failure. The explicit maps take the first video
    // stream and, with sound, the first audio stream, and switch off ffmpeg's own choice of
    // streams.
    QStringList arguments{u"-nostdin"_s, u"-hide_banner"_s, u"-loglevel"_s, u"error"_s,
                          u"-progress"_s, u"pipe:1"_s, u"-nostats"_s,
                          u"-i"_s, u"file:"_s + localPath(request.source),
                          u"-map"_s, u"0:v:0"_s};
    if (withSound)
        arguments << u"-map"_s << u"0:a:0"_s;
    // The input is turned upright by ffmpeg's own autorotation before this
    // scale, so the plan's shown size is the written size.
    arguments << u"-vf"_s << u"scale=%1:%2,setsar=1"_s.arg(plan.width).arg(plan.height);
    // With no known rate the output gets a fixed one; the key frame distance and the encoder hint
    // below are then left out.
    if (rate == 0)
        arguments << u"-r"_s << QString::number(kDefaultFrameRate);
    arguments << u"-pix_fmt"_s << (fullColour ? u"yuv444p"_s : u"yuv420p"_s);
    arguments << u"-c:v"_s << (hevc ? u"libx265"_s : u"libx264"_s);
    if (settings.profile)
        arguments << u"-profile:v"_s << profile(request.codec, fullColour);
    arguments << u"-b:v"_s << QString::number(plan.videoBitrate);
    if (settings.rateLimits) {
        // A window of one second holding at most 110 % of the average, in
        // whole bytes.
        const qint64 windowBytes = plan.videoBitrate / 8 * 11 / 10;
        // For 1,000,000 bit/s: 125,000 bytes, raised to 137,500, gives a maxrate of 1,100,000 and
        // a bufsize of 1,000,000.
        arguments << u"-maxrate"_s << QString::number(windowBytes * 8) << u"-bufsize"_s
                  << QString::number(plan.videoBitrate);
    }
    // At most two seconds between key frames: 60 frames at a rate of 30.
    if (rate > 0)
        arguments << u"-g"_s << QString::number(2 * rate);
    QStringList encoderParameters;
    if (hevc)
        encoderParameters << u"log-level=error"_s;
    if (settings.frameRateHint && rate > 0)
        encoderParameters << u"fps=%1"_s.arg(rate);
    if (!encoderParameters.isEmpty())
        arguments << (hevc ? u"-x265-params"_s : u"-x264-params"_s) << encoderParameters.join(u':');
    // Apple's players expect HEVC under this tag and not under hev1, ffmpeg's default for MP4.
    if (hevc)
        arguments << u"-tag:v"_s << u"hvc1"_s;
    if (withSound && request.sound) {
        arguments << u"-c:a"_s << u"aac"_s << u"-b:a"_s << QString::number(plan.audioBitrate);
        // 44100 is kept and every other rate becomes 48000.
        arguments << u"-ar"_s << (request.sound->sampleRate == 44100 ? u"44100"_s : u"48000"_s);
        // Only a count of exactly 1 gives mono; an unknown count of 0 and surround sound both
        // become stereo.
        const bool mono = request.sound->channels > 0 && request.sound->channels < 2;
        arguments << u"-ac"_s << (mono ? u"1"_s : u"2"_s);
    }
    // The format is named outright, so it does not hang on the target's file name, and the file:
    // prefix keeps a colon in the path from being read as a protocol.
    arguments << u"-f"_s << containerExtension(request.container) << u"file:"_s + pathText(request.target);
    return arguments;
}

bool EncodeWatchdog::tick(bool troubled)
{
    // One untroubled tick starts the count again, so only two troubled ticks in a row stop the
    // run.
    strikes_ = troubled ? strikes_ + 1 : 0;
    return strikes_ >= 2;
}

void encodePass(const EncodeRequest& request, const std::function<void(double)>& progress,
                const std::function<bool()>& isCancelled)
{
    const std::function<bool()> asked = isCancelled ? isCancelled : [] { return false; };
    // Asked before the first run, so an already cancelled job starts no ffmpeg and leaves the
    // target untouched.
    if (asked())
        throw CompressError::cancelled();
    // The hint starts off when the rate is unknown; encodeArguments would not write it, and
    // dropping it later would repeat an identical run.
    const VideoSettings all{true, true, roundedRate(request.fps) > 0};
    const bool sound = request.sound.has_value();
    const auto accepts = [&](const VideoSettings& settings) {
        if (runOnce(request, settings, sound, progress, asked) == RunEnd::finished)
            return true;
        // Whichever of the two streams refused, a file without sound is
        // better than none.
        return sound && runOnce(request, settings, false, progress, asked) == RunEnd::finished;
    };
    if (!fitVideoSettings(all, accepts))
        throw CompressError::failed(
            request.name, localized(u"ffmpeg's video encoder doesn't accept these settings — choose H.264 and try "
                                    "again"_s));
    if (progress)
        progress(1.0);
}

} // namespace tarnwick::Compressor
