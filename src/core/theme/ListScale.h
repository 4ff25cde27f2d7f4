#pragma once

namespace tarnwick {

// How large the lists draw their rows, in points; carried to the list views.
struct ListScale {
    double icon = 16;
    double font = 12;
    double spacing = 4;

    bool operator==(const ListScale&) const = default;
};

} // namespace tarnwick
