#pragma once

#include <QString>

namespace tarnwick {

// Which way a folder synchronisation goes: one folder made like the other,
// or each given what the other has, the newer file winning.
enum class SyncDirection { leftToRight, rightToLeft, bidirectional };

// "Left to right", "Right to left", "Both ways (newer wins)", translated.
QString title(SyncDirection direction);

} // namespace tarnwick
