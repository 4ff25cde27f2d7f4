/*
 * Populates a memory range ahead of its first use by cutting it into stretches and advising the
 * kernel on each in parallel.
 */
#include "platform/system/FreshMemory.h"

#include "platform/threads/SideBySide.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace tarnwick {

void faultInSideBySide(void* data, size_t bytes)
{
    static const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // The start rounds up and the end down, leaving out pages shared with other data: with
    // 4096-byte pages, a start of 5000 becomes 8192.
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t end = (start + bytes) / page * page;
    if (data == nullptr || first >= end || end - first < kMemoryStretch)
        return;
    // Cuts fall on multiples of the stretch size S. A range from 1.5 S to 3 S gives two pieces,
    // 1.5 S to 2 S and 2 S to 3 S; the "- 1" avoids an empty third.
    const std::uintptr_t firstStretch = first / kMemoryStretch;
    const size_t stretches = size_t((end - 1) / kMemoryStretch - firstStretch + 1);
    sideBySide(stretches, [&](size_t index) {
        const std::uintptr_t from = std::max(first, (firstStretch + index) * kMemoryStretch);
        const std::uintptr_t to = std::min(end, (firstStretch + index + 1) * kMemoryStretch);
        // A kernel without it answers EINVAL, and the pages are faulted
        // in where they are first written, as always.
        madvise(reinterpret_cast<void*>(from), size_t(to - from), MADV_POPULATE_WRITE);
    });
}

} // namespace tarnwick
