#pragma once

class QKeyEvent;

namespace tarnwick {

// Whether Caps Lock was on for the key: the lock bit (0x2, X11's LockMask,
// which xkb's Lock modifier and so Wayland's shares) of the key's native
// modifiers. A platform that hands over no native modifiers (offscreen)
// never sets it, so there it counts as off.
bool capsLockOn(const QKeyEvent& key);

} // namespace tarnwick
