#pragma once

#include "media/upscaler/UpscaleNetwork.h"
#include "media/upscaler/UpscalerMode.h"

namespace tarnwick {

class Defaults;

// The upscale tool's remembered choices in the defaults store, written as
// soon as a control changes them.
namespace UpscaleSettings {

// "upscale.factor": the stored whole number, 4 when there is none that fits
// an int (any other number is kept, to be refused by the run).
int factor(const Defaults& defaults);
// "upscale.mode": the stored word's mode, photo for any other.
Upscaler::Mode mode(const Defaults& defaults);
// "upscale.denoise": the stored word's level ("low", "medium", "high"),
// medium for any other.
Upscaler::Denoise denoise(const Defaults& defaults);

void setFactor(Defaults& defaults, int factor);
void setMode(Defaults& defaults, Upscaler::Mode mode);
void setDenoise(Defaults& defaults, Upscaler::Denoise denoise);

} // namespace UpscaleSettings
} // namespace tarnwick
