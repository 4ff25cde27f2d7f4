#pragma once

#include <QImage>

#include <optional>
#include <vector>

namespace tarnwick::EXR {

// Any picture as width × height × 4 floats (R, G, B, A per pixel, rows
// from the top) with straight alpha, for frames in other formats shown
// beside OpenEXR frames; nothing for a null picture.
std::optional<std::vector<float>> floatPixels(const QImage& picture);

} // namespace tarnwick::EXR
