#pragma once

#include <cstddef>

namespace tarnwick {

// Faults in the whole pages of `bytes` bytes from `data`, a stretch of
// 2 MiB at a time side by side on the global thread pool and the calling
// thread, without changing what they hold. A vector of millions of values
// whose room this was called on then fills at the speed of memory: on a
// fresh mapping, the thread that first writes a page waits while the
// kernel finds and clears it. Does nothing where the kernel cannot. Any
// thread.
void faultInSideBySide(void* data, size_t bytes);

// The same for the room a vector has reserved.
template <typename Vector>
void faultInRoom(Vector& vector)
{
    faultInSideBySide(vector.data(), vector.capacity() * sizeof(*vector.data()));
}

} // namespace tarnwick
