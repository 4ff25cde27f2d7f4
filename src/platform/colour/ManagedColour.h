#pragma once

#include <QString>

#include <array>
#include <optional>

// Print colours as a screen shows them: CMYK ink percentages through a real
// CMYK output profile (Ghostscript's default_cmyk.icc, looked for under
// "color/icc/ghostscript" in the generic data folders) to sRGB, relative
// colorimetric, by LittleCMS 2. Each thread makes its transform once, on
// its first call, and keeps it (or that there is no profile) until it ends;
// so calls take no lock and any thread may call.
namespace tarnwick::ManagedColour {

// The profile file found in the generic data folders; none without one.
std::optional<QString> cmykProfilePath();

// C, M, Y and K (0 to 100, values outside clamped) as "#RRGGBB" in upper
// case, each channel limited to 0-1, × 255 and rounded half away from zero;
// none when this thread found no profile or the transform could not be made.
std::optional<QString> hex(const std::array<double, 4>& cmyk);

} // namespace tarnwick::ManagedColour
