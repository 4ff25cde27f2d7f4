/*
 * Holds the state behind a visual search view and keeps late answers from overwriting newer ones.
 * A sample picture arrives as files or clipboard data, is decoded on a worker by decodeTask and
 * lands in setPicture, which starts the picture search handed in from outside. That search reports
 * back through startPictureRun, showPictureMatches and the methods around them. Three counters
 * guard this traffic: one for decodes, one for picture runs, one for runs of any kind. An answer
 * whose number has been passed is dropped. Media choice and history live in the settings store, so
 * they are read afresh on each call.
 */
#include "ui/visualsearch/VisualSearchState.h"

#include "core/files/FolderPaths.h"
#include "media/images/ImageFormat.h"
#include "media/images/PixelPrep.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "search/index/VisualIndex.h"
#include "search/indexer/VisualIndexJob.h"
#include "search/picture/ImageQuerySearch.h"
#include "ui/visualsearch/VisualSearchResults.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace tarnwick {

VisualSearchState::VisualSearchState(QObject* parent) : VisualSearchState(Services{}, parent) {}

VisualSearchState::VisualSearchState(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), results_(new VisualSearchResults(this))
{
    // Filled in only when the caller supplied no ranking, so services_.ranking is callable once
    // the constructor is done.
    if (!services_.ranking) {
        services_.ranking = [](const VisualQuery& query, VisualIndex& index,
                               const std::optional<QHash<QString, VectorSet::Hit>>& hits,
                               const SemanticModel::Manifest& manifest) {
            return query.search(index, hits, manifest, std::nullopt, false, kMostMatches);
        };
    }
    // Read before connecting: if a job is already running and its next signal is its end, a flag
    // left at false would miss that end.
    jobRunning_ = job().running();
    // Only the end of a job matters: what it indexed may answer the words.
    connect(&job(), &VisualIndexJob::changed, this, [this] {
        // Only the step from running to not running counts; progress signals go from true to true
        // and do nothing. The flag is stored before indexingEnded, so a signal raised from inside
        // it cannot count the same end twice.
        const bool running = job().running();
        const bool ended = jobRunning_ && !running;
        jobRunning_ = running;
        if (ended)
            indexingEnded();
    });
    // writeHistory and clearHistory emit nothing themselves. Their change reaches the views
    // through this connection, as does one made by another view on the same settings.
    connect(&settings(), &Defaults::changed, this, [this](const QString& key) {
        if (key == kHistoryKey || key == kMediaKey)
            Q_EMIT changed();
    });
}

VisualSearchState::~VisualSearchState()
{
    // A picture search still under way stops with the view.
    imageCancel_->cancel();
}

Defaults& VisualSearchState::settings() const
{
    return services_.settings ? *services_.settings : Defaults::standard();
}

VisualIndex& VisualSearchState::index() const
{
    return services_.index ? *services_.index : VisualIndex::shared();
}

VisualIndexJob& VisualSearchState::job() const
{
    return services_.job ? *services_.job : VisualIndexJob::shared();
}

const QList<VisualQuery::Match>& VisualSearchState::matches() const { return results_->matches(); }

void VisualSearchState::apply(const std::function<void()>& change)
{
    // The change runs before the signal, so slots read the new value.
    change();
    Q_EMIT changed();
}

void VisualSearchState::setQuery(const QString& text)
{
    // Equal text raises no signal, so a field that writes its text back on changed does not loop.
    // Setting the words starts no search.
    if (text == query_)
        return;
    apply([&] { query_ = text; });
}

void VisualSearchState::setImageDrop(bool over)
{
    if (over == imageDrop_)
        return;
    apply([&] { imageDrop_ = over; });
}

// --- Stored settings ---

VisualQuery::Media VisualSearchState::mediaOf(const QString& word)
{
    // The comparison is exact and case-sensitive: "Images" reads as all.
    if (word == u"images")
        return VisualQuery::Media::images;
    if (word == u"videos")
        return VisualQuery::Media::videos;
    return VisualQuery::Media::all;
}

QString VisualSearchState::mediaWord(VisualQuery::Media media)
{
    switch (media) {
    case VisualQuery::Media::images: return QStringLiteral("images");
    case VisualQuery::Media::videos: return QStringLiteral("videos");
    case VisualQuery::Media::all: break;
    }
    return QStringLiteral("all");
}

VisualQuery::Media VisualSearchState::media() const
{
    return mediaOf(settings().text(kMediaKey).value_or(QString()));
}

int VisualSearchState::mediaSelection() const
{
    return int(std::find(VisualQuery::allMedia.begin(), VisualQuery::allMedia.end(), media())
               - VisualQuery::allMedia.begin());
}

