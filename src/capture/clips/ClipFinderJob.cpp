/*
 * Runs one clip search at a time as a chain of coroutines: `running` looks up the cached
 * transcript, calls `transcribing` when there is none, then `reading`, which asks the model part
 * by part. Each run has its own Run object, and the job's `run_` marks the current one. Because
 * the job can be destroyed or restarted during any wait, the coroutines hold it by QPointer and
 * check it and `current` before publishing. Failures travel as exceptions to `running`, which
 * alone turns them into a final phase.
 */
#include "capture/clips/ClipFinderJob.h"

#include "agent/backends/VoiceCommand.h"
#include "capture/clips/ClipReading.h"
#include "capture/transcripts/CallNotesLanguage.h"
#include "capture/transcripts/LongTranscriber.h"
#include "capture/transcripts/RunStop.h"
#include "capture/transcripts/TranscriptCache.h"
#include "core/jobs/CancelFlag.h"
#include "llm/speech/SpeechEngine.h"
#include "platform/network/RequestCancel.h"
#include "platform/store/Defaults.h"
#include "platform/system/MemoryBudget.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"

#include <algorithm>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace tarnwick {

using ClipFinder::Segment;

namespace {

// Hearing 600 of 600 seconds shows 0.99; progress reaches 1 only when `reading` has gone through
// its parts.
constexpr double kTranscribingCeiling = 0.99;

} // namespace

// What one run works with, copied at `start` so that a later `setSpeech` does not reach it. The
// coroutines share ownership, so it outlives its replacement in `run_` for as long as they need
// it.
struct ClipFinderJob::Run : RunStop {
    QUrl video;
    double maxSeconds = 60;
    double duration = 0;
    std::shared_ptr<SpeechEngine> engine;
    QString engineName;
    OllamaClient::Timeouts timeouts;
};

ClipFinderJob::ClipFinderJob(Speech speech, OllamaClient::Timeouts timeouts, QObject* parent)
    : QObject(parent), speech_(std::move(speech)), timeouts_(timeouts)
{
}

ClipFinderJob::~ClipFinderJob()
{
    // A run still going has nobody to report to.
    if (run_)
        run_->stop();
}

void ClipFinderJob::start(const QUrl& video, double maxSeconds, double duration)
{
    // Two runs must never write one job: the older one is stopped and, no
    // longer current, drops whatever it would still publish.
    if (run_)
        run_->stop();
    auto run = std::make_shared<Run>();
    run->video = video;
    run->maxSeconds = maxSeconds;
    run->duration = duration;
    run->engine = speech_.engine;
    run->engineName = speech_.name;
    run->timeouts = timeouts_;
    // Made current before anything is emitted, so the older run already fails its `current` check
    // when listeners react.
    run_ = run;
    // Neither the last run's clips nor its words ("part 2 of 2") are this
    // one's; one change says so.
    if (!clips_.empty() || progress_ != 0 || !detail_.isEmpty()) {
        clips_.clear();
        progress_ = 0;
        detail_.clear();
        Q_EMIT changed();
    }
    // The task is not kept: a QCoro task starts at once and goes on by itself. The phase is left
    // alone here and set by `running` after the cache lookup.
    running(this, run);
}

// Only asks for the stop. The run stays current, so it can still set the ending phase itself when
// it notices.
void ClipFinderJob::stop()
{
    if (run_)
        run_->stop();
}

// Compares addresses. Callers hold their Run by shared_ptr, so a newer run cannot have been given
// the same address.
bool ClipFinderJob::current(const Run& run) const { return run_.get() == &run; }

// Static, with its arguments by value: they are copied into the coroutine's frame, and no bare
// `this` is used after a wait.
QCoro::Task<> ClipFinderJob::running(QPointer<ClipFinderJob> job, std::shared_ptr<Run> run)
{
    try {
        const QUrl video = run->video;
        const auto lookUp = [video] {
            const QUrl file = ClipFinder::cacheURL(video, ClipFinder::cacheFolder());
            return std::make_pair(file, ClipFinder::readCache(file));
        };
        const std::pair<QUrl, std::optional<std::vector<Segment>>> cached = co_await onWorkPool(lookUp);
        if (!job || !job->current(*run))
            co_return;
        if (cached.second) {
            // The segments must be in place before `reading` starts, since it takes them from the
            // job.
            job->setSegments(*cached.second);
            job->setPhase(Phase::reading);
        } else {
            QCoro::Task<> hearing = transcribing(job, run);
            co_await hearing;
            // `transcribing` also returns normally when the job is gone or restarted, so this has
            // to be checked again before going on.
            if (!job || !job->current(*run))
                co_return;
        }
        QCoro::Task<> asking = reading(job, run);
        co_await asking;
    } catch (const std::exception& error) {
        if (!job || !job->current(*run))
            co_return;
        // The run's own stop is asked first, because cancelling a request may surface as some
        // other error; that must end the run quietly, not as a failure.
        if (run->stopped() || RunStop::isStop(error))
            job->endStopped();
        else
            job->setPhase(Phase::failed, RunStop::sentenceOf(error));
    }
}

