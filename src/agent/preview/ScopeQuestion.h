#pragma once

#include "agent/planner/AgentContext.h"
#include "agent/preview/AgentPreview.h"

#include <QList>
#include <QString>

#include <optional>

// Whether a previewed plan reaches too far to be offered with a Run button,
// judged on the files its steps resolved to rather than on the words that
// named them ("in my home folder", "under my home", "everything in ~" are
// the same here). Reads the disk (identities up the path); any thread.
namespace tarnwick::Agent {

// More targets than this outside the open folder ask first.
inline constexpr qsizetype kMostTargetsOutsideOpenFolder = 300;

// The question to ask instead of offering the plan, in the command's
// language, when a trash step would take the home folder itself or a
// folder holding it, everything in the home folder (a match that filters
// nothing there), or more than kMostTargetsOutsideOpenFolder items that do
// not lie right in the open folder; none for every other plan.
std::optional<QString> scopeQuestion(const QList<Preview>& previews, const QString& command, const Context& context);

} // namespace tarnwick::Agent
