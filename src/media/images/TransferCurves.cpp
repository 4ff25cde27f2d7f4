#include "media/images/TransferCurves.h"

#include <cmath>

namespace tarnwick::TransferCurves {

namespace {

// Each curve is odd-symmetric, so values below zero that extended-range
// pixels carry come back with their sign instead of as not-a-number.
template <typename Curve>
float symmetric(float value, Curve curve)
{
    return value < 0.0F ? -curve(-value) : curve(value);
}

} // namespace

float srgbEncode(float linear)
{
    return symmetric(linear, [](float v) {
        return v <= 0.0031308F ? 12.92F * v : 1.055F * std::pow(v, 1.0F / 2.4F) - 0.055F;
    });
}

float srgbDecode(float encoded)
{
    return symmetric(encoded, [](float v) {
        return v <= 0.04045F ? v / 12.92F : std::pow((v + 0.055F) / 1.055F, 2.4F);
    });
}

float rec709Encode(float linear)
{
    return symmetric(linear, [](float v) { return v < 0.018F ? 4.5F * v : 1.099F * std::pow(v, 0.45F) - 0.099F; });
}

float rec709Decode(float encoded)
{
    return symmetric(encoded, [](float v) {
        return v < 0.081F ? v / 4.5F : std::pow((v + 0.099F) / 1.099F, 1.0F / 0.45F);
    });
}

} // namespace tarnwick::TransferCurves
