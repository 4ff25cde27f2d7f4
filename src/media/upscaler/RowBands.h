#pragma once

#include <functional>

namespace tarnwick::Upscaler {

// Calls `work` with [first, end) bands of at most `rows` rows covering
// [top, bottom), on the global pool's threads and the calling one, and
// returns once all are done. The bands must touch disjoint rows. OpenCV's
// thread count (cv::setNumThreads, OPENCV_FOR_THREADS_NUM) governs these
// rows as it governs the network's own layers: at 1 or below every band
// runs in turn on the calling thread.
void inRowBands(int top, int bottom, int rows, const std::function<void(int first, int end)>& work);

} // namespace tarnwick::Upscaler
