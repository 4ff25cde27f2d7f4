#pragma once

#include "capture/studio/StudioComposition.h"
#include "capture/studio/StudioCompositor.h"
#include "capture/studio/StudioProject.h"
#include "capture/studio/StudioStyle.h"

namespace tarnwick::StudioRender {

// What the preview and an export play: the edit laid on the tracks and the
// compositor's instruction with a new scene for the style.
struct Composed {
    StudioComposition composition;
    StudioInstruction instruction;
};

// A scene from the style, the project's track, captions and source; the
// edit map of the style's trims, cuts and speeds; the tracks. Never fails;
// an edit that keeps nothing has a composition of length 0. Builds the
// scene's pictures: not on the main thread.
Composed compose(const Project& project, const StudioStyle& style);

} // namespace tarnwick::StudioRender
