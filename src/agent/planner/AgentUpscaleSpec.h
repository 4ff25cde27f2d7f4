#pragma once

#include "media/upscaler/UpscalerMode.h"

namespace tarnwick::Agent {

// How far and with which network an `upscale` step enlarges pictures.
struct UpscaleSpec {
    int factor = 2;
    Upscaler::Mode mode = Upscaler::Mode::photo;

    friend bool operator==(const UpscaleSpec&, const UpscaleSpec&) = default;
};

} // namespace tarnwick::Agent
