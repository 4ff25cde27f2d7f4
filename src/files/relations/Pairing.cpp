/*
 * Matches sources with exports in two passes. The first claims candidates by name, then settles
 * those that several sources hold; the second needs a comparer and offers unclaimed nearby
 * candidates to sources still without an export. The set of claimed URLs links the passes: it
 * grows as either one assigns a candidate and never shrinks, so the second pass offers only what
 * no source has taken.
 */
#include "files/relations/Pairing.h"

#include "core/files/FolderPaths.h"
#include "files/relations/NameStems.h"
#include "platform/text/Localization.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Relations {
namespace {

// The standardised URL of the folder that holds the item.
QUrl parentFolder(const QUrl& url)
{
    // Without the trailing slash, folders compare equal as URLs and a result passed in again gives
    // the folder above: /work/art/logo.psd gives /work/art, then /work.
    return url.adjusted(QUrl::NormalizePathSegments | QUrl::StripTrailingSlash | QUrl::RemoveFilename)
        .adjusted(QUrl::StripTrailingSlash);
}

// Whether a candidate in `candidate` lies near a source in `source`: the
// same folder, its parent, a folder directly inside it, or a sibling.
bool isNearby(const QUrl& source, const QUrl& candidate)
{
    // Both arguments are folders already, so these lie one level up. For /work/art, the folders
    // /work, /work/art/out and /work/out are near, /work/out/web is not.
    const QUrl sourceParent = parentFolder(source);
    const QUrl candidateParent = parentFolder(candidate);
    return candidate == source || candidate == sourceParent || candidateParent == source
        || candidateParent == sourceParent;
}

double tokenOverlap(const QSet<QString>& first, const QSet<QString>& second)
{
    if (first.isEmpty() || second.isEmpty())
        return 0;
    // intersect and unite change the set they are called on, hence the copies. {banner, final}
    // against {banner, web} shares 1 of 3 tokens, about 0.33.
    return double(QSet<QString>(first).intersect(second).size()) / double(QSet<QString>(first).unite(second).size());
}

// Leaves a candidate several pairs hold only with the pairs whose source
// names are closest to it.
void settleContested(QList<Pair>& result, const QList<QUrl>& claimedOrder)
{
    for (const QUrl& candidate : claimedOrder) {
        QList<qsizetype> holders;
        for (qsizetype index = 0; index < result.size(); ++index) {
            if (result[index].exports.contains(candidate))
                holders.append(index);
        }
        if (holders.size() < 2)
            continue;
        // Marker words count here though stems drop them, so "banner final.jpg" goes to "banner
        // final.psd" rather than "banner.psd".
        const QSet<QString> candidateTokens = nameTokens(lastPathComponent(candidate));
        QList<double> scores;
        for (const qsizetype index : holders)
            scores.append(tokenOverlap(nameTokens(lastPathComponent(result[index].source)), candidateTokens));
        const double best = *std::max_element(scores.begin(), scores.end());
        for (qsizetype at = 0; at < holders.size(); ++at) {
            // The best holder keeps the candidate, so no candidate loses every source, but a
            // source may lose its last export.
            if (scores[at] < best)
                result[holders[at]].exports.removeAll(candidate);
        }
    }
}

} // namespace

QCoro::Task<QList<Pair>> pairs(QList<QUrl> sources, QList<QUrl> exports, PairingOptions options)
{
    QList<Pair> result;
    QSet<QUrl> claimed;
    QList<QUrl> claimedOrder;
    for (const QUrl& source : sources) {
        const QString sourceName = lastPathComponent(source);
        Pair pair{source, {}};
        for (const QUrl& candidate : exports) {
            if (isSimilarName(sourceName, lastPathComponent(candidate)))
                pair.exports.append(candidate);
        }
        for (const QUrl& taken : pair.exports) {
            if (!claimed.contains(taken)) {
                claimed.insert(taken);
                claimedOrder.append(taken);
            }
        }
        result.append(std::move(pair));
    }
    // Must come before the second pass, which also takes up the sources emptied here.
    settleContested(result, claimedOrder);

    if (!options.compare)
        co_return result;
    for (Pair& pair : result) {
        if (!pair.exports.isEmpty())
            continue;
        const QUrl sourceFolder = parentFolder(pair.source);
        QList<QUrl> nearby;
        for (const QUrl& candidate : exports) {
            if (!claimed.contains(candidate) && isNearby(sourceFolder, parentFolder(candidate)))
                nearby.append(candidate);
        }
        for (const QUrl& candidate : nearby) {
            if (options.progress)
                options.progress(localized(u"Comparing %1 with %2"_s).arg(lastPathComponent(pair.source),
                                                                lastPathComponent(candidate)));
            const std::optional<float> score = co_await options.compare(pair.source, candidate);
            if (score && *score >= options.threshold) {
                pair.exports.append(candidate);
                // Claimed at once, so the next source's nearby list leaves it out.
                claimed.insert(candidate);
            }
        }
    }
    co_return result;
}

} // namespace tarnwick::Relations
