#pragma once

namespace tarnwick::MediaConvert {

// The options of an animated GIF: its frames per second and the factor the
// picture is scaled by before the GIF's size limit.
struct GIFOptions {
    double fps = 0;
    double scale = 0;

    bool operator==(const GIFOptions&) const = default;
};

} // namespace tarnwick::MediaConvert
