#pragma once

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

// Work spread over the global thread pool and the calling thread, for
// large arrays of plain values that a reader or builder fills. The caller
// takes work too, so these never wait for a free pool thread; they return
// when all of it is done. Any thread.
namespace tarnwick {

// Runs `work(index)` for every index below `count`.
template <typename Work>
void sideBySide(size_t count, const Work& work)
{
    if (count == 1) {
        work(size_t(0));
        return;
    }
    std::vector<size_t> indices(count);
    std::iota(indices.begin(), indices.end(), size_t(0));
    QtConcurrent::blockingMap(indices, [&](size_t index) { work(index); });
}

// Runs `work(first, last)` over blocks of at most `block` indices of
// [0, count).
template <typename Work>
void inBlocksSideBySide(size_t count, size_t block, const Work& work)
{
    block = std::max<size_t>(1, block);
    sideBySide((count + block - 1) / block,
               [&](size_t index) { work(index * block, std::min(count, (index + 1) * block)); });
}

// The size of the stretches of memory below.
inline constexpr std::uintptr_t kMemoryStretch = 2 << 20;

// Runs `write(first, last)` over blocks of the index range [from, to) of
// `array`, each block in a 2 MiB stretch of memory of its own: the first
// write to a page of new memory takes a lock of the kernel's that every
// page of its 2 MiB shares, so threads writing side by side into one
// stretch wait for each other.
template <typename T, typename Write>
void inMemoryStretches(const T* array, size_t from, size_t to, const Write& write)
{
    std::vector<std::pair<size_t, size_t>> blocks;
    for (size_t first = from; first < to;) {
        const auto address = reinterpret_cast<std::uintptr_t>(array + first);
        const std::uintptr_t next = (address / kMemoryStretch + 1) * kMemoryStretch;
        const size_t last = std::min(to, first + std::max<size_t>(1, (next - address) / sizeof(T)));
        blocks.emplace_back(first, last);
        first = last;
    }
    sideBySide(blocks.size(), [&](size_t index) { write(blocks[index].first, blocks[index].second); });
}

// Writes consecutive sources into `array`, source k from starts[k] up to
// starts[k + 1], in memory stretches side by side: `put(k, first, last,
// at)` writes source k's values from its index `first` up to `last` at
// `at`.
template <typename T, typename Put>
void writeSources(T* array, const std::vector<size_t>& starts, const Put& put)
{
    if (starts.size() < 2)
        return;
    inMemoryStretches(array, starts.front(), starts.back(), [&](size_t first, size_t last) {
        size_t source = size_t(std::upper_bound(starts.begin(), starts.end(), first) - starts.begin()) - 1;
        for (; source + 1 < starts.size() && starts[source] < last; ++source) {
            const size_t begin = std::max(first, starts[source]);
            const size_t end = std::min(last, starts[source + 1]);
            if (begin < end)
                put(source, begin - starts[source], end - starts[source], array + begin);
        }
    });
}

} // namespace tarnwick
