#pragma once

#include <QImage>

#include <optional>
#include <vector>

namespace tarnwick::EXR {

// Any picture as width × height × 4 floats (R, G, B, A per pixel, rows
// from the top) with straight alpha, for frames in other formats shown
// beside OpenEXR frames; nothing for a null picture. A picture of 8 or 16
// bits a channel gives its values exactly, k / 255 or k / 65535.
std::optional<std::vector<float>> floatPixels(const QImage& picture);

// Whether the picture holds floats (half or single) rather than integers.
bool isFloatPicture(const QImage& picture);

} // namespace tarnwick::EXR
