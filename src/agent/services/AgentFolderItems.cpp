#include "agent/services/AgentFolderItems.h"

#include "core/files/FileItem.h"
#include "core/files/FileKind.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/text/LocalizedStandardCompare.h"

#include <QSet>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

struct Entry {
    QUrl url;
    QString name;
    FileResources::Values values;
};

// The non-hidden entries of one folder, in the file system's order.
template <typename Visit>
void visitEntries(FileResources& resources, const QString& folder, Visit&& visit)
{
    const DirectoryNames names = directoryNames(folder);
    if (names.error != 0)
        return;
    QByteArray base = nativePath(folder);
    if (!base.endsWith('/'))
        base.append('/');
    const QString folderText = folder.endsWith(u'/') && folder.size() > 1 ? folder.chopped(1) : folder;
    for (qsizetype index = 0; index < names.size(); ++index) {
        const QByteArray path = base + names.name(index).toByteArray();
        const QString name = pathText(names.name(index));
        const std::optional<FileResources::Values> values = resources.readEntry(path, folderText, name);
        if (!values || values->isHidden.value_or(false))
            continue;
        if (!visit(Entry{fileURL(path), name, *values}))
            return;
    }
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
    FileResources resources;
    QList<Entry> entries;
    visitEntries(resources, itemPath(folder), [&](Entry entry) {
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
    FileResources resources;
    // Depth first, a folder before what it holds, as the platform's
    // enumerator walks; links to folders are entries, never entered.
    const auto walk = [&](const auto& self, const QString& path) -> bool {
        bool goOn = true;
        visitEntries(resources, path, [&](const Entry& entry) {
            items.append(entry.url);
            if (items.size() >= kMostFolderItems) {
                goOn = false;
                return false;
            }
            // The entry was read without following links: a link is no folder here.
            if (entry.values.isDirectory.value_or(false) && !entry.values.isPackage.value_or(false))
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
        videos.append({entry.url, entry.values.contentModificationDate.value_or(distantPast())});
    }
    std::stable_sort(videos.begin(), videos.end(),
                     [](const DatedVideo& first, const DatedVideo& second) { return first.date > second.date; });
    return videos;
}

} // namespace tarnwick::Agent
