/*
 * Chooses a video's best clips and saves them, polling a finder and then a save job instead of
 * listening to their signals. `findAndSave` settles the clip length and split mode, measures the
 * video on the work pool, waits for the finder to settle, narrows its clips with `chosen` and
 * waits for the save. Both jobs live in the coroutine's frame, so returning early destroys them,
 * and their destructors stop what still runs. A raised cancel is noticed between sleeps, so it can
 * take one pacing interval to act.
 */
#include "capture/clips/BestClips.h"

#include "capture/clips/ClipSaveJob.h"
#include "core/jobs/CancelFlag.h"
#include "media/convert/MediaProbe.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"

#include <QMetaType>
#include <QVariant>

#include <QCoro/QCoroTimer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::BestClips {
namespace {

constexpr double kShortest = 15;
constexpr double kLongest = 300;
constexpr double kUnset = 60;
constexpr qint64 kViral = 60;
constexpr size_t kFallbackCount = 3;

using Result = Agent::StepResult<QList<QUrl>>;

Result stopped() { return Result::failed(localized(u"Stopped."_s)); }

bool raised(const std::shared_ptr<const CancelFlag>& cancel) { return cancel && cancel->isCancelled(); }

} // namespace

// The limits hold for both sources: asking for 5 gives 15, asking for 900 gives 300, and 0 or less
// falls through to the setting.
double clipSeconds(const Defaults& defaults, double asked)
{
    if (asked > 0)
        return std::clamp(asked, kShortest, kLongest);
    // Only a stored number counts: a text that happens to spell one was not
    // written by the setting.
    const QString key = QString::fromLatin1(kMaxSecondsKey);
    const int type = defaults.value(key).typeId();
    const bool number = type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong
                        || type == QMetaType::UInt || type == QMetaType::ULongLong;
    const double length = number ? defaults.storedNumber(key).value_or(kUnset) : kUnset;
    return std::clamp(length, kShortest, kLongest);
}

bool exactSplit(const Defaults& defaults)
{
    return defaults.text(QString::fromLatin1(kSplitModeKey)) == u"exact"_s;
}

// With no count, viralities 90, 60 and 59 keep the first two, while 50, 40, 30 and 20 keep the
// first three. A count of 5 over three clips keeps all three.
std::vector<ClipFinder::Clip> chosen(std::vector<ClipFinder::Clip> clips, int count)
{
    std::stable_sort(clips.begin(), clips.end(),
                     [](const ClipFinder::Clip& a, const ClipFinder::Clip& b) { return a.virality > b.virality; });
    if (count > 0) {
        clips.resize(std::min(clips.size(), size_t(count)));
        return clips;
    }
    // Relies on the sort above: from the first clip under the threshold on, every clip is under
    // it, so one erase to the end is enough.
    const auto viral = std::find_if(clips.begin(), clips.end(),
                                    [](const ClipFinder::Clip& clip) { return clip.virality < kViral; });
    if (viral != clips.begin()) {
        clips.erase(viral, clips.end());
        return clips;
    }
    clips.resize(std::min(clips.size(), kFallbackCount));
    return clips;
}

QCoro::Task<Result> findAndSave(QUrl video, int count, double maxSeconds, std::function<void(QString)> progress,
                                std::shared_ptr<const CancelFlag> cancel, ClipFinderJob::Speech speech, Pacing pacing)
{
    const double longest = clipSeconds(Defaults::standard(), maxSeconds);
    const bool exact = exactSplit(Defaults::standard());
    const QByteArray path = nativePath(video);
    const auto measure = [path] {
        const std::optional<MediaProbe::Media> media = MediaProbe::probe(path);
        // A file that cannot be probed counts as 0 seconds, which the finder takes as an unknown
        // length.
        return media ? media->duration : 0.0;
    };
    const double duration = co_await onWorkPool(measure);
    if (raised(cancel))
        co_return stopped();

    ClipFinderJob finder(std::move(speech));
    finder.start(video, longest, duration);
    std::chrono::milliseconds waited{0};
    bool sawRunning = false;
    bool first = true;
    while (true) {
        if (raised(cancel)) {
            finder.stop();
            co_return stopped();
        }
        const ClipFinderJob::Phase phase = finder.phase();
        if (phase == ClipFinderJob::Phase::ready)
            break;
        if (phase == ClipFinderJob::Phase::failed)
            co_return Result::failed(finder.failure());
        // `start` returns while the finder is still looking in its cache, so idle is normal at
        // first. Idle right after a working phase means the run ended. A finder that never leaves
        // idle gets the limit: at 400 ms a look and 15000 ms allowed, it is given up after 38
        // sleeps (15200 ms).
        if (phase == ClipFinderJob::Phase::idle && !first && (sawRunning || waited > pacing.idleLimit))
            co_return Result::failed(localized(u"The clip finder stopped without a result."_s));
        sawRunning = phase == ClipFinderJob::Phase::transcribing || phase == ClipFinderJob::Phase::reading;
        // Between its phase and its first step a run has nothing to say yet.
        if (sawRunning && !finder.detail().isEmpty())
            progress(finder.detail());
        first = false;
        co_await QCoro::sleepFor(pacing.finding);
        waited += pacing.finding;
    }

    const std::vector<ClipFinder::Clip> keep = chosen(finder.clips(), count);
    if (keep.empty())
        co_return Result::failed(localized(u"No parts worth cutting out were found."_s));
    ClipSaveJob saver;
    // `save` sets its phase to saving before it returns, so the loop below cannot miss it. No
    // callback is passed because the loop watches the phase itself.
    saver.save(keep, video, exact, std::nullopt, {});
    while (saver.phase() == ClipSaveJob::Phase::saving) {
        // A stop lets the save take back what it wrote before it ends.
        if (raised(cancel))
            saver.flag()->cancel();
        const qint64 percent = qint64(std::round(saver.progress() * 100));
        progress(localized(u"Saving %1 clips… %2%"_s).arg(QString::number(keep.size()), QString::number(percent)));
        co_await QCoro::sleepFor(pacing.saving);
    }
    // A cancelled save ends idle, which leads to the "Stopped." at the end. A stop raised too late
    // to interrupt the export still ends done, and the files are answered.
    switch (saver.phase()) {
    case ClipSaveJob::Phase::done:
        co_return Result::ok(saver.made());
    case ClipSaveJob::Phase::failed:
        co_return Result::failed(saver.failure());
    case ClipSaveJob::Phase::idle:
    case ClipSaveJob::Phase::saving:
        break;
    }
    co_return stopped();
}

} // namespace tarnwick::BestClips
