/*
 * Asks about the saved folders in one batch at construction and answers later looks from the
 * stored results, so many looks share a single wait.
 */
#include "state/SavedFolders.h"

#include "platform/files/DiskQuestions.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

namespace tarnwick {

SavedFolders::SavedFolders(const QStringList& paths)
    : deadline_(std::chrono::steady_clock::now() + DiskQuestions::kDeadline)
{
    ask(paths);
}

void SavedFolders::ask(const QStringList& paths)
{
    // Noted before the answers arrive: a path that stays silent has no entry in `present_` but is
    // still known as asked.
    asked_.unite(QSet<QString>(paths.cbegin(), paths.cend()));
    present_.insert(DiskQuestions::askAndWait<QString, bool>(
        paths, [](const QString& path) { return targetStatus(nativePath(path)).has_value(); }, deadline_));
}

PaneModel::FolderReach SavedFolders::look(const QString& path)
{
    if (!asked_.contains(path))
        ask({path});
    const auto answer = present_.constFind(path);
    if (answer == present_.cend())
        return PaneModel::FolderReach::silent;
    return *answer ? PaneModel::FolderReach::present : PaneModel::FolderReach::gone;
}

// The returned function holds `this`, so it must not outlive the object.
PaneModel::FolderLook SavedFolders::looker()
{
    return [this](const QString& path) { return look(path); };
}

} // namespace tarnwick
