#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

// The preview of a tag or untag step: writes the tag name the run applies
// (finderTagName of the step's word) into the preview's copy of the step
// and the summary line that shows it, "Tag 3 items (selected) “Red”" or
// "Remove tag “Red” from 3 items (selected)". When the step takes files
// known only after the step before has run, the line names them instead of
// counting them and the step hands those on, still marked; otherwise it
// hands on its targets. Reads no file and no tag; never sets a problem.
QCoro::Task<HandedOn> previewTag(ToolStage& stage);

} // namespace tarnwick::Agent
