#pragma once

namespace tarnwick {
class FontLibrary;
}

namespace tarnwick::Agent {

class StepBranches;

// The font library a run's font steps change (RunEngines): the program's
// own unless a caller sets another.
struct FontEngine {
    FontLibrary* library = nullptr;
    static FontEngine standard();
};

// The run's branches of activate_font and deactivate_font: quick work on
// the main thread. Each reads the library's state of its files just before
// and just after its one call to the library, journals exactly the files
// whose state changed (FontRunHelpers.h), writes one line and hands its
// files on; neither writes a failure.
//
// - activate_font: "Activated <n font families> (<m files>)", the families
//   of all its font files, active before or not, and the files it turned
//   active; "The fonts were already active (<k files>)" when it turned
//   none, counting all its files.
// - deactivate_font: "Deactivated <n font files>", also for none; a file
//   counts as active only when the library itself activated it.
void addFontBranches(StepBranches& table);

} // namespace tarnwick::Agent
