#pragma once

#include "platform/files/FileSystem.h"

#include <QList>
#include <QString>
#include <QUrl>

// A preview's targets looked at once each, for previews of thousands of
// items: whether each is there, locked or a folder, and its key, all come
// from one look, and the volume's case rule is asked once per folder.
// Blocking reads of the disk; any thread.
namespace tarnwick::Agent {

// A target as the preview looks at it.
struct LookedAtTarget {
    QUrl url;
    QString path;       // its path text, cleaned as a key cleans it
    bool spelledClean;  // the URL's path needed no cleaning
    EntryLook look;     // of the entry its URL names (entryPath)
    QString key;        // its Simulation::key, made by keyTargets
    QString folderKey;  // that of the folder it is in, made by keyTargets
};

} // namespace tarnwick::Agent

// Its members move as bytes: a list of thousands grows without copying each.
Q_DECLARE_TYPEINFO(tarnwick::Agent::LookedAtTarget, Q_RELOCATABLE_TYPE);

namespace tarnwick::Agent {

// Each URL as a target, in order, looked at; without keys. The targets of
// one folder that come in a row are found by name in it, opened once.
QList<LookedAtTarget> lookedAt(const QList<QUrl>& urls);

// The target's last path component, as itemName spells it of its URL.
QString targetName(const LookedAtTarget& target);
// The last component of its cleaned path, as lastPathComponent gives it of
// its URL ("/" for the root). The two differ only for a path ending in "."
// or "..", or the root.
QString cleanedName(const LookedAtTarget& target);

// The targets' keys and those of their folders, the volume asked once per
// folder they lie in (in a row: a listing gives a folder's items together),
// and an entry's own volume only when its look shows another device.
void keyTargets(QList<LookedAtTarget>& targets);

} // namespace tarnwick::Agent
