#pragma once

#include "media/player/SequencePlayer.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarnwick {

// One line of the player's HUD.
struct HudLine {
    QString text;
    // A little more room above it: the first line of the probe's group.
    bool gapAbove = false;
    // The player's last error, drawn in red.
    bool error = false;

    bool operator==(const HudLine&) const = default;
};

// The lines the HUD shows for the frame at the playhead, in order: the
// frame number, timecode and rate (and the rate reached while playing);
// while that frame is decoded its file name, its OpenEXR windows and
// channels with the file's own rate, and its decode time beside the cache;
// while a pixel is probed its place, its values and their 8-bit display
// values; and the last error. Numbers are written in the C locale; a rate
// that is not above zero or no finite number shows "—".
namespace HudLines {

std::vector<HudLine> lines(const SequencePlayer& player, const std::optional<SequencePlayer::Probe>& probe);

} // namespace HudLines

} // namespace tarnwick
