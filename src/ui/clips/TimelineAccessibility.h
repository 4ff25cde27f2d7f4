#pragma once

namespace tarnwick {

// Gives every ViralityTimeline an accessibility tree: the strip is a group
// whose children are its dots in the clips' order, each a button named
// "Clip <title>, virality <n>", selected while its clip is chosen, whose
// press is the dot's click. Installed once; main thread.
void installTimelineAccessibility();

} // namespace tarnwick
