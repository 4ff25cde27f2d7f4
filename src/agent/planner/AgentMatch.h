#pragma once

#include "agent/planner/AgentAge.h"
#include "agent/planner/AgentKind.h"
#include "files/relations/AgentVersion.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarnwick::Agent {

// The file filter of a step whose source is `match`. The fields the model
// writes are named by their JSON keys; `olderThanDays`, `emptyOnly`, the
// size bounds, `colors` and `tags` come from the command text alone.
struct Match {
    QStringList names;                 // "names": exact names or masks ("*.psd")
    QList<Kind> kinds;                 // "kinds": empty means any item, folders too
    QString description;               // "description": what the pictures show
    Age modified = Age::any;           // "modified"
    std::optional<int> olderThanDays;
    bool subfolders = false;           // "subfolders"
    bool emptyOnly = false;
    QString text;                      // "contains": words inside documents
    QStringList excludeNames;          // "except_names"
    QList<Kind> excludeKinds;          // "except_kinds"
    bool excludeSelection = false;     // "except_selected"
    Version version = Version::any;    // "version"
    std::optional<qint64> sizeMin;     // bytes
    std::optional<qint64> sizeMax;     // bytes
    QStringList colors;
    QStringList tags;                  // colour tags a file must carry one of ("Red")

    // Nothing narrows the files down. Looking into subfolders and the
    // exclusions do not count: a match that only excludes is still empty.
    bool isEmpty() const;
    // Some names, kinds or the selection are left out.
    bool hasExclusions() const;

    friend bool operator==(const Match&, const Match&) = default;
};

} // namespace tarnwick::Agent
