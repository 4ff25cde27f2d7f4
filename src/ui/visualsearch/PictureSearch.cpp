/*
 * Runs a search by picture in two stages on worker threads: a match that shows first results
 * early, then a check of the candidates that replaces them. The state calls run through the hook
 * set in the constructor, and run either starts both stages or, when this picture's matches are
 * kept, only filters them again by the words. Results, notes and progress go back to the state on
 * the main thread. After each wait for a worker, the tasks test that the state still exists and
 * that their run is the current one, so an older answer can't overwrite a newer one.
 */
#include "ui/visualsearch/PictureSearch.h"

#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "search/index/VisualIndex.h"
#include "search/picture/VisualSearchLog.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticEncoder.h"
#include "ui/alerts/FilesChooser.h"

#include <QApplication>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <algorithm>

namespace tarnwick {
namespace {

using Hits = QHash<QString, VectorSet::Hit>;

// The index's ranking of the hits of a picture, only the media choice
// asked of it; the words come after, in refine.
QList<VisualQuery::Match> ranked(VisualIndex& index, const Hits& hits, VisualQuery::Media media)
{
    // Both stages rank through here, so the first and the checked results follow the same order
    // and the same kMostMatches limit. The words are left out so that the checked list can be kept
    // and filtered again when they change.
    VisualQuery everything;
    everything.media = media;
    return everything.search(index, hits, SemanticModel::base(), std::nullopt, true,
                             VisualSearchState::kMostMatches);
}

} // namespace

PictureSearch::PictureSearch(VisualSearchState& state) : PictureSearch(state, Services()) {}

// Being a child of the state, the search is destroyed with it at the latest. The hook holds a
// guarded pointer because the state can keep the function after the search is gone.
PictureSearch::PictureSearch(VisualSearchState& state, Services services)
    : QObject(&state), state_(state), services_(std::move(services))
{
    if (!services_.choose)
        services_.choose = [](FileOps::FilesQuestion question) {
            return FilesChooser::present(std::move(question), QApplication::activeWindow());
        };
    state_.setPictureSearch([self = QPointer<PictureSearch>(this)] {
        if (self)
            self->run();
    });
}

QString PictureSearch::nothingInIndex()
{
    return pseudoMarked(localized(QStringLiteral("Nothing like this in the index yet — index the folders where it "
                                                 "could be.")));
}

QString PictureSearch::nothingWithWords()
{
    return pseudoMarked(localized(QStringLiteral("Nothing like this picture matches these words — remove some "
                                                 "words, or clear them to see everything like the picture.")));
}

// Does nothing without a picture. The state's generation counters decide what is current, so a run
// or refinement is registered with the state before its task starts.
void PictureSearch::run()
{
    if (!state_.queryImage())
        return;
    const QImage picture = *state_.queryImage();
    const VisualQuery words = state_.wordsQuery();
    const std::optional<VisualSearchState::PictureMatches>& kept = state_.pictureMatches();
    // Kept matches serve only the picture and media they were found for. After a switch of media
    // the list was ranked for the wrong kind, so a fresh search is needed; a change of words alone
    // passes this test.
    if (kept && kept->generation == state_.imageGeneration()
        && kept->media == VisualSearchState::mediaWord(words.media)) {
        // Neither the picture's model nor the check runs again: the words
        // only re-filter what this picture found.
        const qint64 generation = state_.startRefine();
        // The task takes the matches by value, so it doesn't depend on what the state keeps while
        // it waits. The returned task can be dropped: a QCoro coroutine starts at once and goes on
        // without it.
        refineTask(&state_, kept->matches, words, generation);
        return;
    }
    const VisualSearchState::PictureRun fresh = state_.startPictureRun();
    // The shorter side decides: a picture of 2000 by 10 is judged by 10. The run was started above
    // even for a picture this small, so the search before it is already superseded when the note
    // appears.
    if (std::min(picture.width(), picture.height()) < ImageQuerySearch::kSmallestSide) {
        state_.showPictureProgress(false, false);
        state_.setImageNote(ImageQuerySearch::tooSmallMessage(picture));
        return;
    }
    state_.showPictureProgress(true, false);
    pictureTask(&state_, services_, picture, words, fresh);
}

// The first stage, blocking and run on a worker. Without an encoder it returns only the
// unavailable sentence, and the caller must look at that before the other fields.
PictureSearch::Matched PictureSearch::match(const QImage& picture, const VisualQuery& words, VisualIndex& index,
                                            const CancelFlag& cancel, const Services& services)
{
    const IndexerEncoders::Pair encoders = services.encoders();
    Matched matched;
    if (!encoders.encoder) {
        matched.unavailable = IndexerEncoders::unavailableMessage(QStringLiteral("Search by picture"));
        return matched;
    }
    // Kept in the answer because the check refines by the same words later and needs the manifest
    // of the encoder that embedded them.
    matched.calibration = encoders.encoder->manifest();
    // Stays unset without words, which is different from words that hit nothing; the tasks pass
    // has_value on to the state.
    if (!words.raw.isEmpty())
        matched.words = ImageQuerySearch::phraseHitsBy(*encoders.encoder, words.raw, index);
    // The parts encoder is optional; without it find still runs with the main encoder alone.
    std::optional<ImageQuerySearch::Embedder> parts;
    if (encoders.parts)
        parts = ImageQuerySearch::Embedder::of(encoders.parts);
    matched.found = ImageQuerySearch::find(picture, ImageQuerySearch::Embedder::of(encoders.encoder), parts, index,
                                           ImageQuerySearch::kMostCandidates, cancel);
    matched.matches = words.refine(ranked(index, matched.found.hits, words.media), index, matched.words,
                                   matched.calibration, kWordsFloor);
    return matched;
}

// The second stage, also blocking on a worker. It verifies the candidates, merges the outcome into
// the hits, ranks the whole set again and promotes the verified ones. The unfiltered list goes in
// final and the one filtered by the words in refined, so that removing a word later can bring
// matches back.
PictureSearch::Checked PictureSearch::check(const QImage& picture, const Matched& matched, const VisualQuery& words,
                                            VisualIndex& index, const CancelFlag& cancel, const Services& services,
                                            const QElapsedTimer& clock)
{
    const QList<VectorSet::Hit>& candidates = matched.found.candidates;
    const QHash<QString, ImageQuerySearch::Verified> verified =
        ImageQuerySearch::verify(picture, candidates, ImageQuerySearch::kMostCandidates, cancel, services.load);
    const Hits merged = ImageQuerySearch::adoptVerified(matched.found.hits, candidates, verified);
    Checked checked;
    checked.final = ImageQuerySearch::promoteVerified(ranked(index, merged, words.media), verified);
    // The words read the index too: refined here, not on the main thread.
    checked.refined = words.refine(checked.final, index, matched.words, matched.calibration, kWordsFloor);
    // Read on the worker, so the caller can tell the time of the check from the wait for the main
    // thread: 230 ms elapsed there with 200 here means a wait of 30 ms.
    checked.answeredAt = clock.elapsed();
    return checked;
}

// Static and with its arguments by value: they live in the coroutine's frame, so the plain
// pointers given to the workers stay valid while it is suspended, even if the PictureSearch is
// destroyed. The frame's copy of run likewise holds on to the cancel flag.
QCoro::Task<> PictureSearch::pictureTask(QPointer<VisualSearchState> state, Services services, QImage picture,
                                         VisualQuery words, VisualSearchState::PictureRun run)
{
    QElapsedTimer started;
    started.start();
    // GCC 12 destroys a temporary inside a co_await operand twice: futures
    // and work are named locals, the work capturing plain pointers.
    VisualIndex* index = &state->index();
    const CancelFlag* cancel = run.cancel.get();
    const QImage* sample = &picture;
    const VisualQuery* query = &words;
    const Services* given = &services;
    const auto matching = [sample, query, index, cancel, given] {
        return match(*sample, *query, *index, *cancel, *given);
    };
    QFuture<Matched> matchJob = QtConcurrent::run(&workPool(), matching);
    const Matched matched = co_await matchJob;
    // Both can change during the wait: the view may have closed, or another picture or search may
    // have started. The state must be tested first, since isCurrent is called on it.
    if (!state || !state->isCurrent(run))
        co_return;
    if (matched.unavailable) {
        state->showPictureMatches({}, false, matched.unavailable);
        state->showPictureProgress(false, false);
        co_return;
    }
    const qint64 firstResults = started.elapsed();
    state->showPictureMatches(matched.matches, matched.words.has_value(), std::nullopt);
    // The second flag is set only when there are candidates to check.
    state->showPictureProgress(true, !matched.found.candidates.isEmpty());

    QElapsedTimer checking;
    // Started before the job is queued, so the check's time includes any wait for a free worker.
    checking.start();
    const Matched* found = &matched;
    const QElapsedTimer* clock = &checking;
    const auto verifying = [sample, found, query, index, cancel, given, clock] {
        return check(*sample, *found, *query, *index, *cancel, *given, *clock);
    };
    QFuture<Checked> checkJob = QtConcurrent::run(&workPool(), verifying);
    const Checked checked = co_await checkJob;
    // Logged before the run is tested, so a check whose answer is dropped still writes its line.
    qCInfo(lcVisualSearch, "picture search: model + index %lld ms, verify %lld ms for %lld candidates, main thread "
                           "wait %lld ms",
           qlonglong(firstResults), qlonglong(checked.answeredAt), qlonglong(matched.found.candidates.size()),
           qlonglong(checking.elapsed() - checked.answeredAt));
    if (!state || !state->isCurrent(run))
        co_return;
    // Stores the list from before the words were applied, under the generation and media that run
    // compares next time.
    state->keepPictureMatches({run.generation, VisualSearchState::mediaWord(words.media), checked.final});
    std::optional<QString> note;
    // With 12 matches in final and none left by the words, the note blames the words; with final
    // empty, or no words given, it blames the index.
    if (checked.refined.isEmpty())
        note = checked.final.isEmpty() || words.raw.isEmpty() ? nothingInIndex() : nothingWithWords();
    state->showPictureMatches(checked.refined, matched.words.has_value(), note);
    state->showPictureProgress(false, false);
}

// Filters the kept matches by new words without touching the picture. It waits twice, for the
// phrase's embedding and for the filtering, and tests once at the end, before anything is shown.
QCoro::Task<> PictureSearch::refineTask(QPointer<VisualSearchState> state, QList<VisualQuery::Match> kept,
                                        VisualQuery words, qint64 generation)
{
    // Read without a test because the coroutine runs straight from its caller up to the first
    // co_await, while the state is still alive.
    VisualIndex* index = &state->index();
    QCoro::Task<std::pair<std::optional<Hits>, SemanticModel::Manifest>> embedding =
        ImageQuerySearch::phraseHits(words.raw, index);
    const std::pair<std::optional<Hits>, SemanticModel::Manifest> phrase = co_await std::move(embedding);
    const QList<VisualQuery::Match>* matches = &kept;
    const VisualQuery* query = &words;
    const auto* hits = &phrase;
    const auto refining = [matches, query, index, hits] {
        return query->refine(*matches, *index, hits->first, hits->second, kWordsFloor);
    };
    // Refining reads the index, so it goes to a worker here as well.
    QFuture<QList<VisualQuery::Match>> refineJob = QtConcurrent::run(&workPool(), refining);
    QList<VisualQuery::Match> refined = co_await refineJob;
    // A refinement has no PictureRun, so it compares the generation that startRefine gave it; a
    // later run makes the two differ.
    if (!state || state->runGeneration() != generation)
        co_return;
    std::optional<QString> note;
    if (refined.isEmpty())
        note = words.raw.isEmpty() ? nothingInIndex() : nothingWithWords();
    state->showPictureMatches(std::move(refined), phrase.first.has_value(), note);
    state->showPictureProgress(false, false);
}

QCoro::Task<> PictureSearch::choosePicture()
{
    // The chooser can stay open longer than the view. After the wait only this guarded local is
    // used, not state_ or another member.
    const QPointer<VisualSearchState> state(&state_);
    FileOps::FilesQuestion question;
    question.confirmTitle = pseudoMarked(localized(QStringLiteral("Search")));
    question.message = pseudoMarked(localized(
        QStringLiteral("A screenshot or a part of one — Tarnwick finds the images and videos where it appears")));
    question.onePicture = true;
    QCoro::Task<QList<QUrl>> asking = services_.choose(question);
    const QList<QUrl> chosen = co_await std::move(asking);
    // An empty list means nothing was chosen; the current picture and note stay. Past this test
    // first() has an element to return.
    if (!state || chosen.isEmpty())
        co_return;
    // A file the chooser let through without a picture's extension cannot
    // be decoded either.
    if (!state->dropPictures({chosen.first()}, true))
        state->setImageNote(VisualSearchState::undecodableNote(displayName(chosen.first())));
}

} // namespace tarnwick
