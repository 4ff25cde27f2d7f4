#pragma once

#include "agent/planner/AgentSimulation.h"
#include "agent/preview/AgentPreview.h"
#include "agent/preview/LookedAtTargets.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tarnwick::Agent {

// The files of one organize step filed under their group names as the
// names come, one file at a time, and then the folders of the destination
// those groups become.
//
// Contract: group names compare lower-cased, so "JPG" and "jpg" are one
// group, spelled as its first file named it; groups stand in the order
// their first files came. Every name passes through safeFolderName first,
// since names come from the user's words and from models: "../x" names a
// folder inside the destination, and a name that gives no folder name
// leaves its file unnamed. Files come looked at and keyed (keyTargets).
// Filing is pure; `place` reads the simulated state (the disk) and records
// in it, so it runs off the main thread.
class GroupFiling {
public:
    // Files `file` under its group's name, or among the unnamed without one.
    void add(const LookedAtTarget& file, const std::optional<QString>& name);

    // The last path components of the unnamed files, in the order filed.
    const QStringList& unnamed() const { return unnamed_; }

    struct Placed {
        QList<Group> groups;    // the groups that move files, in group order
        QStringList notMade;    // folder names a file holds: their groups stay
        QList<QUrl> locations;  // where each moving file goes, in group order
        int numbered = 0;       // files that go under a free numbered name
    };

    // The groups as folders of `destination`. `listing` holds the names of
    // the destination's entries on disk in a stable order; a group takes
    // the first that equals its name ignoring letter case (an existing
    // "jpg" takes the group "JPG"), else its own name. A group whose folder
    // the simulated state holds as a file is not made. A file already in its
    // group's folder (parent paths equal lower-cased) stays and is not
    // counted; a group left without files is dropped. A taken location is
    // numbered (Simulation::freeName), never replaced. Records in
    // `simulation` each folder it makes and each move (the file gone, its
    // location created), and in `origins` (keys Simulation::key) where each
    // location's file lies on disk before the plan runs. Each group's
    // folder is listed once (FolderPlaces) to tell which names are taken.
    Placed place(const QUrl& destination, const QStringList& listing, Simulation& simulation,
                 QHash<QString, QUrl>& origins) const;

private:
    QStringList order_;                            // group names, as first spelled
    QHash<QString, QList<LookedAtTarget>> files_;  // lower-cased name → its files
    // Each name given so far → its group's lower-cased name, none when it
    // gives no folder name: thousands of files share a few names.
    QHash<QString, std::optional<QString>> given_;
    QStringList unnamed_;
};

} // namespace tarnwick::Agent
