/*
 * Builds the title of a related step's preview and the URL lists that go with it. Duplicate groups
 * are split at their first file, once into pairs and once into a flat list, so both views agree on
 * which copy stays. The filters walk their input once and append what passes, so order and repeats
 * survive. The simulated state is only asked, not changed.
 */
#include "agent/preview/RelationServices.h"

#include "agent/services/AgentFolderItems.h"
#include "agent/services/Counted.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

QString relatedTitle(Relation relation, qsizetype found, qsizetype pairs, qsizetype inputs)
{
    // The counts change their role with the relation. For missingExports, found 2 and pairs 5 give
    // “Sources without an export: 2 of 5”, and inputs goes unused.
    switch (relation) {
    case Relation::all:
        return localized(u"Find files related to %1: %2 found"_s).arg(counted(inputs, u"item"_s)).arg(found);
    case Relation::exports:
        return localized(u"Find exports of %1: %2 found"_s).arg(counted(pairs, u"source"_s)).arg(found);
    case Relation::sources:
        return localized(u"Find sources of %1: %2 found"_s).arg(counted(inputs, u"file"_s)).arg(found);
    case Relation::missingExports:
        return localized(u"Sources without an export: %1 of %2"_s).arg(found).arg(pairs);
    case Relation::missingSources:
        return localized(u"Exports without a source: %1"_s).arg(found);
    case Relation::duplicates:
        return localized(u"Duplicates: %1 in %2 — the originals stay"_s)
            .arg(counted(found, u"extra copy"_s), counted(pairs, u"group"_s));
    }
    // Reached only by a value that no case names; the title is then empty.
    return {};
}

QList<Relations::Pair> duplicatePairs(const QList<QList<QUrl>>& groups)
{
    QList<Relations::Pair> pairs;
    for (const QList<QUrl>& group : groups) {
        // first() needs an element, so an empty group makes no pair and there can be fewer pairs
        // than groups.
        if (!group.isEmpty())
            pairs.append({group.first(), group.mid(1)});
    }
    return pairs;
}

QList<QUrl> extraCopies(const QList<QList<QUrl>>& groups)
{
    QList<QUrl> copies;
    // mid(1) of a group with one file is empty: the groups {a, b, c} and {d} give b, c.
    for (const QList<QUrl>& group : groups)
        copies.append(group.mid(1));
    return copies;
}

std::optional<QList<QUrl>> filesUnder(const Simulation& simulation, const std::optional<QUrl>& folder)
{
    // No folder gives no list at all, which callers can tell from a folder that holds no files.
    if (!folder)
        return std::nullopt;
    return simulation.listFiles(folderItems(*folder, true));
}

QList<QUrl> droppingFolders(const Simulation& simulation, const QList<QUrl>& urls)
{
    QList<QUrl> kept;
    for (const QUrl& url : urls) {
        if (!simulation.isFolder(url))
            kept.append(url);
    }
    return kept;
}

QList<QUrl> existingFiles(const Simulation& simulation, const QList<QUrl>& urls)
{
    QList<QUrl> kept;
    for (const QUrl& url : urls) {
        if (simulation.isFile(url))
            kept.append(url);
    }
    return kept;
}

QList<QUrl> urlsNotIn(const QList<QUrl>& urls, const QList<QUrl>& first, const QList<QUrl>& second)
{
    QList<QUrl> kept;
    for (const QUrl& url : urls) {
        // Both lists are searched from the start for each URL, so the cost grows with their
        // lengths; the overload below looks up a hash instead.
        if (!first.contains(url) && !second.contains(url))
            kept.append(url);
    }
    return kept;
}

QList<QUrl> urlsNotIn(const QList<QUrl>& urls, const QSet<QUrl>& set)
{
    QList<QUrl> kept;
    for (const QUrl& url : urls) {
        if (!set.contains(url))
            kept.append(url);
    }
    return kept;
}

QList<Relations::Pair> pairsWithExports(const QList<Relations::Pair>& pairs)
{
    QList<Relations::Pair> kept;
    for (const Relations::Pair& pair : pairs) {
        if (!pair.exports.isEmpty())
            kept.append(pair);
    }
    return kept;
}

QList<Relations::Pair> pairsWithoutExports(const QList<Relations::Pair>& pairs)
{
    QList<Relations::Pair> kept;
    for (const Relations::Pair& pair : pairs) {
        if (pair.exports.isEmpty())
            kept.append(pair);
    }
    return kept;
}

QList<QUrl> leadURLs(const QList<Relations::Pair>& pairs)
{
    QList<QUrl> urls;
    for (const Relations::Pair& pair : pairs)
        urls.append(pair.source);
    return urls;
}

QList<QUrl> memberURLs(const QList<Relations::Pair>& pairs)
{
    QList<QUrl> urls;
    // A pair without exports adds nothing, so positions here do not match those in leadURLs.
    for (const Relations::Pair& pair : pairs)
        urls.append(pair.exports);
    return urls;
}

} // namespace tarnwick::Agent
