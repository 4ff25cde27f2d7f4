/*
 * Ranks the indexed pictures for a query and narrows an earlier result by further words. Both
 * paths first ask the index which files hold each text term, then let match() accept or refuse an
 * asset given those terms. A search adds caption and semantic points to the score, sorts and cuts
 * to the limit. A refinement leaves each incoming match's score and similarity alone and uses the
 * words only to drop, explain and reorder. Semantic hits are optional in both.
 */
#include "search/query/MatchReasons.h"
#include "search/query/VisualQuery.h"

#include "media/documents/IndexedText.h"
#include "search/index/VisualIndex.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

// A caption hit adds a flat 1.2 while a semantic hit adds 3 times its similarity, so the two weigh
// the same at a similarity of 0.4.
constexpr double kCaptionWeight = 1.2;
constexpr double kSemanticWeight = 3;
constexpr qint64 kCaptionExcerpt = 60;

using Hits = QHash<QString, VectorSet::Hit>;

// The model's calibrated probability that the hit fits the phrase.
double sigmoid(float score, const SemanticModel::Manifest& manifest)
{
    // With a scale of 10 and a bias of -5, for example, a score of 0.5 gives exp(0) and so a
    // probability of 0.5.
    return 1.0 / (1.0 + std::exp(-(double(score) * manifest.logitScale + manifest.logitBias)));
}

// A ranking key that orders every value: a similarity or score that is no
// number ranks below all others, so the sort's order stays strict and weak.
double rankOf(double value)
{
    return std::isnan(value) ? -HUGE_VAL : value;
}

// For each text term, the paths whose name, text or labels hold it: one
// full-text query per term, all before the loop over the assets.
QHash<QString, QSet<QString>> pathsByTerm(VisualIndex& index, const QStringList& terms)
{
    QHash<QString, QSet<QString>> paths;
    for (const QString& term : terms)
        paths.insert(term, index.matchingPaths({term}));
    return paths;
}

QSet<QString> nameTermsOf(const QString& path, const QStringList& terms, const QHash<QString, QSet<QString>>& paths)
{
    QSet<QString> found;
    for (const QString& term : terms) {
        if (paths.value(term).contains(path))
            found.insert(term);
    }
    return found;
}

// The caption's first characters as a person counts them, so an accented
// letter or an emoji is never cut in half.
QString captionReason(const QString& caption)
{
    QString excerpt = caption;
    // A caption of exactly 60 characters is quoted whole; only a longer one is cut and gets the
    // ellipsis.
    if (IndexedText::characterCount(caption) > kCaptionExcerpt) {
        QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, caption);
        for (qint64 count = 0; count < kCaptionExcerpt; ++count)
            boundaries.toNextBoundary();
        // After 60 steps the finder stands behind the 60th character. Its position counts UTF-16
        // units, which is the unit first() takes.
        excerpt = caption.first(boundaries.position()) + u"…"_s;
    }
    return u"“"_s + excerpt + u"”"_s;
}

} // namespace

