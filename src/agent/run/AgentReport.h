#pragma once

#include "agent/planner/AgentDescribed.h"
#include "agent/run/AgentEntry.h"
#include "checks/preflight/PreflightReport.h"
#include "files/relations/RelationsPair.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tarnwick::Agent {

// What one run of a plan did, as its steps added to it: the card shows it,
// the command memory keeps `result` for the next command, undo works from
// `journal`. A plain value, touched only on the main thread while the run
// fills it. Equal when every field is equal in order (journals by entry
// equality, an absent explanation unlike an empty one).
struct Report {
    QStringList lines;                // one summary line per step, as a rule
    QStringList failures;             // "<name>: <reason>" per failed item
    Journal journal;                  // every change, in the order made
    QList<QUrl> result;               // the output of the last step that made one
    QList<Described> descriptions;    // describe steps
    QList<Relations::Pair> pairs;     // the last related step's pairs
    QList<Preflight::Report> checks;  // preflight and brand-check steps
    std::optional<QString> explanation;

    friend bool operator==(const Report&, const Report&) = default;
};

} // namespace tarnwick::Agent
