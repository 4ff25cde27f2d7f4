#pragma once

namespace tarnwick {
class Defaults;
}

// The two settings the split-video sheet and the agent's split step share.
namespace tarnwick::ShotDetect {

// "splitSensitivity" when it holds a number (0…1, higher finds more cuts),
// else 0.5.
double splitSensitivity(const Defaults& store);

// Whether clips are re-encoded to start exactly on their first frame:
// "splitMode" holds "exact". Anything else ("keepQuality", nothing) cuts
// without re-encoding.
bool splitsExactly(const Defaults& store);

} // namespace tarnwick::ShotDetect