QList<VisualQuery::Match> VisualQuery::search(VisualIndex& index, const std::optional<Hits>& semanticHits,
                                              const SemanticModel::Manifest& manifest,
                                              const std::optional<QString>& excluding, bool byPicture,
                                              qsizetype limit) const
{
    const QHash<QString, QSet<QString>> termPaths = pathsByTerm(index, textTerms);
    // A search by picture asks for no captions, so its matches get neither caption points nor a
    // quoted caption.
    const QHash<QString, QString> captions = byPicture ? QHash<QString, QString>() : index.captionMatches(textTerms);

    QList<Match> kept;
    for (const VisualAsset& asset : index.allAssets()) {
        if (excluding && asset.path == *excluding)
            continue;
        const auto caption = captions.constFind(asset.path);
        const bool hasCaption = caption != captions.cend();
        // Once semantic hits are given, the last argument is true for every asset, even for one
        // that has no hit itself.
        std::optional<Match> found =
            match(asset, nameTermsOf(asset.path, textTerms, termPaths), hasCaption || semanticHits.has_value());
        if (!found)
            continue;
        if (hasCaption) {
            found->score += kCaptionWeight;
            found->reasons.append(captionReason(*caption));
        }
        if (semanticHits) {
            const auto hit = semanticHits->constFind(asset.path);
            if (hit != semanticHits->cend()) {
                // Scores between pictures are used as they come; only phrase scores are
                // calibrated. A phrase similarity of 0.5 on an asset with a caption hit adds 1.2 +
                // 1.5 = 2.7 to the score from match().
                const double similarity = byPicture ? double(hit->score) : sigmoid(hit->score, manifest);
                found->score += kSemanticWeight * similarity;
                found->similarity = similarity;
                if (hit->time)
                    found->time = hit->time;
                found->reasons.prepend((byPicture ? u"similar "_s : u"≈ "_s)
                                       + MatchReasons::roundedPercent(similarity) + timeSuffix(hit->time));
            }
        }
        // A score that is no number fails this comparison too, so it is dropped along with zero.
        if (found->score > 0)
            kept.append(std::move(*found));
    }

    if (semanticHits) {
        // Similarity decides first and the score only breaks ties, so many matching words cannot
        // lift an asset above a more similar one. Full ties keep the index's order.
        std::stable_sort(kept.begin(), kept.end(), [](const Match& a, const Match& b) {
            if (rankOf(a.similarity) != rankOf(b.similarity))
                return rankOf(a.similarity) > rankOf(b.similarity);
            return rankOf(a.score) > rankOf(b.score);
        });
    } else {
        std::stable_sort(kept.begin(), kept.end(),
                         [](const Match& a, const Match& b) { return rankOf(a.score) > rankOf(b.score); });
    }
    // A negative limit gives an empty list, since resize() must not get a negative size.
    if (kept.size() > limit)
        kept.resize(std::max<qsizetype>(limit, 0));
    return kept;
}

QList<VisualQuery::Match> VisualQuery::refine(const QList<Match>& matches, VisualIndex& index,
                                              const std::optional<Hits>& semanticHits,
                                              const SemanticModel::Manifest& manifest, double threshold) const
{
    if (raw.isEmpty() && !hasCriteria())
        return matches;
    const QHash<QString, QSet<QString>> termPaths = pathsByTerm(index, textTerms);

    QList<Match> exact;
    QList<std::pair<Match, double>> others;
    for (const Match& incoming : matches) {
        const QString& path = incoming.asset.path;
        // A refusal here drops the match even when it is exact; being exact only spares it the
        // threshold test below.
        const std::optional<Match> words =
            match(incoming.asset, nameTermsOf(path, textTerms, termPaths), semanticHits.has_value());
        if (!words)
            continue;
        // Stays 0 for a path without a hit; a match that is not exact must then score on words to
        // remain.
        double wordsSimilarity = 0;
        if (semanticHits) {
            const auto hit = semanticHits->constFind(path);
            if (hit != semanticHits->cend())
                wordsSimilarity = sigmoid(hit->score, manifest);
        }
        // Written so that a similarity that is no number counts as below.
        if (semanticHits && !incoming.exact && !(wordsSimilarity >= threshold) && !(words->score > 0))
            continue;
        // The copy keeps the incoming score, similarity and time; only reasons are added, each
        // text from the words once.
        Match refined = incoming;
        for (const QString& reason : words->reasons) {
            if (!refined.reasons.contains(reason))
                refined.reasons.append(reason);
        }
        if (wordsSimilarity >= threshold)
            refined.reasons.append(u"words ≈ "_s + MatchReasons::roundedPercent(wordsSimilarity));
        if (refined.exact)
            exact.append(std::move(refined));
        else
            others.append({std::move(refined), wordsSimilarity});
    }

    // Exact matches stay in front in their incoming order; only the others are sorted, by the sum
    // of both similarities. So 0.7 + 0.4 comes before 0.9 + 0.1.
    std::stable_sort(others.begin(), others.end(), [](const auto& a, const auto& b) {
        return rankOf(a.first.similarity + a.second) > rankOf(b.first.similarity + b.second);
    });
    for (auto& entry : others)
        exact.append(std::move(entry.first));
    return exact;
}

} // namespace tarnwick
