#pragma once

#include "agent/planner/AgentStep.h"

#include <QList>
#include <QString>

// Makes a plan's tools agree with what the command's own words ask for, so
// a link is not an upload, a zip not a disk image, frames from a video not
// a conversion. Both change only the list they are given. Pure; any thread.
namespace tarnwick::Agent {

// Share steps become copy-link steps without a destination; without any
// copy-link step the first copy or describe step into the open folder
// becomes one, else one is appended.
void ensureLinkStep(QList<Step>& steps);

// Retypes, appends or removes steps so the plan has exactly the tools the
// recognisers want (`command` is the intent text: lower-cased, quoted
// names blanked). Every recogniser is asked once, before any step changes.
void applyIntents(QList<Step>& steps, const QString& command);

} // namespace tarnwick::Agent
