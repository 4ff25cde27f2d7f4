#pragma once

#include "agent/planner/AgentGrouping.h"
#include "agent/planner/AgentMatch.h"
#include "agent/planner/AgentRelation.h"
#include "agent/planner/AgentScope.h"
#include "agent/planner/AgentSource.h"
#include "agent/planner/AgentStepOptions.h"
#include "agent/planner/AgentTool.h"
#include "agent/planner/AgentUpscaleSpec.h"
#include "agent/services/VoiceCommandPlace.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tarnwick::Agent {

// One step of a plan: one tool, the files it works on and the few
// parameters that tool needs. The JSON keys the model writes are given
// beside the fields; `upscale` and `options` come from the command's words.
// Equal when every field is equal, which is how the planner counts the
// steps its own check changed.
struct Step {
    // A step of `tool` with every other field at the value it has when the
    // model's JSON leaves it out: a tool that needs files filters the open
    // folder, any other takes none.
    explicit Step(Tool tool);

    Tool tool;                                   // "tool"
    Source source;                               // "source"
    Match match;                                 // its keys lie flat in the step
    VoiceCommand::Place place = VoiceCommand::Place::current; // "place"
    QString inside;                              // "inside": a folder inside `place`
    QStringList folders;                         // "folders": what createFolders makes
    QString newName;                             // "new_name": "{n}", "{name}", "{content}"
    QString tag;                                 // "tag"
    std::optional<Grouping> by;                  // "by"
    Scope scope = Scope::folder;                 // "scope"
    std::optional<Relation> relation;            // "relation"
    QString against;                             // "against": a check profile or brand
    std::optional<UpscaleSpec> upscale;
    StepOptions options;

    // Where the step's files come from, as tool previews append it to the
    // words that name them: " (selected)" for the selection; for a match,
    // the criteria it sets between parentheses, parted by " · "
    // (" (image, video · a, b, c · this week)"); otherwise, and for a match
    // that sets none of them, the empty text.
    QString sourcePhrase() const;

    friend bool operator==(const Step&, const Step&) = default;
};

} // namespace tarnwick::Agent
