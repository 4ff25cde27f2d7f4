/*
 * Tests one bit of a key event's platform modifiers.
 */
#include "ui/kit/CapsLock.h"

#include <QKeyEvent>

namespace tarnwick {

bool capsLockOn(const QKeyEvent& key)
{
    constexpr quint32 kLockBit = 0x2;
    return (key.nativeModifiers() & kLockBit) != 0;
}

} // namespace tarnwick
