#pragma once

#include "agent/planner/AgentSimulation.h"
#include "agent/preview/AgentPreview.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The new names a rename step's template gives its items, one rule for the
// preview (on the simulated state, with the vision model's names) and the
// run (on an empty state, without them).
namespace tarnwick::Agent {

struct PlannedRenames {
    QList<Rename> renames;            // in item order; none for a name that stays
    std::optional<QString> problem;   // the renames are then those before it
    std::optional<QUrl> stoppedAt;    // the item the problem is about

    friend bool operator==(const PlannedRenames&, const PlannedRenames&) = default;
};

// Item key (Simulation::key) → the text "{content}" stands for.
using Descriptions = QHash<QString, QString>;

// The template "{N}" → "{n}", cleaned as a folder name
// (VoiceCommand::safeFolderName), then "{NAME}"/"{Name}" → "{name}" and
// "{CONTENT}"/"{Content}" → "{content}"; no other spelling is a
// placeholder. With two or more items and none of the three, " {n}" is
// added. Per item: "{n}" its position with leading zeros (at least two
// digits; with one item " {n}" and "{n}" go), "{name}" its stem (a plain
// folder's whole name, a file's or package's name less its extension),
// "{content}" its description ("/" → "-") or else its stem; blanks and tabs
// trimmed; the item's extension, as written, appended unless the name
// already ends in it (any letter case); plain folders get none. A name equal
// to the current one plans nothing. A name that exists in the simulated
// state as another item, or that this call gave in the same folder (letter
// case and canonical equivalence aside), is numbered " 2", " 3" … for a
// template with "{content}", and otherwise ends the call with the problem
// "“b.jpg” is already taken in “Photos”.". A template or a name that comes
// out empty is the problem "The new name is empty.". Reads the disk through
// the simulated state (off the main thread); changes nothing.
PlannedRenames plannedRenames(const QList<QUrl>& items, const QString& nameTemplate, const Simulation& simulation,
                              const Descriptions& descriptions);

// The items, in order, that have a description, and those that have none.
QList<QUrl> withDescription(const QList<QUrl>& items, const Descriptions& descriptions);
QList<QUrl> withoutDescription(const QList<QUrl>& items, const Descriptions& descriptions);

} // namespace tarnwick::Agent
