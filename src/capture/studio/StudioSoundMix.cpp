/*
 * Turns an edited composition into one ffmpeg run that writes the mixed sound. The graph text goes
 * into the argument list, and mix runs the program with it, after asking once which tempo filter
 * is available. Cancellation and the deadline reach the running process through one stop callback,
 * whose two flags later decide how the result is reported.
 */
#include "capture/studio/StudioSoundMix.h"

#include "capture/studio/StudioError.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/text/Localization.h"

#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace tarnwick::StudioRender::StudioSoundMix {

using namespace Qt::StringLiterals;

namespace {

// ffmpeg decodes and filters in threads of its own; its address space is
// bounded all the same.
constexpr quint64 kAddressSpace = quint64(8) << 30;

// Fixed notation with a decimal point, whatever the locale, so the filter graph never receives an
// exponent or a decimal comma.
QString number(double value) { return QString::number(value, 'f', 6); }

// atempo takes factors of 0.5 to 2 in one step: a rate beyond is a chain.
QString atempoChain(double rate)
{
    QStringList steps;
    while (rate > 2) {
        steps << u"atempo=2"_s;
        rate /= 2;
    }
    while (rate < 0.5) {
        steps << u"atempo=0.5"_s;
        rate /= 0.5;
    }
    steps << u"atempo="_s + number(rate);
    return steps.join(u',');
}

} // namespace

// Labels are made of the source track and the segment's index, such as s1p0 and m1p0, so each
// source track may appear only once among the sounds.
QString graph(const StudioComposition& composition, bool rubberband)
{
    QStringList chains;
    QStringList mixed;
    for (const StudioComposition::Sound& sound : composition.sounds) {
        const qsizetype count = sound.segments.size();
        if (count == 0)
            continue;
        // A labelled filter output can be consumed only once, so the track is split into one copy
        // for each segment.
        QString split = u"[0:a:%1]asplit=%2"_s.arg(sound.sourceTrack).arg(count);
        for (qsizetype at = 0; at < count; ++at)
            split += u"[s%1p%2]"_s.arg(sound.sourceTrack).arg(at);
        chains << split;
        for (qsizetype at = 0; at < count; ++at) {
            const StudioComposition::Segment& segment = sound.segments[at];
            // Resetting the timestamps makes the cut piece start at 0, so the delay added later
            // counts from the start of the output.
            QString chain = u"[s%1p%2]atrim=start=%3:end=%4,asetpts=PTS-STARTPTS"_s.arg(sound.sourceTrack)
                                .arg(at)
                                .arg(number(segment.sourceStart), number(segment.sourceEnd));
            // The tempo change comes before the delay, which would otherwise be stretched along
            // with the sound.
            if (segment.rate != 1)
                chain += u","_s + (rubberband ? u"rubberband=tempo="_s + number(segment.rate) : atempoChain(segment.rate));
            const QString label = u"[m%1p%2]"_s.arg(sound.sourceTrack).arg(at);
            // Each piece gets the same sample format before mixing. The delay is in whole
            // milliseconds, so an output start of 3.25 s becomes 3250, and all=1 applies it to
            // both channels.
            chain += u",volume="_s + number(sound.volume) + u",aformat=sample_fmts=fltp:sample_rates=48000:"
                     u"channel_layouts=stereo,adelay=delays="_s +
                     QString::number(qint64(std::llround(segment.outputStart * 1000))) + u":all=1"_s + label;
            chains << chain;
            mixed << label;
        }
    }
    // Without a segment there is no "mixed" output for the arguments to map, so mix needs a
    // composition with at least one.
    if (mixed.isEmpty())
        return {};
    // apad adds silence without end; the atrim after it is what makes the stream finish, at the
    // edited length.
    const QString end = u"apad,atrim=end="_s + number(composition.duration) + u"[mixed]"_s;
    if (mixed.size() == 1)
        chains << mixed.first() + end;
    else
        chains << mixed.join(QString()) + u"amix=inputs=%1:duration=longest:normalize=0,"_s.arg(mixed.size()) + end;
    return chains.join(u';');
}

QStringList arguments(const QUrl& recording, const StudioComposition& composition, bool rubberband,
                      const QString& output)
{
    // Only errors are logged, which keeps the text mix may return to the reason itself. ffmpeg
    // neither reads standard input nor asks before overwriting the output.
    return {u"-v"_s,     u"error"_s,  u"-nostdin"_s,    u"-y"_s,          u"-i"_s,  localPath(recording),
            u"-filter_complex"_s, graph(composition, rubberband), u"-map"_s, u"[mixed]"_s, u"-f"_s,
            u"f32le"_s,  u"-ac"_s,    QString::number(kChannels), u"-ar"_s, QString::number(kRate), output};
}

bool hasRubberband(const QUrl& ffmpeg)
{
    // The first answer serves the whole process, whichever program path is passed later. The lock
    // is held during the query so that simultaneous first callers wait for one run; if the launch
    // throws, nothing is stored and the next call asks again.
    static std::mutex lock;
    static std::optional<bool> found;
    const std::lock_guard held(lock);
    if (!found) {
        ProcessRunner::Options options;
        options.outputLimit = 1 << 20;
        const ProcessRunner::Result result =
            ProcessRunner::run(localPath(ffmpeg), {u"-hide_banner"_s, u"-filters"_s}, options);
        found = result.status == 0 && result.stdout.contains(" rubberband ");
    }
    return *found;
}

std::optional<QString> mix(const QUrl& ffmpeg, const QUrl& recording, const StudioComposition& composition,
                           const QString& output, const std::function<bool()>& isCancelled)
{
    QElapsedTimer clock;
    clock.start();
    // In milliseconds: an edited length of 30 s allows 60,000 + 120,000, or three minutes.
    const qint64 deadline = qint64(60'000 + 4'000 * composition.duration);
    bool cancelled = false;
    bool late = false;
    ProcessRunner::Options options;
    options.outputLimit = 1 << 20;
    options.limits = ProcessRunner::ResourceLimits{kAddressSpace, std::nullopt};
    // Both flags stay set once raised, so the code after the run can tell why the process was
    // stopped. An empty `isCancelled` means the mix cannot be cancelled.
    options.shouldStop = [&] {
        cancelled = cancelled || (isCancelled && isCancelled());
        late = late || clock.elapsed() > deadline;
        return cancelled || late;
    };
    try {
        const ProcessRunner::Result result = ProcessRunner::run(
            localPath(ffmpeg), arguments(recording, composition, hasRubberband(ffmpeg), output), options);
        // The flags are checked before the exit status, because a process that was stopped may
        // also report failure. Cancellation wins over lateness.
        if (cancelled)
            throw StudioError::cancelled();
        if (late)
            return localized(u"the sound took too long to mix"_s);
        if (result.status != 0)
            return result.errorText().isEmpty() ? localized(u"the sound could not be mixed"_s) : result.errorText();
        return std::nullopt;
    } catch (const ProcessRunner::LaunchError& error) {
        return error.message();
    }
}

} // namespace tarnwick::StudioRender::StudioSoundMix
