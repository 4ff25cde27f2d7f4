// The runs of VisualSearchState: the words search, Find Similar and what a
// media change repeats.
#include "ui/visualsearch/VisualSearchState.h"

#include "core/files/FolderPaths.h"
#include "platform/threads/WorkPool.h"
#include "search/index/VisualIndex.h"
#include "search/indexer/IndexerEncoders.h"
#include "search/picture/ImageQuerySearch.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticEncoder.h"
#include "search/semantic/SemanticModelFolder.h"
#include "search/semantic/SemanticRequirement.h"
#include "ui/visualsearch/VisualSearchResults.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace tarnwick {

using Hits = QHash<QString, VectorSet::Hit>;

// A set picture takes over: the words then go through the picture search. Otherwise the query is
// parsed and the ranking handed to wordsTask(), which reports back under the generation taken
// here.
void VisualSearchState::run()
{
    if (queryImage_) {
        runPictureSearch();
        return;
    }
    const VisualQuery parsed = wordsQuery();
    parsed_ = parsed;
    similarTo_.reset();
    imageNote_.reset();
    // Raised before the check for criteria, so that an emptied query also makes a search still
    // under way drop its answer.
    const qint64 generation = ++runGeneration_;
    if (!parsed.hasCriteria()) {
        results_->setMatches({});
        usedSemantic_ = false;
        searching_ = false;
        Q_EMIT changed();
        return;
    }
    writeHistory(SearchHistory::adding(query_, history(), kHistoryLimit));
    searching_ = true;
    Q_EMIT changed();
    wordsTask(this, parsed, generation, &index(), services_.ranking);
}

// The parameters are values because the coroutine outlives run(). The work points into this frame,
// which stays in place while the co_await is pending; the index is a bare pointer and must live
// until the work ends.
QCoro::Task<> VisualSearchState::wordsTask(QPointer<VisualSearchState> self, VisualQuery parsed, qint64 generation,
                                           VisualIndex* index, Ranking ranking)
{
    // The model's hits first (none without a ready model or when the phrase
    // cannot be embedded), then the index ranks with them or alone.
    // GCC 12 destroys a temporary inside a co_await operand twice: tasks,
    // futures and work are named locals, the work capturing plain pointers.
    const QString raw = parsed.raw;
    QCoro::Task<std::pair<std::optional<Hits>, SemanticModel::Manifest>> embedding =
        ImageQuerySearch::phraseHits(raw, index);
    const std::pair<std::optional<Hits>, SemanticModel::Manifest> phrase = co_await std::move(embedding);
    const std::optional<Hits>* hits = &phrase.first;
    const SemanticModel::Manifest* manifest = &phrase.second;
    const VisualQuery* query = &parsed;
    const Ranking* rank = &ranking;
    const auto work = [query, index, hits, manifest, rank] { return (*rank)(*query, *index, *hits, *manifest); };
    QFuture<QList<VisualQuery::Match>> ranked = QtConcurrent::run(&workPool(), work);
    QList<VisualQuery::Match> matches = co_await ranked;
    // If this run took generation 5 and a newer one 6, the answer of 5 is dropped here, and
    // searching_ is left alone as it now belongs to run 6.
    if (!self || self->runGeneration_ != generation)
        co_return;
    self->results_->setMatches(std::move(matches));
    // Tells whether there were phrase hits to rank with at all; a present but empty set still
    // counts as semantic.
    self->usedSemantic_ = phrase.first.has_value();
    self->searching_ = false;
    // Needed even after setMatches(), which stays silent on an equal list: listeners learn from
    // this signal that the search has ended.
    Q_EMIT self->changed();
}

// Raising the generation discards a running search. With a picture set the search is repeated, now
// without the words.
void VisualSearchState::clearWords()
{
    ++runGeneration_;
    query_.clear();
    results_->setMatches({});
    parsed_ = VisualQuery();
    searching_ = false;
    imageNote_.reset();
    Q_EMIT changed();
    if (queryImage_)
        runPictureSearch();
}

void VisualSearchState::search(const QString& text)
{
    if (text.isEmpty())
        return;
    similarTo_.reset();
    // The picture has to go first, or run() would take its picture branch and not search for the
    // text.
    if (queryImage_)
        clearPicture();
    query_ = text;
    run();
}

// Called by mediaChanged() with a reference into similarTo_ itself, so similarTo_ must not be
// reset before `file` has been used for the last time.
void VisualSearchState::findSimilar(const QUrl& file)
{
    const std::shared_ptr<SemanticEncoder> encoder = SemanticEncoder::current();
    const SemanticModel::Manifest manifest = encoder->manifest();
    // Only stored vectors are compared: the model must be there, not loaded.
    if (!SemanticModel::runsHere(manifest) || !SemanticModel::isInstalled(manifest)) {
        apply([&] { imageNote_ = IndexerEncoders::unavailableMessage(QStringLiteral("Find Similar")); });
        return;
    }
    if (queryImage_)
        clearPicture();
    const QString path = VisualIndex::indexPath(file);
    query_.clear();
    parsed_ = VisualQuery();
    similarTo_ = file;
    usedSemantic_ = false;
    searching_ = true;
    imageNote_.reset();
    // Emptied at once, so that the matches of the earlier search do not stand under the new one
    // while it runs.
    results_->setMatches({});
    const qint64 generation = ++runGeneration_;
    Q_EMIT changed();
    similarTask(this, path, file, manifest, media(), generation, &index());
}

QCoro::Task<> VisualSearchState::similarTask(QPointer<VisualSearchState> self, QString path, QUrl file,
                                             SemanticModel::Manifest manifest, VisualQuery::Media media,
                                             qint64 generation, VisualIndex* index)
{
    using Answer = std::pair<bool, QList<VisualQuery::Match>>;
    const QString* where = &path;
    const SemanticModel::Manifest* model = &manifest;
    const auto work = [where, model, media, index]() -> Answer {
        // Vectors are looked up under the model's key, so a file described only with another model
        // counts as having none.
        const std::optional<std::vector<float>> stored = index->meanVector(*where, model->key());
        if (!stored)
            return {false, {}};
        Hits hits;
        for (const VectorSet::Hit& hit : index->vectorSet(model->key()).search(*stored, kSimilarHits, kSimilarMinimum))
            if (!hits.contains(hit.path))
                hits.insert(hit.path, hit);
        // This query carries no words, just the media choice; the hits bring in the likeness.
        VisualQuery everything;
        everything.media = media;
        return {true, everything.search(*index, hits, SemanticModel::base(), *where, true, kMostMatches)};
    };
    QFuture<Answer> searching = QtConcurrent::run(&workPool(), work);
    const Answer answer = co_await searching;
    if (!self || self->runGeneration_ != generation)
        co_return;
    self->results_->setMatches(answer.second);
    self->searching_ = false;
    // Both a file without a stored vector and one without close matches give an empty list; the
    // flag tells the message which it was.
    self->imageNote_ = ImageQuerySearch::noMatchMessage(displayName(file), answer.first, answer.second.size());
    Q_EMIT self->changed();
}

// Repeats whichever search is current, the picture before the similar file before the words. A
// query of blanks alone starts nothing and is only announced.
void VisualSearchState::mediaChanged()
{
    if (queryImage_)
        runPictureSearch();
    else if (similarTo_)
        findSimilar(*similarTo_);
    else if (!query_.trimmed().isEmpty())
        run();
    else
        Q_EMIT changed();
}

} // namespace tarnwick