QCoro::Task<> ClipFinderJob::transcribing(QPointer<ClipFinderJob> job, std::shared_ptr<Run> run)
{
    // Checked only here, so a video with a cached transcript can be read without any speech
    // engine.
    if (!run->engine)
        throw SpeechEngine::Failure::noModel();
    const QString listening = localized(u"Listening (%1)…"_s).arg(run->engineName);
    // The detail first, so that the phase never shows beside an older one.
    job->setProgress(0, listening);
    job->setPhase(Phase::transcribing);
    const LongTranscriber::Progress progress = [job, run, listening](double done, double) {
        if (!job || !job->current(*run))
            return;
        const double duration = run->duration;
        // 90 seconds heard of 600 gives 0.15.
        const double fraction = duration > 0 ? std::min(done / duration, kTranscribingCeiling) : 0.0;
        job->setProgress(fraction, localized(u"%1 %2 of %3"_s)
                                       .arg(listening, ClipFinder::timeText(done), ClipFinder::timeText(duration)));
    };
    const std::shared_ptr<const CancelFlag> flag = run->flag;
    const std::function<bool()> isCancelled = [flag] { return flag->isCancelled(); };
    const QUrl video = run->video;
    // The engine is passed by reference; `run`, held by this frame, keeps it alive even if the job
    // changes engines or goes away.
    QCoro::Task<std::vector<Segment>> hearing = LongTranscriber::transcribe(video, *run->engine, progress, isCancelled);
    const std::vector<Segment> heard = co_await hearing;
    // Thrown before the cache is written, so an empty transcript is never stored and the next run
    // listens again.
    if (heard.empty())
        throw LongTranscriber::Failure::noSpeech();
    // The cache is a convenience: a write that fails costs a transcription
    // next time, never this run.
    const auto keep = [heard, video] {
        ClipFinder::saveCache(heard, ClipFinder::cacheURL(video, ClipFinder::cacheFolder()));
    };
    co_await onWorkPool(keep);
    if (!job || !job->current(*run))
        co_return;
    job->setSegments(heard);
    job->setPhase(Phase::reading);
}

QCoro::Task<> ClipFinderJob::reading(QPointer<ClipFinderJob> job, std::shared_ptr<Run> run)
{
    // A copy, since the job may be destroyed or given another transcript while this coroutine
    // waits.
    const std::vector<Segment> segments = job->segments_;
    const std::vector<ClipFinder::Window> parts =
        ClipFinder::windows(segments, ClipFinder::kPartSeconds, ClipFinder::kPartOverlap);
    const bool small = smallModelMemory();
    const QString model = VoiceCommand::visionModelName(Defaults::standard(), small, OllamaClient::lastKnownModels());
    const OllamaClient client(OllamaClient::base(Defaults::standard()), run->timeouts);
    // The guesser reads its fingerprints from disk on first use.
    const auto guess = [segments] { return CallNotes::detectLanguage(CallNotes::lines(segments)); };
    const std::optional<QString> language = co_await onWorkPool(guess);
    ClipFinder::Tally tally;
    std::vector<ClipFinder::Clip> collected;
    const qsizetype count = qsizetype(parts.size());
    for (qsizetype index = 0; index < count; ++index) {
        // Thrown rather than returned, so that `running` chooses the ending: nothing for a
        // replaced run, `endStopped` for a stopped one.
        if (!job || !job->current(*run) || run->stopped())
            throw LongTranscriber::Failure::cancelled();
        // Shows the middle of the part being read: with four parts, 0.125 for the first and 0.875
        // for the last.
        job->setProgress((double(index) + 0.5) / double(count),
                         localized(u"Qwen is reading part %1 of %2…"_s)
                             .arg(QString::number(index + 1), QString::number(count)));
        const QString prompt = ClipFinder::partPrompt(segments, parts[size_t(index)], index, count, language);
        const QByteArray body = ClipFinder::partBody(model, run->maxSeconds, prompt, small);
        const QString answer = co_await client.postChat(model, body, run->request.get());
        // A stop is not looked at here: an answer that has already come still adds its clips, and
        // the check at the top of the next pass acts on the stop.
        if (!job || !job->current(*run))
            co_return;
        std::vector<ClipFinder::Clip> found =
            ClipFinder::parseClips(answer, segments, parts[size_t(index)].first, parts[size_t(index)].second, tally,
                                   run->maxSeconds, run->duration);
        std::move(found.begin(), found.end(), std::back_inserter(collected));
        // Selects again from everything collected so far, not from the last selection, so a clip
        // passed over earlier is weighed again beside the new ones.
        job->setClips(ClipFinder::select(collected));
    }
    // Progress goes first, so listeners that see the final phase also see a full bar.
    job->setProgress(1, job->detail_);
    if (tally.accepted > 0)
        job->setPhase(Phase::ready);
    else
        job->setPhase(Phase::failed, ClipFinder::nothingKept(tally, model, run->maxSeconds));
}

// The phase and its sentence change together under one signal; leaving out `failure` clears the
// sentence of an earlier run.
void ClipFinderJob::setPhase(Phase phase, const QString& failure)
{
    if (phase_ == phase && failure_ == failure)
        return;
    phase_ = phase;
    failure_ = failure;
    Q_EMIT changed();
}

void ClipFinderJob::setProgress(double progress, const QString& detail)
{
    if (progress_ == progress && detail_ == detail)
        return;
    progress_ = progress;
    detail_ = detail;
    Q_EMIT changed();
}

void ClipFinderJob::setSegments(std::vector<ClipFinder::Segment> segments)
{
    if (segments_ == segments)
        return;
    segments_ = std::move(segments);
    Q_EMIT changed();
}

void ClipFinderJob::setClips(std::vector<ClipFinder::Clip> clips)
{
    if (clips_ == clips)
        return;
    clips_ = std::move(clips);
    Q_EMIT changed();
}

// Clips from parts already read stay usable after a stop, so the job counts as ready when it has
// some.
void ClipFinderJob::endStopped() { setPhase(clips_.empty() ? Phase::idle : Phase::ready); }

} // namespace tarnwick
