#pragma once

#include "checks/preflight/PreflightProfile.h"
#include "checks/specs/SpecTable.h"

#include <QStringList>

#include <optional>

// The delivery profile a delivered file is judged against, made from its
// row of the delivery sheet: every demand the row states becomes a rule,
// everything it leaves open stays unchecked. Pure; any thread.
namespace tarnwick::SpecCheck {

// The profile of one row: its containers, size, frame, aspect, rate, codecs,
// primaries and bitrate; its duration with 0.08 s either side; audio and
// loudness from the audio cell, overruled by the loudness and true-peak
// columns, else EBU R128 for a name with the word "EBU". Missing or
// conflicting colour tags only inform.
PreflightProfile profile(const SpecSheet::Row& row);

// The codec names a codec cell allows, in the order h264, hevc, one of the
// three ProRes kinds, av1, vp9; none when it names none of them.
std::optional<QStringList> codecs(const QString& text);

} // namespace tarnwick::SpecCheck
