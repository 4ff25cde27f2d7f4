#include "agent/planner/AgentSimulation.h"

#include "agent/preview/PathOrder.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/PathKey.h"

namespace tarnwick::Agent {
namespace {

QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// Whether the entry at `path` is a folder: its own status decides, unless
// it is a link, then what it leads to; none for no entry or a dangling link
// (then what the plan made there decides).
std::optional<bool> diskFolder(const QByteArray& path)
{
    const std::optional<EntryStatus> entry = entryStatus(path);
    if (!entry)
        return std::nullopt;
    if (entry->type != EntryStatus::Type::link)
        return entry->isFolder();
    if (const std::optional<EntryStatus> target = targetStatus(path))
        return target->isFolder();
    return std::nullopt;
}

} // namespace

QByteArray entryPath(const QUrl& url)
{
    // The key drops the folder flag too, and a "/" after a file's name
    // would hide the file.
    QByteArray path = nativePath(url);
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

QUrl withDirectoryFlag(const QUrl& url, bool isDirectory)
{
    const QString path = withoutTrailingSlash(localPath(url));
    if (!isDirectory || path == u"/")
        return fileURL(path);
    return fileURL(path + u'/');
}

bool hasDirectoryFlag(const QUrl& url)
{
    return localPath(url).endsWith(u'/');
}

QString Simulation::key(const QUrl& url)
{
    return pathKey(url);
}

bool Simulation::isGone(const QString& key) const
{
    if (gone.isEmpty())
        return false;
    QString text = key;
    while (!text.isEmpty()) {
        if (gone.contains(text))
            return true;
        const qsizetype slash = text.lastIndexOf(u'/');
        if (slash < 0)
            return false;
        text.truncate(slash);
    }
    return false;
}

bool Simulation::exists(const QUrl& url) const
{
    if (created.isEmpty() && gone.isEmpty())
        return entryStatus(entryPath(url)).has_value();
    return exists(url, key(url));
}

bool Simulation::exists(const QUrl& url, const QString& itemKey) const
{
    if (created.contains(itemKey))
        return true;
    if (isGone(itemKey))
        return false;
    return entryStatus(entryPath(url)).has_value();
}

bool Simulation::isFolder(const QUrl& url) const
{
    // With nothing planned or removed the disk alone answers, without the
    // key (and the volume's case rule behind it).
    if (created.isEmpty() && gone.isEmpty())
        return diskFolder(entryPath(url)).value_or(false);
    return isFolder(url, key(url));
}

bool Simulation::isFolder(const QUrl& url, const QString& itemKey) const
{
    const auto planned = created.constFind(itemKey);
    if (planned == created.cend() && isGone(itemKey))
        return false;
    if (const std::optional<bool> folder = diskFolder(entryPath(url)))
        return *folder;
    return planned != created.cend() && hasDirectoryFlag(*planned);
}

void Simulation::noteCreated(const QUrl& url)
{
    noteCreated(url, key(url));
}

void Simulation::noteCreated(const QUrl& url, const QString& itemKey)
{
    created.insert(itemKey, url);
}

void Simulation::addCreated(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls)
        noteCreated(url);
}

void Simulation::noteGone(const QUrl& url)
{
    noteGone(key(url));
}

void Simulation::noteGone(const QString& itemKey)
{
    gone.insert(itemKey);
    created.remove(itemKey);
}

QList<QUrl> Simulation::createdItems(const QUrl& folder, bool deep) const
{
    const QString folderKey = key(folder);
    const QString prefix = folderKey.endsWith(u'/') ? folderKey : folderKey + u'/';
    QList<QUrl> items;
    for (auto entry = created.cbegin(); entry != created.cend(); ++entry) {
        if (!entry.key().startsWith(prefix) || entry.key().size() == prefix.size())
            continue;
        if (!deep && entry.key().indexOf(u'/', prefix.size()) >= 0)
            continue;
        items.append(entry.value());
    }
    sortByPath(items);
    return items;
}

QList<QUrl> Simulation::listFiles(const QList<QUrl>& listing) const
{
    QList<QUrl> files;
    for (const QUrl& item : listing) {
        if (isFile(item))
            files.append(item);
    }
    return files;
}

QUrl Simulation::freeName(const QUrl& url, bool isDirectory, const QSet<QString>& avoiding,
                          QString* foundKey) const
{
    const QString path = withoutTrailingSlash(localPath(url));
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString parent = path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    QString base = name;
    QString extension;
    const qsizetype dot = name.lastIndexOf(u'.');
    if (!isDirectory && dot > 0 && dot + 1 < name.size()) {
        base = name.left(dot);
        extension = name.mid(dot);
    }
    for (int number = 2;; ++number) {
        const QUrl candidate =
            withDirectoryFlag(fileURL(parent + base + u' ' + QString::number(number) + extension), isDirectory);
        const QString candidateKey = key(candidate);
        if (!avoiding.contains(candidateKey) && !exists(candidate, candidateKey)) {
            if (foundKey)
                *foundKey = candidateKey;
            return candidate;
        }
    }
}

} // namespace tarnwick::Agent
