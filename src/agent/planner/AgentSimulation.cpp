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

// Whether the entry looked at is a folder: its own status decides, unless
// it is a link, then what it leads to; none for no entry or a dangling link
// (then what the plan made there decides).
std::optional<bool> diskFolder(const EntryLook& look)
{
    if (!look.entry || !look.target)
        return std::nullopt;
    return look.target->isFolder();
}

// A created record wins over a removal; otherwise `onDisk` (asked only
// then) decides.
template <typename OnDisk>
bool existsAsPlanned(const Simulation& simulation, const QString& itemKey, OnDisk onDisk)
{
    if (simulation.created.contains(itemKey))
        return true;
    if (simulation.isGone(itemKey))
        return false;
    return onDisk();
}

// An item taken away is no folder; one on disk is what the disk says
// (`onDisk`, asked only then); one not there is what the plan made.
template <typename OnDisk>
bool isFolderAsPlanned(const Simulation& simulation, const QString& itemKey, OnDisk onDisk)
{
    const auto planned = simulation.created.constFind(itemKey);
    if (planned == simulation.created.cend() && simulation.isGone(itemKey))
        return false;
    if (const std::optional<bool> folder = onDisk())
        return *folder;
    return planned != simulation.created.cend() && hasDirectoryFlag(*planned);
}

// The names freeName tries in turn: "name 2.ext", "name 3.ext" …; a folder
// keeps the dots of its name ("Photos.old 2").
class NumberedNames {
public:
    NumberedNames(const QString& name, bool isDirectory) : base_(name)
    {
        const qsizetype dot = name.lastIndexOf(u'.');
        if (!isDirectory && dot > 0 && dot + 1 < name.size()) {
            base_ = name.left(dot);
            extension_ = name.mid(dot);
        }
    }

    QString operator()(int number) const { return base_ + u' ' + QString::number(number) + extension_; }

private:
    QString base_;
    QString extension_;
};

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
    // The key and the folders above it, each asked as a leading stretch of
    // the key's own text: a preview asks this of every item it names, and a
    // copy of each would cost more than the lookups.
    for (qsizetype length = key.size(); length > 0; length = key.lastIndexOf(u'/', length - 1)) {
        if (gone.contains(QString::fromRawData(key.constData(), length)))
            return true;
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
    return existsAsPlanned(*this, itemKey, [&] { return entryStatus(entryPath(url)).has_value(); });
}

bool Simulation::exists(const QString& itemKey, bool onDisk) const
{
    return existsAsPlanned(*this, itemKey, [&] { return onDisk; });
}

bool Simulation::existsAsListed(const QUrl& url) const
{
    if (created.isEmpty() && gone.isEmpty())
        return true;
    return exists(key(url), true);
}

bool Simulation::isFolder(const QUrl& url) const
{
    // With nothing planned or removed the disk alone answers, without the
    // key (and the volume's case rule behind it).
    if (created.isEmpty() && gone.isEmpty())
        return diskFolder(lookAt(entryPath(url))).value_or(false);
    return isFolder(url, key(url));
}

bool Simulation::isFolder(const QUrl& url, const QString& itemKey) const
{
    return isFolderAsPlanned(*this, itemKey, [&] { return diskFolder(lookAt(entryPath(url))); });
}

bool Simulation::isFolder(const QString& itemKey, const EntryLook& look) const
{
    return isFolderAsPlanned(*this, itemKey, [&] { return diskFolder(look); });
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
    const NumberedNames numbered(path.mid(slash + 1), isDirectory);
    for (int number = 2;; ++number) {
        const QUrl candidate = withDirectoryFlag(fileURL(parent + numbered(number)), isDirectory);
        const QString candidateKey = key(candidate);
        if (!avoiding.contains(candidateKey) && !exists(candidate, candidateKey)) {
            if (foundKey)
                *foundKey = candidateKey;
            return candidate;
        }
    }
}

QUrl Simulation::freeName(const FolderPlaces& places, const QString& name, bool isDirectory,
                          const QSet<QString>& avoiding, QString* foundKey) const
{
    const NumberedNames numbered(name, isDirectory);
    for (int number = 2;; ++number) {
        const FolderPlaces::Place candidate = places.place(numbered(number));
        if (!avoiding.contains(candidate.key) && !exists(candidate.key, candidate.taken)) {
            if (foundKey)
                *foundKey = candidate.key;
            return isDirectory ? fileURL(candidate.native + '/', candidate.path + u'/')
                               : fileURL(candidate.native, candidate.path);
        }
    }
}

} // namespace tarnwick::Agent
