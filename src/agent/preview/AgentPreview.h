#pragma once

#include "agent/planner/AgentStep.h"
#include "agent/services/CloudOnly.h"
#include "agent/services/LinkLines.h"
#include "files/relations/RelationsPair.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// What the plan preview shows for one step before the plan runs, and the
// planned renames, groups, tags and unpacks the run receives unchanged.
// Texts compare by canonical equivalence, so a name typed with a combining
// accent equals the same name with the precomposed letter; the plan card
// redraws only when one of these values really changed.
namespace tarnwick::Agent {

struct Rename {
    QUrl from;
    QString to; // a name, not a path

    friend bool operator==(const Rename&, const Rename&);
};

// A folder an organize step sorts files into, with its files in the order met.
struct Group {
    QUrl folder;
    QList<QUrl> files;
    bool exists = false; // on disk or in the simulated state: not created

    friend bool operator==(const Group&, const Group&) = default;
};

struct AutoTags {
    QUrl url;
    QStringList tags; // in the order the model gave them

    friend bool operator==(const AutoTags&, const AutoTags&);
};

struct Unpack {
    QUrl archive;
    QUrl folder;

    friend bool operator==(const Unpack&, const Unpack&) = default;
};

struct Preview {
    // A step's preview as the loop opens it: the step, every list empty,
    // every flag false, every optional absent.
    explicit Preview(Step step);

    Step step;
    QList<QUrl> targets;
    std::optional<QUrl> destination;
    bool createsDestination = false;
    // The destination was a symbolic link when previewed (a pane may show a
    // folder through one): the run follows no link it was not shown.
    bool destinationLink = false;
    QList<Rename> renames;
    QList<QUrl> newFolders;
    QList<Group> groups;
    QList<AutoTags> autoTags;
    QList<Unpack> unpacks;
    QList<Relations::Pair> pairs;
    // The step acts on what the step before hands on, known only after it
    // ran; an empty target list then does not make the step a no-op.
    bool afterCheck = false;
    QList<QUrl> outputs; // exactly what a following "previous" step receives
    std::optional<QString> confirm;
    std::optional<CloudOnly> cloudOnly;
    QList<LinkLine> links;
    QStringList skipped;
    QList<QUrl> locked;
    int numbered = 0; // items arriving under a free numbered name
    std::optional<QString> problem;
    std::optional<QString> warning;
    QString summary;

    // The previewed step would change or show nothing: what its tool works
    // from is empty (the new folders, renames, groups or tags it plans; the
    // folder it opens; else its targets, unless they are known only after
    // the step before has run). Downloads and tool windows always act.
    bool doesNothing() const;

    friend bool operator==(const Preview&, const Preview&);
};

} // namespace tarnwick::Agent