void VisualSearchState::setMediaSelection(int index)
{
    // An index such as -1 for no selection is ignored and the stored choice stays.
    if (index < 0 || index >= int(VisualQuery::allMedia.size()))
        return;
    // Stored before mediaChanged, because wordsQuery reads the choice back through media().
    settings().set(kMediaKey, mediaWord(VisualQuery::allMedia[std::size_t(index)]));
    mediaChanged();
}

QStringList VisualSearchState::history() const
{
    return SearchHistory::entries(settings().text(kHistoryKey).value_or(QString()));
}

void VisualSearchState::writeHistory(const QStringList& entries)
{
    // The list is written as given, joined by newlines; kHistoryLimit is not applied here, and an
    // entry containing a newline could not be told from two entries.
    settings().set(kHistoryKey, entries.join(u'\n'));
}

QStringList VisualSearchState::examplePhrases()
{
    return {pseudoMarked(localized(QStringLiteral("Red banner with a car"))),
            pseudoMarked(localized(QStringLiteral("A beach at sunset"))),
            pseudoMarked(localized(QStringLiteral("Black-and-white portrait")))};
}

QList<SearchHistory::Chip> VisualSearchState::historyChips() const
{
    return SearchHistory::chips(history(), examplePhrases(), kChipLimit);
}

void VisualSearchState::removeFromHistory(const QString& phrase)
{
    writeHistory(SearchHistory::removing(phrase, history()));
}

void VisualSearchState::clearHistory() { settings().set(kHistoryKey, QString()); }

// --- Predicates ---

bool VisualSearchState::canSearch() const { return !query_.trimmed().isEmpty() || queryImage_.has_value(); }

bool VisualSearchState::showsSummary() const
{
    return parsed_.hasCriteria() || similarTo_.has_value() || (queryImage_.has_value() && !imageNote_.has_value());
}

bool VisualSearchState::idle() const
{
    // Tests the raw words, not trimmed ones: with a single space typed, canSearch is false and
    // idle is false as well.
    return query_.isEmpty() && !queryImage_ && !parsed_.hasCriteria() && !similarTo_;
}

// --- The index ---

void VisualSearchState::indexingEnded()
{
    // Dropped even when there are no words, since the kept matches were made against the index as
    // it was before the job.
    pictureMatches_.reset();
    if (!query_.isEmpty())
        run();
}

// --- The sample picture ---

QString VisualSearchState::undecodableNote(const QString& name)
{
    return pseudoMarked(localized(QStringLiteral("Couldn’t open “%1” as a picture — Tarnwick can’t decode this file. "
                                                 "Use a PNG, JPEG, HEIC or TIFF screenshot."))
                            .arg(name));
}

bool VisualSearchState::dropPictures(const QList<QUrl>& files, bool noteFailure)
{
    // The answer comes after the decode, when the view may be gone, hence the QPointer.
    return takePicture(files, [self = QPointer<VisualSearchState>(this), noteFailure](const QUrl& file) {
        if (self && noteFailure)
            self->setImageNote(undecodableNote(displayName(file)));
    });
}

bool VisualSearchState::takePicture(const QList<QUrl>& files, std::function<void(const QUrl& file)> undecodable)
{
    for (const QUrl& file : files) {
        // Judged by location and format alone. From notes.txt, a.png, b.png the second is taken;
        // b.png is not tried even if a.png fails to decode.
        if (!file.isLocalFile() || !ImageFormat::fromURL(file))
            continue;
        // A picture of any size is decoded within the reader's allocation
        // limit and scaled while it is read, away from the window.
        const auto work = [file] { return ImageQuerySearch::loadPicture(file, kPictureSide); };
        // Moving the callback out inside the loop is sound only because this pass always returns.
        const auto failed = [file, undecodable = std::move(undecodable)] {
            if (undecodable)
                undecodable(file);
        };
        // The first picture decides; a drop still decoding is superseded.
        decodeTask(this, work, displayName(file), file, ++decodeGeneration_, failed);
        Q_EMIT changed();
        return true;
    }
    return false;
}

void VisualSearchState::pastePicture(const QImage& data)
{
    // Clipboard data comes at any size (a screenshot of a large screen):
    // searched at the size a file is decoded to.
    const auto work = [data]() -> std::optional<QImage> {
        // No image counts as undecodable. The empty callback passed below means that nothing is
        // reported and the earlier picture stays.
        if (data.isNull())
            return std::nullopt;
        return PixelPrep::flattened(PixelPrep::downscaled(data, kPictureSide));
    };
    decodeTask(this, work, localized(QStringLiteral("Pasted picture")), std::nullopt, ++decodeGeneration_, {});
    Q_EMIT changed();
}

