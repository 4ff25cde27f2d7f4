#include "agent/services/AgentFolderItems.h"

#include "core/files/FileItem.h"
#include "core/files/FileKind.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/HiddenList.h"
#include "platform/files/NativePath.h"
#include "platform/text/LocalizedStandardCompare.h"

#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

struct Entry {
    QUrl url;
    QString name;
    EntryStatus status;
};

// The non-hidden entries of one folder, in the file system's order. Only
// the entry's own status is read (no content type, unlike a file list's
// items): the agent asks names, folders and dates of many thousands.
template <typename Visit>
void visitEntries(const QString& folder, Visit&& visit)
{
    const DirectoryNames names = directoryNames(folder);
    if (names.error != 0)
        return;
    const QSet<QString> hidden = HiddenList::names(folder);
    QByteArray base = nativePath(folder);
    if (!base.endsWith('/'))
        base.append('/');
    for (qsizetype index = 0; index < names.size(); ++index) {
        const QString name = pathText(names.name(index));
        if (name.startsWith(u'.') || hidden.contains(name))
            continue;
        const QByteArray path = base + names.name(index).toByteArray();
        const std::optional<EntryStatus> status = entryStatus(path);
        if (!status)
            continue;
        if (!visit(Entry{fileURL(path), name, *status}))
            return;
    }
}

QDateTime modificationDate(const EntryStatus& status)
{
    if (!status.modified)
        return distantPast();
    return QDateTime::fromMSecsSinceEpoch(*status.modified / 1'000'000, QTimeZone::utc());
}

// Sorts by the localized standard order of the names, keys worked out once.
void sortByName(QList<Entry>& entries)
{
    std::vector<std::pair<std::optional<QByteArray>, qsizetype>> keys;
    keys.reserve(size_t(entries.size()));
    for (qsizetype index = 0; index < entries.size(); ++index)
        keys.emplace_back(localizedStandardSortKey(entries[index].name), index);
    std::stable_sort(keys.begin(), keys.end(), [&](const auto& first, const auto& second) {
        if (first.first && second.first)
            return compareSortKeys(*first.first, *second.first) < 0;
        return localizedStandardCompare(entries[first.second].name, entries[second.second].name) < 0;
    });
    QList<Entry> sorted;
    sorted.reserve(entries.size());
    for (const auto& key : keys)
        sorted.append(std::move(entries[key.second]));
    entries = std::move(sorted);
}

QList<Entry> sortedEntries(const QUrl& folder)
{
    QList<Entry> entries;
    visitEntries(itemPath(folder), [&](Entry entry) {
        entries.append(std::move(entry));
        return true;
    });
    sortByName(entries);
    return entries;
}

} // namespace

QString itemPath(const QUrl& url)
{
    QString path = localPath(url);
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString itemName(const QUrl& url)
{
    const QString path = itemPath(url);
    return path.mid(path.lastIndexOf(u'/') + 1);
}

bool isPackageDocument(const QUrl& url)
{
    static const QSet<QString> extensions{
        u"app"_s, u"bundle"_s, u"fcpbundle"_s, u"photoslibrary"_s, u"rtfd"_s,
        u"pages"_s, u"key"_s, u"numbers"_s, u"logicx"_s,
    };
    const QString extension = pathExtension(itemName(url)).toLower();
    return !extension.isEmpty() && extensions.contains(extension);
}

QList<QUrl> folderItems(const QUrl& folder, bool recursive)
{
    QList<QUrl> items;
    if (!recursive) {
        for (const Entry& entry : sortedEntries(folder))
            items.append(entry.url);
        return items;
    }
    // Depth first, a folder before what it holds, as the platform's
    // enumerator walks; links to folders are entries, never entered.
    const auto walk = [&](const auto& self, const QString& path) -> bool {
        bool goOn = true;
        visitEntries(path, [&](const Entry& entry) {
            items.append(entry.url);
            if (items.size() >= kMostFolderItems) {
                goOn = false;
                return false;
            }
            // The entry was read without following links: a link is no folder here.
            if (entry.status.isFolder() && !isPackageName(entry.name))
                goOn = self(self, localPath(entry.url));
            return goOn;
        });
        return goOn;
    };
    walk(walk, itemPath(folder));
    return items;
}

QList<DatedVideo> videosNewestFirst(const QUrl& folder, const Simulation& simulation)
{
    QList<DatedVideo> videos;
    for (const Entry& entry : sortedEntries(folder)) {
        if (!simulation.exists(entry.url) || simulation.isFolder(entry.url) || isPackageDocument(entry.url))
            continue;
        if (FileKind::fromExtension(pathExtension(entry.name).toLower()) != FileKind::video)
            continue;
        videos.append({entry.url, modificationDate(entry.status)});
    }
    std::stable_sort(videos.begin(), videos.end(),
                     [](const DatedVideo& first, const DatedVideo& second) { return first.date > second.date; });
    return videos;
}

} // namespace tarnwick::Agent
