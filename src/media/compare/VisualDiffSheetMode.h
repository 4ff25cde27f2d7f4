#pragma once

// How two compared pictures or videos are shown together: side by side, B
// left of a swipe line over A, B over A at an opacity, or their difference.
namespace tarnwick::VisualDiffSheet {

enum class Mode { sideBySide, swipe, overlay, heat };

} // namespace tarnwick::VisualDiffSheet
