#pragma once

#include "agent/preview/AgentPreview.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// Finding the name the preview planned for each input of a rename step.
// Items are keyed by pathKey ("." and ".." resolved; letter case ignored
// only where the volume folds it), so an input spelled otherwise than the
// planned item still finds its name. Each key asks the volume: any thread,
// off the main one.
namespace tarnwick::Agent {

// Path key → new name.
using RenameLookup = QHash<QString, QString>;

// One pair per planned rename, in the preview's order.
QList<QPair<QString, QString>> renameLookupPairs(const QList<Rename>& renames);
// The first pair of a key wins.
RenameLookup renameLookup(const QList<QPair<QString, QString>>& pairs);
// For each URL in order that has a planned name, the rename to it; a URL
// without one gives nothing.
QList<Rename> renamesMatching(const QList<QUrl>& urls, const RenameLookup& lookup);

} // namespace tarnwick::Agent
