#pragma once

namespace tarnwick {

class AppState;

// What is about to open over the application, so that the floating windows
// in its way close first.
enum class FloatingWindowKind { sheet, settings, sequencePlayer, quickLook, momentPlayer };

// Closes the floating windows that conflict with one of `kind` about to
// open; a window that does not exist or is hidden is left alone:
// - the Quick Look panel is ordered out (hidden, kept) before a sheet, the
//   settings window, the sequence player or the moment player opens;
// - for the settings window and the sequence player, with `app`, an open
//   sheet is set to none.
// The other floating windows (3D preview, video peek, moment player,
// settings, sequence player) join this table as they are built.
// Main thread.
void closeFloatingWindows(FloatingWindowKind kind, AppState* app);

} // namespace tarnwick
