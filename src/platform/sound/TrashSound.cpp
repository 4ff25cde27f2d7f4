/*
 * Runs the installed callback; an empty std::function would throw, so it is skipped.
 */
#include "platform/sound/TrashSound.h"

namespace tarnwick {

std::function<void()> trashSound;

void playTrashSound()
{
    if (trashSound)
        trashSound();
}

} // namespace tarnwick
