/*
 * Runs the call notes as coroutines on the job: running hears the sources, detects the language
 * and has the transcript summarized, while changing makes another language version of notes
 * already taken. Each run carries its inputs and stop state in a shared Run, and run_ names the
 * one allowed to write the job. After a wait, goOn must come before the job is used again, since
 * the job may have been destroyed or given a newer run meanwhile. Stops and failures travel as
 * exceptions to running or changing, and endWith turns them into a phase.
 */
#include "capture/callnotes/CallNotesJob.h"

#include "agent/backends/VoiceCommand.h"
#include "capture/callnotes/CallNotesRequest.h"
#include "capture/transcripts/CallNotesLanguage.h"
#include "capture/transcripts/CallNotesPrompts.h"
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

using namespace Qt::StringLiterals;

namespace tarnwick {

using CallNotes::Line;
using CallNotes::Notes;
using ClipFinder::Segment;

namespace {

// Hearing stays below 1 because the value 1 is set only when the notes are ready.
constexpr double kHearingCeiling = 0.99;
constexpr double kTranslatingProgress = 0.5;

// What a source's hearing is called, before and once the clocks are known.
struct Hearing {
    // The engine's name is already filled in here, while `clocked` keeps its three placeholders
    // for the progress callback.
    QString opening;
    QString clocked;
};

// `source` is 1 for the microphone, 2 for the call's sound and anything else for a file.
Hearing hearingTexts(int source, const QString& engine)
{
    switch (source) {
    case 1:
        return {localized(u"%1 is listening to you…"_s).arg(engine),
                localized(u"%1 is listening to you… %2 of %3"_s)};
    case 2:
        return {localized(u"%1 is listening to the call…"_s).arg(engine),
                localized(u"%1 is listening to the call… %2 of %3"_s)};
    default:
        return {localized(u"%1 is listening…"_s).arg(engine), localized(u"%1 is listening… %2 of %3"_s)};
    }
}

} // namespace

// Everything one run needs across its waits. The coroutines share ownership, so it outlives being
// replaced in run_ and a stopped run can still read its own flag.
struct CallNotesJob::Run : RunStop {
    std::optional<QUrl> mic;
    std::optional<QUrl> system;
    std::optional<QUrl> file;
    double duration = 0;
    double systemOffset = 0;
    QString language;
    std::function<void()> onDone;
    // Filled in by running; a language change leaves it empty because it hears nothing.
    Speech speech;
    OllamaClient::Timeouts timeouts;
    // Set by summarizing or translating before they call asking, which reads it.
    QString model;
    bool small = false;
    int sources = 0;
};

CallNotesJob::CallNotesJob(SpeechChoice speech, OllamaClient::Timeouts timeouts, QObject* parent)
    : QObject(parent), speech_(std::move(speech)), timeouts_(timeouts)
{
}

CallNotesJob::~CallNotesJob()
{
    // A run still going has nobody to report to.
    if (run_)
        run_->stop();
}

std::shared_ptr<CallNotesJob::Run> CallNotesJob::begin()
{
    // Two runs must never write one job: the older one is stopped and, no
    // longer current, drops whatever it would still publish.
    if (run_)
        run_->stop();
    auto run = std::make_shared<Run>();
    run->timeouts = timeouts_;
    // Read once per run, so the choice of model and the context size in the request rest on the
    // same answer.
    run->small = smallModelMemory();
    run_ = run;
    return run;
}

// Comparing addresses is enough: a coroutine that asks still owns its Run, so a newer one cannot
// have the same address.
bool CallNotesJob::current(const Run& run) const { return run_.get() == &run; }

void CallNotesJob::goOn(const QPointer<CallNotesJob>& job, const Run& run)
{
    // A run that was stopped, or that a newer one replaced, goes no further.
    if (!job || !job->current(run) || run.stopped())
        throw LongTranscriber::Failure::cancelled();
}

void CallNotesJob::start(const std::optional<QUrl>& mic, const std::optional<QUrl>& system,
                         const std::optional<QUrl>& file, double duration, double systemOffset,
                         const QString& language, std::function<void()> onDone)
{
    std::shared_ptr<Run> run = begin();
    run->mic = mic;
    run->system = system;
    run->file = file;
    run->duration = duration;
    run->systemOffset = systemOffset;
    run->language = language;
    run->onDone = std::move(onDone);
    run->sources = int(mic.has_value()) + int(system.has_value()) + int(file.has_value());
    // Looked up before clearing, so that emptying the four fields gives one signal, and none when
    // they were empty already.
    const bool held = notes_ || !lines_.empty() || original_ || !byLanguage_.empty();
    notes_.reset();
    lines_.clear();
    original_.reset();
    byLanguage_.clear();
    if (held)
        Q_EMIT changed();
    // The returned task is dropped on purpose: a QCoro task starts at once and goes on by itself
    // after its handle is gone.
    running(this, run);
}

// Only asks for the stop. The run stays current, so its own coroutine sets the final phase through
// endWith once it notices.
void CallNotesJob::cancel()
{
    if (run_)
        run_->stop();
}

void CallNotesJob::setLanguage(const QString& code, std::function<void()> onDone)
{
    if (lines_.empty() || works())
        return;
    // Versions are filed under this resolved key, while notesLanguage_ keeps the code as chosen;
    // two codes that resolve alike share one version.
    const QString key = CallNotes::notesLanguage(code, spoken_);
    if (const auto found = byLanguage_.find(key); found != byLanguage_.end()) {
        notes_ = found->second;
        notesLanguage_ = code;
        Q_EMIT changed();
        if (onDone)
            onDone();
        return;
    }
    std::shared_ptr<Run> run = begin();
    run->language = code;
    run->onDone = std::move(onDone);
    changing(this, run);
}

QCoro::Task<> CallNotesJob::running(QPointer<CallNotesJob> job, std::shared_ptr<Run> run)
{
    try {
        QCoro::Task<Speech> choosing = job->speech_();
        run->speech = co_await choosing;
        goOn(job, *run);
        if (!run->speech.engine)
            throw SpeechEngine::Failure::noModel();
        // Reset before the phase changes, so that listeners never see the new phase with the
        // progress of an earlier run.
        job->setProgress(0, job->detail_);
        job->setPhase(Phase::transcribing);
        QCoro::Task<std::vector<Line>> heard = hearing(job, run);
        std::vector<Line> lines = co_await heard;
        goOn(job, *run);
        job->setLines(lines);
        if (lines.empty())
            throw LongTranscriber::Failure::noSpeech();
        // The guesser reads its fingerprints from disk on first use.
        const auto guess = [lines] { return CallNotes::detectLanguage(lines); };
        // The guess works on its own copy of the lines, so the job may change or go away while the
        // pool is busy.
        std::optional<QString> spoken = co_await onWorkPool(guess);
        goOn(job, *run);
        job->setSpoken(spoken);
        QCoro::Task<> taking = summarizing(job, run, run->language);
        co_await taking;
        goOn(job, *run);
        job->setProgress(1, job->detail_);
        job->setPhase(Phase::ready);
        // The callback comes last, when phase and notes are final, because it may start another
        // run or delete the job; nothing after it relies on the job.
        const std::function<void()> done = run->onDone;
        if (done)
            done();
    } catch (const std::exception& error) {
        if (job)
            job->endWith(*run, error);
    }
}

// A file takes precedence: when one is given, the two tracks are not heard.
QCoro::Task<std::vector<Line>> CallNotesJob::hearing(QPointer<CallNotesJob> job, std::shared_ptr<Run> run)
{
    if (run->file) {
        const QUrl file = *run->file;
        const auto lookUp = [file] {
            const QUrl cache = ClipFinder::cacheURL(file, ClipFinder::cacheFolder());
            return ClipFinder::readCache(cache);
        };
        const std::optional<std::vector<Segment>> cached = co_await onWorkPool(lookUp);
        goOn(job, *run);
        if (cached)
            co_return CallNotes::lines(*cached);
        QCoro::Task<std::vector<Segment>> listening = hearingOne(job, run, file, 0, 0);
        const std::vector<Segment> heard = co_await listening;
        // The cache is a convenience: a write that fails costs a hearing
        // next time, never this run; an empty transcript is never kept.
        if (!heard.empty()) {
            const auto keep = [heard, file] {
                ClipFinder::saveCache(heard, ClipFinder::cacheURL(file, ClipFinder::cacheFolder()));
            };
            // No goOn follows the write, as running checks right after this coroutine returns.
            co_await onWorkPool(keep);
        }
        co_return CallNotes::lines(heard);
    }
    std::vector<Segment> mine;
    std::vector<Segment> theirs;
    // Counts the sources heard before the current one: the call's sound gets 1 after a microphone
    // and 0 when it is alone.
    int index = 0;
    if (run->mic) {
        QCoro::Task<std::vector<Segment>> listening = hearingOne(job, run, *run->mic, index, 1);
        mine = co_await listening;
        index = 1;
    }
    if (run->system) {
        QCoro::Task<std::vector<Segment>> listening = hearingOne(job, run, *run->system, index, 2);
        theirs = co_await listening;
    }
    // Who said what is known only when both sides were heard apart.
    if (run->mic && run->system)
        co_return CallNotes::mergedLines(mine, theirs, run->systemOffset);
    // At most one track was given here, so at least one list is empty and appending keeps the
    // order of the other.
    std::move(theirs.begin(), theirs.end(), std::back_inserter(mine));
    co_return CallNotes::lines(mine);
}

QCoro::Task<std::vector<Segment>> CallNotesJob::hearingOne(QPointer<CallNotesJob> job, std::shared_ptr<Run> run,
                                                           QUrl source, int index, int what)
{
    goOn(job, *run);
    const Hearing texts = hearingTexts(what, run->speech.name);
    // Keeps the progress reached so far, so the second track does not throw the bar back to zero.
    job->setProgress(job->progress_, texts.opening);
    // The engine may still report after the run was replaced or the job destroyed; such reports
    // are dropped. An unknown duration leaves the opening sentence standing, since no share can be
    // worked out.
    const LongTranscriber::Progress progress = [job, run, texts, index](double done, double) {
        if (!job || !job->current(*run) || run->duration <= 0)
            return;
        // With two tracks of 600 seconds, 300 seconds into the second gives (0.5 + 1) / 2 = 0.75.
        const double share = (done / run->duration + index) / std::max(run->sources, 1);
        job->setProgress(std::min(kHearingCeiling, share),
                         texts.clocked.arg(run->speech.name, ClipFinder::timeText(done),
                                           ClipFinder::timeText(run->duration)));
    };
    // The check holds the flag alone, so the transcriber can ask it without reaching for the job.
    const std::shared_ptr<const CancelFlag> flag = run->flag;
    const std::function<bool()> isCancelled = [flag] { return flag->isCancelled(); };
    QCoro::Task<std::vector<Segment>> listening =
        LongTranscriber::transcribe(source, *run->speech.engine, progress, isCancelled);
    std::vector<Segment> heard = co_await listening;
    goOn(job, *run);
    co_return heard;
}

// Takes no job, so nothing here depends on it being alive. The arguments are values because
// references could dangle during the wait, and holding `run` keeps its request there for a stop to
// cancel.
QCoro::Task<QString> CallNotesJob::asking(std::shared_ptr<Run> run, QString system, QString user, int tokens)
{
    const OllamaClient client(OllamaClient::base(Defaults::standard()), run->timeouts);
    const QByteArray body = CallNotes::notesBody(run->model, system, user, tokens, run->small);
    QString answer = co_await client.postChat(run->model, body, run->request.get());
    co_return answer;
}

QCoro::Task<> CallNotesJob::summarizing(QPointer<CallNotesJob> job, std::shared_ptr<Run> run, QString language)
{
    job->setPhase(Phase::summarizing);
    const QString key = CallNotes::notesLanguage(language, job->spoken_);
    // A copy, because a new start clears lines_ while this run may still be waiting for an answer.
    const std::vector<Line> lines = job->lines_;
    const std::vector<ClipFinder::Window> parts = CallNotes::windows(lines);
    const qsizetype count = qsizetype(parts.size());
    run->model = VoiceCommand::visionModelName(Defaults::standard(), run->small, OllamaClient::lastKnownModels());
    std::vector<Notes> results;
    for (qsizetype index = 0; index < count; ++index) {
        goOn(job, *run);
        // Three parts show 0.125, 0.375 and 0.625, which leaves the last quarter for putting them
        // together.
        const double progress = count >= 2 ? (double(index) + 0.5) / double(count + 1) : 0.5;
        job->setProgress(progress, count == 1 ? localized(u"Qwen is reading the conversation…"_s)
                                              : localized(u"Qwen is reading part %1 of %2…"_s)
                                                    .arg(QString::number(index + 1), QString::number(count)));
        const ClipFinder::Window part = parts[size_t(index)];
        const QString user = CallNotes::withLanguageReminder(
            u"Transcript:\n"_s + CallNotes::transcript(lines, part.first, part.second), key);
        QCoro::Task<QString> asked = asking(run, CallNotes::partPrompt(key), user, CallNotes::kPartTokens);
        const QString answer = co_await asked;
        goOn(job, *run);
        // A part the model answered unreadably is passed over: the others
        // may still make the notes.
        if (std::optional<Notes> notes = CallNotes::parseNotes(answer); notes && !notes->isEmpty())
            results.push_back(std::move(*notes));
    }
    if (results.empty())
        throw Error(localized(u"Qwen returned no usable notes. Try again."_s));
    // What counts is the usable answers, not the parts: if one of three parts gave notes, they are
    // published without a merge request.
    Notes final = results.front();
    if (results.size() > 1) {
        job->setProgress(job->progress_, localized(u"Qwen is putting the parts together…"_s));
        const QString user = CallNotes::withLanguageReminder(CallNotes::mergeInput(results), key);
        QCoro::Task<QString> asked = asking(run, CallNotes::mergePrompt(key), user, CallNotes::kWholeTokens);
        const QString answer = co_await asked;
        goOn(job, *run);
        if (std::optional<Notes> merged = CallNotes::parseNotes(answer))
            final = std::move(*merged);
    }
    job->publish(final, language, key);
}

QCoro::Task<std::optional<Notes>> CallNotesJob::translating(QPointer<CallNotesJob> job, std::shared_ptr<Run> run,
                                                            Notes notes, QString key)
{
    // The sentence first, so that the phase never shows beside an older one.
    job->setProgress(kTranslatingProgress, localized(u"Qwen is translating the notes…"_s));
    job->setPhase(Phase::summarizing);
    // Listeners of `changed` ran inside the two setters and may have stopped the run, so it is
    // checked before a request goes out.
    goOn(job, *run);
    run->model = VoiceCommand::visionModelName(Defaults::standard(), run->small, OllamaClient::lastKnownModels());
    const QString user = CallNotes::withLanguageReminder(u"Notes:\n"_s + CallNotes::notesJSON(notes), key);
    QCoro::Task<QString> asked = asking(run, CallNotes::translationPrompt(key), user, CallNotes::kWholeTokens);
    const QString answer = co_await asked;
    goOn(job, *run);
    std::optional<Notes> translated = CallNotes::parseNotes(answer);
    // A translation that merged, split or dropped an item is not the same
    // notes any more.
    if (!translated || !CallNotes::sameShape(notes, *translated))
        co_return std::nullopt;
    // The speakers are taken from the action items of the notes that were translated.
    co_return CallNotes::keepingSpeakers(notes.actionItems, std::move(*translated));
}

QCoro::Task<> CallNotesJob::changing(QPointer<CallNotesJob> job, std::shared_ptr<Run> run)
{
    try {
        const QString key = CallNotes::notesLanguage(run->language, job->spoken_);
        bool done = false;
        // Translation starts from the first notes, not those on show, so slips do not add up over
        // several changes. There are no first notes when the run was stopped or failed after its
        // lines were set; the transcript is then summarized instead.
        if (job->original_ && !CallNotes::isAuto(key) && key != job->original_->second) {
            QCoro::Task<std::optional<Notes>> turning = translating(job, run, job->original_->first, key);
            const std::optional<Notes> translated = co_await turning;
            goOn(job, *run);
            if (translated) {
                job->publish(*translated, run->language, key);
                done = true;
            }
        }
        // Reached after an unusable translation, but not after a failed request: that throws and
        // ends the run.
        if (!done) {
            QCoro::Task<> taking = summarizing(job, run, run->language);
            co_await taking;
            goOn(job, *run);
        }
        job->setProgress(1, job->detail_);
        job->setPhase(Phase::ready);
        const std::function<void()> finished = run->onDone;
        if (finished)
            finished();
    } catch (const std::exception& error) {
        if (job)
            job->endWith(*run, error);
    }
}

void CallNotesJob::endWith(const Run& run, const std::exception& error)
{
    // Only the current run speaks for the job.
    if (!current(run))
        return;
    // The flag is asked as well as the error, because a stop can surface as some other exception.
    // With lines present the job returns to ready, so a cancelled language change leaves the
    // earlier notes on show.
    if (run.stopped() || RunStop::isStop(error))
        setPhase(lines_.empty() ? Phase::idle : Phase::ready);
    else
        setPhase(Phase::failed, RunStop::sentenceOf(error));
}

// Sets the fields together and signals once, so listeners never see notes with the wrong language.
// If the first notes are English and German ones follow, original_ stays English and byLanguage_
// holds both; only start empties them.
void CallNotesJob::publish(const Notes& notes, const QString& language, const QString& key)
{
    notes_ = notes;
    notesLanguage_ = language;
    if (!original_)
        original_ = std::make_pair(notes, key);
    byLanguage_[key] = notes;
    Q_EMIT changed();
}

// `failure` is empty by default, so moving to any other phase also clears the sentence of an
// earlier failure.
void CallNotesJob::setPhase(Phase phase, const QString& failure)
{
    if (phase_ == phase && failure_ == failure)
        return;
    phase_ = phase;
    failure_ = failure;
    Q_EMIT changed();
}

// Equal values give no signal, which keeps repeated engine reports from waking listeners for
// nothing.
void CallNotesJob::setProgress(double progress, const QString& detail)
{
    if (progress_ == progress && detail_ == detail)
        return;
    progress_ = progress;
    detail_ = detail;
    Q_EMIT changed();
}

void CallNotesJob::setLines(std::vector<Line> lines)
{
    if (lines_ == lines)
        return;
    lines_ = std::move(lines);
    Q_EMIT changed();
}

void CallNotesJob::setSpoken(std::optional<QString> spoken)
{
    if (spoken_ == spoken)
        return;
    spoken_ = std::move(spoken);
    Q_EMIT changed();
}

} // namespace tarnwick
