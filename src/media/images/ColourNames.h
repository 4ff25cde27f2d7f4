#pragma once

#include <QString>

// The plain English word of a colour, the one colour vocabulary of the
// visual index and of the brand guides. Pure; any thread.
namespace tarnwick::ColourNames {

// The name of a gamma-encoded sRGB colour, components 0 to 1: "black",
// "white", "silver", "gray", "red", "pink", "brown", "orange", "yellow",
// "green", "teal", "blue", "purple" or "magenta".
QString colorName(double red, double green, double blue);

} // namespace tarnwick::ColourNames
