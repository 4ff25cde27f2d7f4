#pragma once

#include <functional>

namespace tarnwick::Upscaler {

// Calls `work` with [first, end) bands of at most `rows` rows covering
// [top, bottom), on the global pool's threads and the calling one, and
// returns once all are done. The bands must touch disjoint rows.
void inRowBands(int top, int bottom, int rows, const std::function<void(int first, int end)>& work);

} // namespace tarnwick::Upscaler
