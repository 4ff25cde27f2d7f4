#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

// The preview of a set-field step. Without a field name it asks for one,
// without an open folder it says to open one (both as the problem, handing
// on what the step received). Otherwise the field list that applies to the
// open folder (lookUpFieldList, read off the main thread) names the
// destination and tells whether the field is new: "Set “F” = “V” on n
// items", with " — creates the field" for a new one. A step without a value
// only creates the field: it has no targets and no warning, words "Create
// the field “F” — a new column in “folder”", and refuses a field the list
// already holds. Each step reads the lists as they are on disk.
QCoro::Task<HandedOn> previewSetField(ToolStage& stage);

} // namespace tarnwick::Agent
