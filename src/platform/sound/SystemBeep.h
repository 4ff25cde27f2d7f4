#pragma once

#include <functional>

// The system's alert sound, which some refusals give instead of a message.
//
// Contract: the sound belongs to the windowing system, which the engine does
// not reach, so the program installs it once on the main thread at start-up
// and never clears it. Until then a beep is silent. A beep is asked for on
// the main thread only.
namespace tarnwick {

extern std::function<void()> beepSound;

// Plays the installed sound, if any.
void systemBeep();

} // namespace tarnwick
