/*
 * Forwards to a replaceable callback, tested first because calling an empty std::function throws.
 */
#include "platform/sound/SystemBeep.h"

namespace tarnwick {

std::function<void()> beepSound;

void systemBeep()
{
    if (beepSound)
        beepSound();
}

} // namespace tarnwick
