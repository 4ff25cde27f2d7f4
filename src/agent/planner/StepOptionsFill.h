#pragma once

#include "agent/planner/AgentStep.h"

#include <QList>
#include <QString>

namespace tarnwick::Agent {

// Writes each step's options from the command's own words, replacing what
// the model wrote for them: compression targets, archive and checksum
// formats, share services, the folder a link names, storyboard frames, a
// comment's text and mode, a custom field's name and value. `command` is
// the lower-cased command every decision is searched in; `typed` the
// command as typed, whose texts are copied with their letter case. A field
// step with no value only creates the field, so it takes no files. Changes
// only `steps`; any thread.
void fillOptions(QList<Step>& steps, const QString& command, const QString& typed);

} // namespace tarnwick::Agent
