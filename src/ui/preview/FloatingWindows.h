#pragma once

class QWidget;

namespace tarnwick {

class AppState;

// What is about to open over the application, so that the floating windows
// in its way close first.
enum class FloatingWindowKind { sheet, settings, sequencePlayer, quickLook, momentPlayer, videoPeek };

// Closes the floating windows that conflict with one of `kind` about to
// open; a window that does not exist or is hidden is left alone:
// - the Quick Look panel is ordered out (hidden, kept) before a sheet, the
//   settings window, the sequence player or the moment player opens;
// - the 3-D preview window and the video peek are closed before any of
//   them but Quick Look (which opens them);
// - for the settings window and the sequence player, with `app`, an open
//   sheet is set to none.
// Main thread.
void closeFloatingWindows(FloatingWindowKind kind, AppState* app);

// Shrinks a window about to appear to at most 0.9 of the free area of the
// screen the user works on (the active window's, else the primary one),
// keeping its place; nothing without a screen. Callers centre it after.
void fitToScreen(QWidget& window);

// Brings a floating window to the front: one not yet visible is first
// fitted to the screen (fitToScreen), centred on it and shown; one already
// visible keeps its size and place.
void presentFloating(QWidget& window);

} // namespace tarnwick