QCoro::Task<> VisualSearchState::decodeTask(QPointer<VisualSearchState> self,
                                            std::function<std::optional<QImage>()> work, QString name,
                                            std::optional<QUrl> file, qint64 generation,
                                            std::function<void()> undecodable)
{
    // Everything the coroutine needs is passed by value and lives in its frame, since the caller
    // returns at the first suspension. After the await it is back on the thread that started it,
    // where the fields may be touched.
    QFuture<std::optional<QImage>> decoding = QtConcurrent::run(&workPool(), work);
    const std::optional<QImage> picture = co_await decoding;
    // If a drop took number 4 and a paste then took 5, the drop's answer leaves here whenever it
    // arrives. It does not touch appliedDecode_, so decoding() stays true until the paste is done.
    if (!self || self->decodeGeneration_ != generation)
        co_return;
    // Set for failures too, otherwise decoding() would stay true after a picture that could not be
    // read.
    self->appliedDecode_ = generation;
    if (!picture) {
        Q_EMIT self->changed();
        if (undecodable)
            undecodable();
        co_return;
    }
    self->setPicture(*picture, name, file);
}

void VisualSearchState::setPicture(const QImage& picture, const QString& name, const std::optional<QUrl>& file)
{
    // The picture must be in place before runPictureSearch, which does nothing without one.
    queryImage_ = picture;
    queryImageName_ = name;
    queryImageURL_ = file;
    // A new picture is searched afresh, never from the last one's matches.
    pictureMatches_.reset();
    runPictureSearch();
    Q_EMIT changed();
}

void VisualSearchState::runPictureSearch()
{
    if (queryImage_ && pictureSearch_)
        pictureSearch_();
}

void VisualSearchState::showPictureProgress(bool searching, bool verifying)
{
    // Both flags change under one signal, so no slot sees a mixed state.
    apply([&] {
        searching_ = searching;
        verifying_ = verifying;
    });
}

VisualQuery VisualSearchState::wordsQuery() const
{
    // The clock comes from the services, so a caller can fix the time the words are parsed
    // against. parsed_ is left alone.
    VisualQuery words(query_, services_.now());
    words.media = media();
    return words;
}

VisualSearchState::PictureRun VisualSearchState::startPictureRun()
{
    imageCancel_->cancel();
    // A new flag, not the old one cleared: workers of the previous run still share the old flag
    // and must go on seeing it cancelled.
    imageCancel_ = std::make_shared<CancelFlag>();
    ++imageGeneration_;
    // Raised as well so that answers of a words run still under way go stale.
    ++runGeneration_;
    imageNote_.reset();
    verifying_ = false;
    pictureMatches_.reset();
    results_->setMatches({});
    Q_EMIT changed();
    return {imageGeneration_, imageCancel_};
}

bool VisualSearchState::isCurrent(const PictureRun& run) const
{
    // A default PictureRun has generation 0, which equals the counter of a fresh state; the test
    // for a missing flag is what rejects it.
    return run.generation == imageGeneration_ && run.cancel && !run.cancel->isCancelled();
}

qint64 VisualSearchState::startRefine()
{
    // imageGeneration_ stays as it is, so the picture run remains current while only its filtering
    // is repeated. After two refinements numbered 8 and 9, the answer to 8 no longer matches.
    ++runGeneration_;
    imageNote_.reset();
    searching_ = true;
    Q_EMIT changed();
    return runGeneration_;
}

void VisualSearchState::showPictureMatches(QList<VisualQuery::Match> matches, bool wordsByModel,
                                           std::optional<QString> note)
{
    // Nothing here checks for staleness; the caller must do that first. It must also end the
    // progress itself, as searching_ is not changed.
    results_->setMatches(std::move(matches));
    usedSemantic_ = true;
    wordsByModel_ = wordsByModel;
    imageNote_ = std::move(note);
    Q_EMIT changed();
}

void VisualSearchState::keepPictureMatches(PictureMatches kept) { pictureMatches_ = std::move(kept); }

void VisualSearchState::setImageNote(std::optional<QString> note)
{
    apply([&] { imageNote_ = std::move(note); });
}

void VisualSearchState::clearPicture()
{
    imageCancel_->cancel();
    imageCancel_ = std::make_shared<CancelFlag>();
    ++imageGeneration_;
    // searching_ is shared with the words search, so without a picture it is left alone; clearing
    // it would hide a words search still running.
    if (queryImage_) {
        searching_ = false;
        verifying_ = false;
    }
    queryImage_.reset();
    queryImageName_.clear();
    queryImageURL_.reset();
    imageNote_.reset();
    pictureMatches_.reset();
    wordsByModel_ = false;
    Q_EMIT changed();
}

void VisualSearchState::removePicture()
{
    // The picture goes first, so that run() finds only words. clearPicture leaves the results
    // standing, hence the next line.
    clearPicture();
    results_->setMatches({});
    if (!query_.isEmpty())
        run();
    else
        apply([&] { parsed_ = VisualQuery(); });
}

} // namespace tarnwick
