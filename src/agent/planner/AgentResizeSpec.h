#pragma once

#include <QtGlobal>

namespace tarnwick::Agent {

// The target size of a `resize` step, in pixels; 0 means not given.
struct ResizeSpec {
    qint64 width = 0;
    qint64 height = 0;
    qint64 longSide = 0;

    friend bool operator==(const ResizeSpec&, const ResizeSpec&) = default;
};

} // namespace tarnwick::Agent
