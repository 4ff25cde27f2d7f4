#pragma once

#include <opencv2/core/utility.hpp>

#include <functional>

namespace tarnwick::test {

// Runs `check` with the upscaler's widest lanes the processor has, then
// with its 128-bit lanes alone (OpenCV's optimised paths off), so both
// are held to the same bytes; optimised paths on again after.
inline void forEachLaneWidth(const std::function<void(const char* lanes)>& check)
{
    cv::setUseOptimized(true);
    check("widest lanes");
    cv::setUseOptimized(false);
    check("128-bit lanes");
    cv::setUseOptimized(true);
}

} // namespace tarnwick::test
