#pragma once

#include "agent/planner/AgentUpscaleSpec.h"

#include <QString>

namespace tarnwick {
class Defaults;
}

// Whether a command asks for an upscale, and with which factor and network.
// Both take the lower-cased command.
namespace tarnwick::Agent {

// An upscale word ("апскейл", "upscale", "zvětšit"), or an enlarging verb
// followed within three words by resolution, quality, pictures or a factor;
// never a command that gives a pixel size to resize to. Pure; any thread.
bool wantsUpscale(const QString& command);

// The factor (4 or 2) and mode the command names; what it leaves out comes
// from the upscale tool's settings "upscale.factor" and "upscale.mode", and
// a setting that is absent or of another type gives 4 and photo. Reads the
// store, writes nothing; the store's thread.
UpscaleSpec upscaleSpec(const QString& command, const Defaults& defaults);

} // namespace tarnwick::Agent
