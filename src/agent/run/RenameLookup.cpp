/*
 * Matches input URLs to planned names in three stages: renames become keyed pairs, pairs become a
 * hash, and URLs are looked up in it. Both ends build their keys with pathKey and must keep using
 * the same function to meet.
 */
#include "agent/run/RenameLookup.h"

#include "platform/files/PathKey.h"

namespace tarnwick::Agent {

QList<QPair<QString, QString>> renameLookupPairs(const QList<Rename>& renames)
{
    QList<QPair<QString, QString>> pairs;
    pairs.reserve(renames.size());
    for (const Rename& rename : renames)
        pairs.append({pathKey(rename.from), rename.to});
    return pairs;
}

RenameLookup renameLookup(const QList<QPair<QString, QString>>& pairs)
{
    RenameLookup lookup;
    // QHash::insert replaces an existing value, so this check is what keeps the first name.
    for (const auto& [key, name] : pairs)
        if (!lookup.contains(key))
            lookup.insert(key, name);
    return lookup;
}

QList<Rename> renamesMatching(const QList<QUrl>& urls, const RenameLookup& lookup)
{
    QList<Rename> renames;
    for (const QUrl& url : urls) {
        const auto found = lookup.constFind(pathKey(url));
        if (found != lookup.constEnd())
            renames.append({url, *found});
    }
    return renames;
}

} // namespace tarnwick::Agent
