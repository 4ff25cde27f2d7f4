#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

// The previews of the check steps, preflight and brand check: the profile
// or brand guide the step uses, written into the preview's copy of the
// step as its list spells it; the question when the name is unclear; the
// files checked. Neither checks anything nor waits on a service; a check
// hands on its failing files, known only once it has run.
namespace tarnwick::Agent {

// Keeps the files a preflight reads (pictures, videos, sounds; the others
// listed as skipped). A name that is no profile but exactly one brand
// guide's turns the step into a brand check of every file; a name that is
// neither stops the step with the profiles there are, handing on what it
// received. The file-kind test reads a transport stream's first bytes, off
// the main thread.
QCoro::Task<HandedOn> previewPreflight(ToolStage& stage);
// Takes every file; the guide named, or the only guide there is, else the
// question which (the step still checks, with the name as given).
QCoro::Task<HandedOn> previewBrandCheck(ToolStage& stage);

} // namespace tarnwick::Agent
