#pragma once

#include <QString>

namespace tarnwick::VisualAsset {

// One dominant colour of a picture: "#" and six upper-case hexadecimal
// digits, the part of the measured pixels it covers (0 to 1) and one of the
// fourteen colour names of VisualAnalysis::colorName.
struct Swatch {
    QString hex;
    double share = 0;
    QString name;

    friend bool operator==(const Swatch&, const Swatch&) = default;
};

} // namespace tarnwick::VisualAsset
