#pragma once

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <vector>

namespace tarnwick {

// Below this many elements a sort stays on the calling thread: handing
// blocks to the pool costs more than it saves.
inline constexpr std::size_t kParallelSortThreshold = 20'000;

// std::stable_sort of [first, last) by `less`, the blocks of a large range
// sorted on the global thread pool and then merged pairwise, each round of
// merges on the pool too. Equal elements keep their order, as the merges
// take the left block's first. `less` is called from several threads at
// once and must not change shared state.
template <typename Iterator, typename Less>
void parallelStableSort(Iterator first, Iterator last, Less less)
{
    const std::size_t count = std::size_t(last - first);
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    if (count < kParallelSortThreshold || threads < 2) {
        std::stable_sort(first, last, less);
        return;
    }
    const std::size_t blocks = std::size_t(std::min(threads, 16));
    std::vector<std::size_t> bounds;
    for (std::size_t block = 0; block <= blocks; ++block)
        bounds.push_back(block * count / blocks);

    std::vector<std::size_t> starts(blocks);
    for (std::size_t block = 0; block < blocks; ++block)
        starts[block] = block;
    QtConcurrent::blockingMap(starts, [&](std::size_t block) {
        std::stable_sort(first + bounds[block], first + bounds[block + 1], less);
    });

    // Each round merges neighbouring runs, halving their number.
    for (std::size_t width = 1; width < blocks; width *= 2) {
        std::vector<std::size_t> lefts;
        for (std::size_t left = 0; left + width < blocks; left += 2 * width)
            lefts.push_back(left);
        QtConcurrent::blockingMap(lefts, [&](std::size_t left) {
            const std::size_t end = std::min(left + 2 * width, blocks);
            std::inplace_merge(first + bounds[left], first + bounds[left + width], first + bounds[end], less);
        });
    }
}

} // namespace tarnwick
