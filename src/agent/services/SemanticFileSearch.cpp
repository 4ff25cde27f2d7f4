/*
 * Turns a description into file URLs in two passes over the visual index. The first pass scores
 * the phrase as a visual query, helped by an encoder's nearest vectors when one loads; the second
 * looks the phrase's longer words up in file names. A set of paths already taken joins the passes,
 * so a file found both ways keeps its place among the scored matches. Paths become URLs only at
 * the end.
 */
#include "agent/services/SemanticFileSearch.h"

#include "platform/files/NativePath.h"
#include "platform/text/SplitWords.h"
#include "search/index/VisualIndex.h"
#include "search/picture/ImageQuerySearch.h"
#include "search/query/VisualQuery.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticEncoder.h"
#include "search/semantic/SemanticMatch.h"

#include <QSet>

#include <algorithm>

namespace tarnwick::Agent {
namespace {

// The query's score a match must reach to be a result of its own.
constexpr double kLeastScore = 0.5;
// Words of one or two letters ("a", "to") name too many files.
constexpr qsizetype kShortestNameWord = 3;

QList<QUrl> urlsOf(const QStringList& paths)
{
    QList<QUrl> urls;
    urls.reserve(paths.size());
    for (const QString& path : paths)
        urls.append(fileURL(path));
    return urls;
}

} // namespace

EncoderSource availableEncoderSource()
{
    return [] { return SemanticMatch::availableEncoder(); };
}

QList<QUrl> searchFiles(const QString& description, VisualIndex& index, qsizetype limit,
                        const EncoderSource& encoder, const QDateTime& now)
{
    const QString phrase = description.trimmed();
    if (phrase.isEmpty())
        return urlsOf(index.allAssetPaths());
    const VisualQuery query(phrase, now);

    // Hits and manifest change together, so the query never reads one model's hits with another
    // model's manifest; without an encoder the hits stay unset.
    std::optional<QHash<QString, VectorSet::Hit>> hits;
    SemanticModel::Manifest manifest = SemanticModel::base();
    if (const std::shared_ptr<SemanticEncoder> loaded = encoder ? encoder() : nullptr) {
        hits = ImageQuerySearch::phraseHitsBy(*loaded, phrase, index);
        manifest = loaded->manifest();
    }

    QStringList paths;
    QSet<QString> found;
    for (const VisualQuery::Match& match : query.search(index, hits, manifest, std::nullopt, false, limit)) {
        if (match.score >= kLeastScore && !found.contains(match.asset.path)) {
            paths.append(match.asset.path);
            found.insert(match.asset.path);
        }
    }

    QStringList words = splitWords(phrase.toLower());
    words.removeIf([](const QString& word) { return word.size() < kShortestNameWord; });
    QStringList extras;
    for (const QString& path : index.filesNamed(words)) {
        if (!found.contains(path))
            extras.append(path);
    }
    std::sort(extras.begin(), extras.end());
    paths.append(extras);

    // Name matches are cut first, since they stand last: with limit 5, three scored matches and
    // four by name keep all three and the first two names. A negative limit gives an empty list.
    if (paths.size() > limit)
        paths.resize(std::max<qsizetype>(limit, 0));
    return urlsOf(paths);
}

} // namespace tarnwick::Agent
