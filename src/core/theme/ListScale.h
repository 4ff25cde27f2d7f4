#pragma once

namespace tarnwick {

// The sizes every row of a list is laid out with, in points: the icon's
// side, the font size and the extra spacing between rows (negative draws
// rows closer). A plain value.
struct ListScale {
    double icon = 16;
    double font = 12;
    double spacing = 4;

    bool operator==(const ListScale&) const = default;
};

} // namespace tarnwick
