#pragma once

#include "core/panes/PaneModel.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>

namespace tarnwick {

// Whether something is at the folders the settings name, asked all at once
// on the disk pool (DiskQuestions) with one deadline, kDeadline from the
// moment this is made: a saved folder on a mount that stopped answering
// holds the restore that long at most, and counts as silent.
//
// Contract: one thread; made for one restore. A path not asked at the start
// is asked when looked at, within what is left of the deadline; a silent one
// is never asked again.
class SavedFolders {
public:
    explicit SavedFolders(const QStringList& paths);

    PaneModel::FolderReach look(const QString& path);
    PaneModel::FolderLook looker();

private:
    void ask(const QStringList& paths);

    std::chrono::steady_clock::time_point deadline_;
    QSet<QString> asked_;
    QHash<QString, bool> present_;
};

} // namespace tarnwick
