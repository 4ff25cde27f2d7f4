#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

// The preview of an activate_font or deactivate_font step: a folder (as the
// plan leaves it) gives the font files found inside it on disk
// (filesInside, with the context's `dataless`), any other item is taken by
// a font extension alone, unread and whether or not it exists yet, and the
// names of the rest are listed as skipped. Targets are the font files, each
// once, in plain path order; they are handed on, known now. The two tools
// differ only in the summary's words. Reads folders and the faces of fonts
// inside them off the main thread; changes nothing in the simulated state.
QCoro::Task<HandedOn> previewFonts(ToolStage& stage);

} // namespace tarnwick::Agent
