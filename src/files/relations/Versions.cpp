/*
 * Groups files into families by stem and kind, then orders each family with the latest version
 * first. The rank read from the name decides, and the modification date only breaks ties. The
 * filter relies on that order: it takes the front, the back or everything behind the front of each
 * family.
 */
#include "files/relations/Versions.h"

#include "core/files/FileKind.h"
#include "core/files/FolderPaths.h"
#include "files/relations/NameStems.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/IcuRegex.h"

#include <QHash>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::Relations {
namespace {

struct Ranked {
    QUrl url;
    qint64 rank = 0;
    // The lowest value stands for an unreadable date, so such a file sorts behind dated ones of
    // equal rank.
    qint64 modified = std::numeric_limits<qint64>::min();
};

QString familyKey(const QString& fileName)
{
    // Tokens hold only letters and numbers, so neither the space nor the bar can blur where one
    // part ends. Names made of marker words alone, such as "final.psd" and "copy.psd", have an
    // empty stem and share a family.
    return stemTokens(fileName).join(u' ') + u'|' + FileKind::fromExtension(pathExtension(fileName)).rawValue();
}

} // namespace

qint64 versionRank(const QString& fileName)
{
    // The lookahead wants a separator or the end after the digits, so "v1234" is no mark. With
    // several marks the first counts: "logo v2 v3" gives 2.
    static const IcuRegex versionMark(uR"((?:^|[ _\-.])v(?:er)?\s?(\d{1,3})(?=$|[ _\-.]))"_s);
    // A digit may follow directly, so "final2" is final too, though its 2 adds nothing to the
    // rank.
    static const IcuRegex finalMark(uR"((?:^|[ _\-.])(final|finale|fin)(?=$|[ _\-.\d]))"_s);
    const QString extension = pathExtension(fileName);
    const QString name = (extension.isEmpty() ? fileName : fileName.chopped(extension.size() + 1)).toLower();
    qint64 rank = 0;
    if (const std::optional<IcuRegex::Match> mark = versionMark.firstMatch(name))
        rank = mark->groups.value(1).toLongLong();
    // A mark reaches 999 at most, so any final name outranks every name that is not: "v999" gives
    // 999, "final" 1000, "v3 final" 1003.
    if (finalMark.matches(name))
        rank += 1000;
    return rank;
}

QList<QList<QUrl>> versionGroups(const QList<QUrl>& urls)
{
    QList<QList<Ranked>> families;
    QHash<QString, qsizetype> familyOf;
    for (const QUrl& url : urls) {
        const QString name = lastPathComponent(url);
        const QString key = familyKey(name);
        auto found = familyOf.constFind(key);
        if (found == familyOf.cend()) {
            // Stores an index, since a reference into the list could dangle once it grows.
            found = familyOf.insert(key, families.size());
            families.emplaceBack();
        }
        Ranked ranked{url, versionRank(name)};
        if (const std::optional<EntryStatus> status = entryStatus(nativePath(url)); status && status->modified)
            ranked.modified = *status->modified;
        families[*found].append(ranked);
    }
    QList<QList<QUrl>> groups;
    groups.reserve(families.size());
    for (QList<Ranked>& family : families) {
        std::stable_sort(family.begin(), family.end(), [](const Ranked& a, const Ranked& b) {
            return a.rank != b.rank ? a.rank > b.rank : a.modified > b.modified;
        });
        QList<QUrl> group;
        group.reserve(family.size());
        for (const Ranked& ranked : family)
            group.append(ranked.url);
        groups.append(group);
    }
    return groups;
}

QList<QUrl> filter(const QList<QUrl>& urls, Agent::Version version)
{
    if (version == Agent::Version::any)
        return urls;
    QList<QUrl> kept;
    for (const QList<QUrl>& group : versionGroups(urls)) {
        switch (version) {
        // A family is created together with its first URL, so no group is empty and first and last
        // are always defined.
        case Agent::Version::latest: kept.append(group.first()); break;
        case Agent::Version::notLatest: kept.append(group.mid(1)); break;
        case Agent::Version::oldest: kept.append(group.last()); break;
        case Agent::Version::any: break;
        }
    }
    return kept;
}

} // namespace tarnwick::Relations
