#pragma once

#include <functional>

// The sound that tells the user items went to the Trash (the sound theme's
// "file-trash" event on the Linux desktop).
//
// Contract: like the beep, the sound belongs to the desktop, which the engine
// does not reach, so the program installs the player once on the main thread
// at start-up and never clears it. Until then, and in every program that does
// not install one (tools, tests), moving to the Trash is silent. The sound is
// asked for on the main thread only.
namespace tarnwick {

extern std::function<void()> trashSound;

// Plays the installed sound, if any.
void playTrashSound();

} // namespace tarnwick
