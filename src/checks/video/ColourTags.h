#pragma once

#include "checks/preflight/PreflightMeasurements.h"

extern "C" {
struct AVStream;
}

// A video stream's colour description as the preflight's tag texts: its
// primaries, transfer and matrix as the platform identifiers
// ("ITU_R_709_2", "SMPTE_ST_2084_PQ" …), its range, whether its transfer
// is HDR, and its mastering display and content light level. Pure; any
// thread.
namespace tarnwick::VideoPreflight {

// The colour record of `stream`; an unspecified tag or range is absent.
Preflight::ColourInfo colourInfo(const AVStream& stream);

// Whether a transfer text names an HDR curve (PQ or HLG).
bool isHDRTransfer(const std::optional<QString>& transfer);

} // namespace tarnwick::VideoPreflight
