#pragma once

#include "agent/planner/AgentStepOptions.h"

#include <QUrl>

namespace tarnwick::Agent {

// The field lists a set-field step looks through: the open folder's and
// those of up to 11 folders above it.
inline constexpr int kFieldListLevels = 12;

// Which field list a set-field step at `here` uses and whether it already
// holds the step's field.
struct FieldListLookup {
    bool known = false; // the list holds a field named `options.field`, letter case aside
    QUrl folder;        // the folder holding the list; `here` when none applies

    friend bool operator==(const FieldListLookup&, const FieldListLookup&) = default;
};

// The nearest field list with fields (FieldSchema::nearest over 12
// folders; a damaged or unreadable one is passed over, an empty one ends
// the search with none). Reads the lists on disk; any thread.
FieldListLookup lookUpFieldList(const QUrl& here, const StepOptions& options);

} // namespace tarnwick::Agent
