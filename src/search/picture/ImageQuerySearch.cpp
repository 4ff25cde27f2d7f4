/*
 * Searches the index for a sample picture, then checks the likely finds by template matching.
 * `find` shrinks and flattens the sample, feeds scores from whole-picture vectors, part codes and
 * a piece check into one table through `keepBest`, and `assemble` turns that table into hits and
 * candidates. `verify` takes the candidates and gives verdicts, which `adoptVerified` uses to add
 * hits and `promoteVerified` to reorder matches. The phrase functions are a separate path that
 * embeds text instead of a picture. Results pass between the steps as arguments, so a caller must
 * run them in that order.
 */
#include "search/picture/ImageQuerySearch.h"
#include "search/picture/VisualSearchLog.h"

#include "core/jobs/CancelFlag.h"
#include "media/images/PixelPrep.h"
#include "media/video/VideoFrames.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "search/index/VisualIndex.h"
#include "search/semantic/EmbeddingTasks.h"
#include "search/semantic/PartSet.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticEncoder.h"
#include "search/visual/PictureAnalysis.h"
#include "search/visual/VisualAnalysis.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSemaphore>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

namespace tarnwick {
Q_LOGGING_CATEGORY(lcVisualSearch, "tarnwick.visualsearch")
}

namespace tarnwick::ImageQuerySearch {
namespace {

using Hit = VectorSet::Hit;

constexpr int kQuerySide = 512;
constexpr int kLowResolutionSide = 128;
// About 0.4 of `kQuerySide` (512 × 0.4 = 204.8), the same proportion `partQueries` uses for its
// smaller code.
constexpr int kPieceSide = 205;
constexpr int kVectorHits = 300;
// Much lower than `kWholeMinimum` because the first pass also feeds the piece check: a picture
// that merely contains the sample may score 0.4 as a whole and still win on one of its pieces.
constexpr float kFirstPassMinimum = 0.3f;
// Lies below `kWholeFloor` on purpose: a score from 0.7 up to 0.8 normalises to a negative value,
// which can make a candidate but not a hit.
constexpr float kWholeMinimum = 0.7f;
constexpr float kWholeFloor = 0.8f;
// Part scores are measured from a higher floor than whole-picture ones, so the same raw score
// counts for less: 0.9 gives 0.5 from the 0.8 floor but only about 0.17 from this one.
constexpr float kPartFloor = 0.88f;
constexpr float kPartMinimum = 0.8f;
constexpr float kHitBase = 0.8f;
constexpr float kHitRange = 0.2f;
constexpr float kKeptBelowTop = 0.5f;
constexpr float kVerified = 0.9f;
constexpr float kMostColourDistance = 24;
constexpr double kSamePictureArea = 0.8;
constexpr int kVerifiedAtOnce = 6;

// `hit` keeps the raw score of its source, while `normalised` puts all sources on one scale: 0 at
// the source's floor, 1 at a perfect score, negative below the floor.
struct Entry {
    Hit hit;
    float normalised = 0;
};
using BestTable = QHash<QString, Entry>;

void keepBest(const Hit& hit, BestTable& table, float floor)
{
    const float normalised = (hit.score - floor) / (1.0f - floor);
    const auto found = table.constFind(hit.path);
    if (found != table.constEnd() && found->normalised >= normalised)
        return;
    table.insert(hit.path, {hit, normalised});
}

// Turns a null picture, an `Embedder` without a function and a thrown `std::exception` alike into
// none, so callers have one failure case to handle.
std::optional<std::vector<float>> embedding(const Embedder& encoder, const QImage& picture)
{
    if (picture.isNull() || !encoder.embed)
        return std::nullopt;
    try {
        return encoder.embed(picture);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::vector<float>> squareEmbedding(const Embedder& encoder, const QImage& picture)
{
    const std::optional<QImage> square = PartSet::square(picture);
    return square ? embedding(encoder, *square) : std::nullopt;
}

// Gives 0 for vectors of different or zero length and for an all-zero vector, which avoids a
// division by zero. The sums run in double to limit rounding over long vectors.
float cosine(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size() || a.empty())
        return 0;
    double dot = 0, lengthA = 0, lengthB = 0;
    for (std::size_t index = 0; index < a.size(); ++index) {
        dot += double(a[index]) * double(b[index]);
        lengthA += double(a[index]) * double(a[index]);
        lengthB += double(b[index]) * double(b[index]);
    }
    if (lengthA == 0 || lengthB == 0)
        return 0;
    return float(dot / (std::sqrt(lengthA) * std::sqrt(lengthB)));
}

// The two centre crops of the query a piece check and the part search use.
QList<QImage> centreCrops(const QImage& picture)
{
    QList<QImage> crops;
    // For a 500 × 400 picture these are roughly 400 × 320 at (50, 40) and 300 × 240 at (100, 80).
    // `toAlignedRect` rounds outwards, so the intersection keeps the crop within the picture;
    // without it `copy` would pad the overhang. An empty crop is left out, so the list may be
    // shorter than two.
    for (const QRectF fraction : {QRectF(0.1, 0.1, 0.8, 0.8), QRectF(0.2, 0.2, 0.6, 0.6)}) {
        const QRect pixels = QRectF(fraction.x() * picture.width(), fraction.y() * picture.height(),
                                    fraction.width() * picture.width(), fraction.height() * picture.height())
                                 .toAlignedRect()
                                 .intersected(picture.rect());
        const QImage crop = pixels.isEmpty() ? QImage() : picture.copy(pixels);
        if (!crop.isNull())
            crops.append(crop);
    }
    return crops;
}

// Shrinks before squaring and embedding, so the code reflects the sample as it looks at the given
// size.
std::optional<QList<quint64>> codeOf(const Embedder& encoder, const QImage& picture, int side)
{
    const std::optional<std::vector<float>> embedded = squareEmbedding(encoder, PixelPrep::downscaled(picture, side));
    if (!embedded)
        return std::nullopt;
    return PartSet::code(*embedded);
}

// Builds one query for each size bucket that occurs in the set, with the sample embedded at that
// size and at 0.4 of it: bucket 256 gives 256 and 102. A bucket lacking either code is left out,
// whereas a failed crop costs only its own piece.
std::map<int, PartSet::Query> partQueries(const Embedder& parts, const QImage& query, const QList<QImage>& crops,
                                          const PartSet& set)
{
    std::map<int, PartSet::Query> queries;
    for (const int bucket : PartSet::buckets(set.sides)) {
        const std::optional<QList<quint64>> whole = codeOf(parts, query, bucket);
        const std::optional<QList<quint64>> smaller = codeOf(parts, query, int(std::floor(bucket * 0.4)));
        if (!whole || !smaller)
            continue;
        PartSet::Query made{*whole, *smaller, {}};
        for (const QImage& crop : crops)
            if (const std::optional<QList<quint64>> piece = codeOf(parts, crop, bucket))
                made.pieces.append(*piece);
        queries.emplace(bucket, std::move(made));
    }
    return queries;
}

// Hits and candidates follow different rules. Hits need a normalised score of at least 0 and
// within 0.5 of the best one, and are rescored to 0.8…1; candidates are simply the best 24 by
// normalised score, negative ones included, with their raw scores.
Found assemble(const BestTable& table)
{
    Found found;
    // Stays at minus infinity when no entry reaches its floor; the `max` with 0 below then still
    // yields a usable limit.
    float top = -std::numeric_limits<float>::infinity();
    for (const Entry& entry : table)
        if (entry.normalised >= 0)
            top = std::max(top, entry.normalised);
    for (const Entry& entry : table) {
        // With a top of 0.9 the limit is 0.4; with a top of 0.3 it would be −0.2 and is raised to
        // 0.
        if (entry.normalised < 0 || entry.normalised < std::max(top - kKeptBelowTop, 0.0f))
            continue;
        found.hits.insert(entry.hit.path,
                          {entry.hit.path, entry.hit.time, kHitBase + kHitRange * std::min(entry.normalised, 1.0f)});
    }
    QList<Entry> ranked(table.begin(), table.end());
    std::sort(ranked.begin(), ranked.end(), [](const Entry& a, const Entry& b) { return a.normalised > b.normalised; });
    for (qsizetype index = 0; index < std::min<qsizetype>(ranked.size(), kMostCandidates); ++index)
        found.candidates.append(ranked[index].hit);
    return found;
}

// Candidates are loaded and matched on a pool of their own, whatever else
// the work pool is doing.
QThreadPool& verifyingPool()
{
    // Made once and never deleted, so no pool destructor waits for running tasks at program exit.
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(kVerifiedAtOnce);
        return made;
    }();
    return *pool;
}

} // namespace

// The lambda holds the shared pointer, so the encoder lives as long as any copy of the `Embedder`.
// A null encoder gives one with an empty key and no function, which `embedding` answers with none.
Embedder Embedder::of(std::shared_ptr<SemanticEncoder> encoder)
{
    if (!encoder)
        return {};
    return {encoder->manifest().key(), [encoder](const QImage& picture) { return encoder->embedImage(picture); }};
}

const Found& empty()
{
    static const Found none;
    return none;
}

std::optional<QImage> loadPicture(const QUrl& file, int maxSide, const CloudSync::CloudPlaceholders& placeholders)
{
    // Comes before any decoding, so a file whose content is not on this machine is skipped rather
    // than read.
    if (placeholders.isDataless(file))
        return std::nullopt;
    if (VisualAnalysis::documentExtensions().contains(VisualAnalysis::lowerExtension(file))) {
        std::optional<VisualAnalysis::Rendering> rendering = VisualAnalysis::renderDocument(file, maxSide);
        if (!rendering)
            return std::nullopt;
        return PixelPrep::flattened(rendering->picture);
    }
    const std::optional<VisualAnalysis::DecodedPicture> decoded = VisualAnalysis::decodePicture(file, maxSide);
    if (!decoded)
        return std::nullopt;
    return PixelPrep::flattened(PixelPrep::downscaled(decoded->picture, maxSide));
}

std::optional<QImage> candidateImage(const Hit& hit, const CloudSync::CloudPlaceholders& placeholders)
{
    const QUrl file = fileURL(hit.path);
    // Tested before the video case: a dataless video is judged by its thumbnail, and the hit's
    // time plays no part.
    if (placeholders.isDataless(file)) {
        std::optional<QImage> thumbnail = VisualAnalysis::quickLookThumbnail(file, EmbeddingTasks::kFrameSide);
        return thumbnail ? std::optional(PixelPrep::flattened(*thumbnail)) : std::nullopt;
    }
    if (VisualAnalysis::videoExtensions().contains(VisualAnalysis::lowerExtension(file))) {
        const QImage frame = VideoFrames::frameAt(nativePath(file), hit.time.value_or(0), EmbeddingTasks::kFrameTolerance, EmbeddingTasks::kFrameSide);
        return frame.isNull() ? std::nullopt : std::optional(PixelPrep::flattened(frame));
    }
    return loadPicture(file, EmbeddingTasks::kFrameSide, placeholders);
}

// Each source only adds to or improves the table, so a failing later source leaves the earlier
// results standing. Only a failed first embedding or a cancellation empties the answer; unlike
// `verify`, a cancelled search returns no partial result.
Found find(const QImage& query, const Embedder& encoder, const std::optional<Embedder>& partsEncoder,
           VisualIndex& index, int limit, const CancelFlag& cancel, const CloudSync::CloudPlaceholders& placeholders)
{
    if (std::min(query.width(), query.height()) < kSmallestSide)
        return empty();
    const QImage q = PixelPrep::flattened(PixelPrep::downscaled(query, kQuerySide));
    const std::optional<std::vector<float>> v = embedding(encoder, q);
    if (!v)
        return empty();
    const VectorSet vectors = index.vectorSet(encoder.modelKey);
    const QList<Hit> first = vectors.search(*v, kVectorHits, kFirstPassMinimum);
    BestTable table;
    for (const Hit& hit : first)
        if (hit.score >= kWholeMinimum)
            keepBest(hit, table, kWholeFloor);
    // A sharp sample and a small stored picture can embed differently, so the sample is embedded
    // again at 128 pixels. Those scores count only for paths listed as low resolution, and
    // `keepBest` retains the better of the two passes.
    if (const QSet<QString> lowResolution = index.lowResolutionPaths(); !lowResolution.isEmpty()) {
        if (const std::optional<std::vector<float>> small =
                embedding(encoder, PixelPrep::downscaled(q, kLowResolutionSide))) {
            for (const Hit& hit : vectors.search(*small, kVectorHits, kWholeMinimum))
                if (lowResolution.contains(hit.path))
                    keepBest(hit, table, kWholeFloor);
        }
    }
    if (cancel.isCancelled())
        return empty();

    // Sample and pieces must be embedded by the same encoder, or their cosine means nothing.
    // `pieceFloor` follows this choice: 0.88 with the parts encoder, 0.8 without.
    const Embedder& pieces = partsEncoder ? *partsEncoder : encoder;
    const QList<QImage> crops = centreCrops(q);
    const std::optional<std::vector<float>> m = squareEmbedding(pieces, q);
    const std::optional<std::vector<float>> k = squareEmbedding(pieces, PixelPrep::downscaled(q, kPieceSide));
    float pieceFloor = kWholeFloor;
    // Stays empty without a parts encoder, so that nothing is excluded from the piece check below.
    PartSet parts;
    if (partsEncoder) {
        parts = index.partSet(PartSet::tag());
        for (const Hit& hit : parts.search(partQueries(*partsEncoder, q, crops, parts), kPartMinimum))
            keepBest(hit, table, kPartFloor);
        pieceFloor = kPartFloor;
    }
    if (m && k && limit > 0) {
        // Pictures with part codes were searched piece by piece already.
        const QSet<QString> excluded(parts.paths.cbegin(), parts.paths.cend());
        QList<Hit> plain;
        // Hits with a time are left out because the piece check loads a file as a still picture
        // and could not reach the frame meant.
        for (const Hit& hit : first)
            if (!hit.time && !excluded.contains(hit.path))
                plain.append(hit);
        // Must precede the cut to `limit`, so that the loads and embeddings are spent on the best
        // whole-picture scores.
        std::sort(plain.begin(), plain.end(), [](const Hit& a, const Hit& b) { return a.score > b.score; });
        plain.resize(std::min<qsizetype>(plain.size(), std::max(limit, 0)));
        for (const Hit& hit : plain) {
            if (cancel.isCancelled())
                return empty();
            const std::optional<QImage> picture = loadPicture(fileURL(hit.path), kQuerySide, placeholders);
            if (!picture)
                continue;
            // The lowest possible cosine. If no piece can be embedded it goes into the table as it
            // is, far below the floor: it replaces no better entry and cannot become a hit.
            float best = -1;
            const QList<QImage> cut = PartSet::crops(*picture);
            for (qsizetype piece = 0; piece < cut.size(); ++piece) {
                // The first crop is compared with the sample at full query size, the later ones
                // with the sample shrunk to 205, so this relies on the order in which
                // `PartSet::crops` returns them.
                if (const std::optional<std::vector<float>> embedded = embedding(pieces, cut[piece]))
                    best = std::max(best, cosine(*embedded, piece == 0 ? *m : *k));
            }
            // Can lift a picture already in the table: a whole score of 0.86 normalises to 0.3,
            // and a piece score of 0.94 over the 0.88 floor to 0.5, so the piece entry takes its
            // place.
            keepBest({hit.path, std::nullopt, best}, table, pieceFloor);
        }
    }
    if (cancel.isCancelled())
        return empty();
    return assemble(table);
}

std::optional<Verified> verdict(const QImage& query, const TemplateMatch::Plane& queryPlane, const QImage& candidate)
{
    std::optional<Verified> inside;
    if (const std::optional<TemplateMatch::Plane> plane = TemplateMatch::grayPlane(candidate, 256, 0, 0, true)) {
        if (const std::optional<TemplateMatch::Peak> peak = TemplateMatch::find(query, *plane)) {
            // A place whose colours differ by more than 24 still yields a verdict, but with score
            // 0. That lets the other direction win and keeps the candidate below the 0.9 needed
            // later.
            const float distance = TemplateMatch::colorDistance(query, candidate, peak->rect);
            // The sides of the place count as fractions of the candidate: 0.9 × 0.9 = 0.81 makes
            // it the same picture, 0.85 × 0.9 = 0.765 a picture containing the sample.
            inside = Verified{distance <= kMostColourDistance ? peak->score : 0.0f,
                              peak->rect.width() * peak->rect.height() >= kSamePictureArea};
        }
    }
    std::optional<Verified> around;
    if (const std::optional<TemplateMatch::Peak> peak = TemplateMatch::find(candidate, queryPlane)) {
        const float distance = TemplateMatch::colorDistance(candidate, query, peak->rect);
        around = Verified{distance <= kMostColourDistance ? peak->score : 0.0f, true};
    }
    // On a tie the first direction wins, because its `samePicture` was measured by area while the
    // other sets it to true in every case.
    if (inside && (!around || inside->score >= around->score))
        return inside;
    return around;
}

// The sample and its plane are prepared once and shared by all tasks, which only read them.
QHash<QString, Verified> verify(const QImage& query, const QList<Hit>& candidates, int limit, const CancelFlag& cancel,
                                CandidateLoader load)
{
    QHash<QString, Verified> verified;
    if (std::min(query.width(), query.height()) < kSmallestSide)
        return verified;
    const QImage s = PixelPrep::flattened(PixelPrep::downscaled(query, kQuerySide));
    const std::optional<TemplateMatch::Plane> plane = TemplateMatch::grayPlane(s, 256, 0, 0, true);
    if (!plane)
        return verified;
    if (!load)
        load = [](const Hit& hit) { return candidateImage(hit); };
    // Waiting on a task may run it on the waiting thread, past the pool's
    // own limit: the slots keep it to six.
    QSemaphore slots(kVerifiedAtOnce);
    QList<QFuture<std::pair<QString, std::optional<Verified>>>> running;
    for (const Hit& candidate : candidates.mid(0, std::max(limit, 0))) {
        if (cancel.isCancelled())
            break;
        // The task refers to locals of this function (`s`, `plane`, `load`, `slots`), so the
        // function must not return before every started task is done. The loop over `running`
        // below ensures that, and cancelling therefore breaks out of this loop instead of
        // returning. The candidate itself is copied, as the loop variable refers to a temporary
        // list.
        running.append(QtConcurrent::run(&verifyingPool(), [&, candidate, index = running.size()] {
            std::pair<QString, std::optional<Verified>> answer{candidate.path, std::nullopt};
            slots.acquire();
            // Gives the slot back on every way out of the task, the early return included; a slot
            // lost here would in time block the remaining tasks.
            const QSemaphoreReleaser held(slots);
            // Read after the wait for a slot, so tasks still queued when the flag is set end
            // without loading anything.
            if (cancel.isCancelled())
                return answer;
            QElapsedTimer clock;
            clock.start();
            const std::optional<QImage> picture = load(candidate);
            // `restart` returns the time so far and sets the clock to zero, so loading and
            // checking are logged separately. A logged score of -1 stands for no verdict.
            const qint64 loading = clock.restart();
            if (picture)
                answer.second = verdict(s, *plane, *picture);
            qCInfo(lcVisualSearch, "verify candidate %lld: load %lld ms, check %lld ms, score %g", qlonglong(index),
                   qlonglong(loading), qlonglong(clock.elapsed()), answer.second ? double(answer.second->score) : -1.0);
            return answer;
        }));
    }
    for (QFuture<std::pair<QString, std::optional<Verified>>>& task : running) {
        // Blocks until this task has finished. Tasks that were cancelled or could not load their
        // picture add no entry, so a missing path means "no verdict", which differs from a score
        // of 0.
        const auto [path, found] = task.result();
        if (found)
            verified.insert(path, *found);
    }
    return verified;
}

QHash<QString, Hit> adoptVerified(QHash<QString, Hit> hits, const QList<Hit>& candidates,
                                  const QHash<QString, Verified>& verified)
{
    for (const Hit& candidate : candidates) {
        const auto verdict = verified.constFind(candidate.path);
        // Written as a negated `>=` so that a NaN score is rejected too. A path already among the
        // hits keeps its own score, and a repeated candidate is added only once.
        if (hits.contains(candidate.path) || verdict == verified.constEnd() || !(verdict->score >= kVerified))
            continue;
        // The lowest score `assemble` gives a hit, so adopted pictures do not outrank those found
        // by their vectors.
        hits.insert(candidate.path, {candidate.path, candidate.time, kHitBase});
    }
    return hits;
}

QList<VisualQuery::Match> promoteVerified(const QList<VisualQuery::Match>& matches,
                                          const QHash<QString, Verified>& verified)
{
    QList<std::pair<float, VisualQuery::Match>> promoted;
    QList<VisualQuery::Match> others;
    for (const VisualQuery::Match& match : matches) {
        const auto verdict = verified.constFind(match.asset.path);
        if (verdict == verified.constEnd() || !(verdict->score >= kVerified)) {
            others.append(match);
            continue;
        }
        // Works on a copy, leaving the caller's matches as they were.
        VisualQuery::Match made = match;
        made.reasons.removeIf([](const QString& reason) { return reason.startsWith(u"similar "_s); });
        QString reason = verdict->samePicture ? localized(u"same picture"_s) : localized(u"contains this"_s);
        if (match.time) {
            // The fraction is cut off and minutes run on past the hour: 125.7 seconds reads
            // "2:05", 3725 reads "62:05".
            const qint64 seconds = qint64(*match.time);
            reason += localized(u" at %1:%2"_s).arg(seconds / 60).arg(seconds % 60, 2, 10, QChar(u'0'));
        }
        made.reasons.prepend(reason);
        made.exact = true;
        promoted.append({verdict->score, made});
    }
    // Stable, so matches with equal verdicts keep the order the query gave them.
    std::stable_sort(promoted.begin(), promoted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<VisualQuery::Match> ordered;
    for (auto& [score, match] : promoted)
        ordered.append(std::move(match));
    ordered.append(others);
    return ordered;
}

// None means the phrase could not be embedded; an empty table means it was, but nothing came close
// enough. The vectors are looked up under this encoder's own key, since those of another model are
// not comparable.
std::optional<QHash<QString, Hit>> phraseHitsBy(SemanticEncoder& encoder, const QString& phrase, VisualIndex& index)
{
    std::vector<float> embedded;
    try {
        embedded = encoder.embedText(phrase);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const SemanticModel::Manifest& manifest = encoder.manifest();
    QHash<QString, Hit> hits;
    for (const Hit& hit : index.vectorSet(manifest.key()).search(embedded, 500, VectorSet::minScoreFor(0.02, manifest)))
        hits.insert(hit.path, hit);
    return hits;
}

// Preparing the encoder, embedding and searching run on the work pool, not on the calling thread.
// The phrase is copied into the task, but the index goes in as a plain pointer and must outlive
// the search. The manifest returned is the current encoder's even when preparing it fails, and the
// base model's when there is no encoder or no phrase.
QCoro::Task<std::pair<std::optional<QHash<QString, Hit>>, SemanticModel::Manifest>> phraseHits(QString phrase,
                                                                                               VisualIndex* index)
{
    using Answer = std::pair<std::optional<QHash<QString, Hit>>, SemanticModel::Manifest>;
    if (phrase.isEmpty())
        co_return Answer{std::nullopt, SemanticModel::base()};
    VisualIndex* rows = index ? index : &VisualIndex::shared();
    auto searching = QtConcurrent::run(&workPool(), [phrase, rows]() -> Answer {
        const std::shared_ptr<SemanticEncoder> encoder = SemanticEncoder::current();
        if (!encoder)
            return {std::nullopt, SemanticModel::base()};
        try {
            encoder->prepare();
        } catch (const std::exception&) {
            return {std::nullopt, encoder->manifest()};
        }
        return {phraseHitsBy(*encoder, phrase, *rows), encoder->manifest()};
    });
    co_return co_await searching;
}

QString tooSmallMessage(const QImage& picture)
{
    return localized(u"This picture is only %1 × %2 px — too small to search by. Use a piece at least %3 px on its "
                     u"shorter side."_s)
        .arg(picture.width())
        .arg(picture.height())
        .arg(kSmallestSide);
}

// The missing description is tested first, so a file the model has not described gets that message
// even when `resultCount` is above 0.
std::optional<QString> noMatchMessage(const QString& name, bool described, qsizetype resultCount)
{
    if (!described)
        return localized(u"“%1” isn’t described by the model yet, so there’s nothing to compare it with — use Describe "
                         u"Now (or let background indexing reach it), then try again."_s)
            .arg(name);
    if (resultCount > 0)
        return std::nullopt;
    return localized(u"Nothing in the index looks similar enough to “%1” — index more folders, or search by picture "
                     u"with a part of it."_s)
        .arg(name);
}

} // namespace tarnwick::ImageQuerySearch
