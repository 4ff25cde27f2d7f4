/*
 * Walks an incoming folder tree beside a receiving one and writes down what a merge would do,
 * creating and copying nothing itself. collect calls itself for nested real folders and fills the
 * one Plan it is handed, so the order of its calls is the order of the plan. isRealFolder decides
 * whether an entry is entered or handled as a single item; isNewer settles clashes in update mode.
 */
#include "core/fileops/merge/FolderMerge.h"

#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"


#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace tarnwick::FolderMerge {
namespace {

// Two seconds, in the nanoseconds the volumes keep: cut to milliseconds, a
// difference just under two seconds would count as two.
constexpr qint64 kNewerNanoseconds = 2'000'000'000;

// None both when nothing can be read at the path and when the entry has no modification time;
// isNewer treats the two alike.
std::optional<qint64> modificationTime(const QUrl& url)
{
    const std::optional<EntryStatus> status = entryStatus(nativePath(standardizedPath(url)));
    return status ? status->modified : std::nullopt;
}

// Names in the order of their Unicode scalars once canonically composed.
QStringList sortedPlainly(const QStringList& names)
{
    // The original names travel beside their keys, since the composed form need not be the
    // spelling on disk. The stable sort keeps names with equal keys in listing order.
    std::vector<std::pair<QList<uint>, QString>> keyed;
    keyed.reserve(size_t(names.size()));
    for (const QString& name : names)
        keyed.emplace_back(name.normalized(QString::NormalizationForm_C).toUcs4(), name);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList sorted;
    sorted.reserve(names.size());
    for (auto& [key, name] : keyed)
        sorted.append(std::move(name));
    return sorted;
}

void addConflict(const QUrl& from, const QUrl& to, Mode mode, Plan& plan)
{
    if (mode == Mode::askEach || (mode == Mode::update && isNewer(from, to)))
        plan.steps.append({from, to, true});
    else
        ++plan.kept;
}

} // namespace

void collect(const QUrl& from, const QUrl& into, Mode mode, Plan& plan)
{
    const QString source = standardizedPath(from);
    const QString receiving = standardizedPath(into);
    const DirectoryContents listing = directoryContents(source);
    if (listing.error != 0)
        return;
    for (const QString& name : sortedPlainly(listing.names)) {
        if (name == u".DS_Store")
            continue;
        const QUrl s = fileURL(childPath(source, name));
        const QUrl r = fileURL(childPath(receiving, name));
        // Below a receiving folder that is only planned nothing exists yet, so files there become
        // plain copies.
        const bool taken = entryExists(r);
        if (isRealFolder(s)) {
            if (!taken) {
                // Added before its contents are walked, which puts parents first and also keeps
                // empty source folders in the plan.
                plan.folders.append(r);
                collect(s, r, mode, plan);
                continue;
            }
            if (isRealFolder(r)) {
                collect(s, r, mode, plan);
                continue;
            }
        } else if (!taken) {
            plan.steps.append({s, r, false});
            continue;
        }
        // Reached when a real folder meets something else, or when the place of a file, link or
        // package is taken. Such a folder is not walked: it is replaced or kept whole.
        addConflict(s, r, mode, plan);
    }
}

bool isRealFolder(const QUrl& url)
{
    const QString path = standardizedPath(url);
    const std::optional<EntryStatus> status = entryStatus(nativePath(path));
    if (!status || !status->isFolder())
        return false;
    // A folder whose package flag cannot be read counts as not real, so collect plans it as one
    // item.
    const std::optional<FileResources::Target> target = FileResources::readTarget(path);
    return target && !target->isPackage;
}

bool isNewer(const QUrl& incoming, const QUrl& existing)
{
    const std::optional<qint64> incomingTime = modificationTime(incoming);
    if (!incomingTime)
        return false;
    const std::optional<qint64> existingTime = modificationTime(existing);
    // Dates of 5.0 s and 3.0 s differ by exactly the limit and count as newer; 4.9 s and 3.0 s do
    // not.
    return !existingTime || *incomingTime - *existingTime >= kNewerNanoseconds;
}

} // namespace tarnwick::FolderMerge
