#pragma once

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <iterator>
#include <vector>

namespace tarnwick {

// Below this many elements a sort stays on the calling thread: handing
// blocks to the pool costs more than it saves.
inline constexpr std::size_t kParallelSortThreshold = 20'000;

namespace parallel_sort_detail {

// How many of the first `taken` elements of the stable merge of `left`
// (`leftCount` long) and `right` come from `left`: the largest share whose
// last left element does not go after the right element that follows it.
// Equal elements come from the left first, as std::merge takes them.
template <typename Iterator, typename Less>
std::size_t leftShare(Iterator left, std::size_t leftCount, Iterator right, std::size_t rightCount,
                      std::size_t taken, Less& less)
{
    std::size_t low = taken > rightCount ? taken - rightCount : 0;
    std::size_t high = std::min(taken, leftCount);
    while (low < high) {
        const std::size_t middle = low + (high - low + 1) / 2;
        if (less(right[taken - middle], left[middle - 1]))
            high = middle - 1;
        else
            low = middle;
    }
    return low;
}

} // namespace parallel_sort_detail

// std::stable_sort of [first, last) by `less`, the blocks of a large range
// sorted on the global thread pool and then merged pairwise. Every round of
// merges is cut into pieces of about equal length wherever the runs fall,
// so the last round, which merges the whole range, runs on every thread
// too. Equal elements keep their order, as the merges take the left run's
// first. `less` is called from several threads at once and must not change
// shared state.
template <typename Iterator, typename Less>
void parallelStableSort(Iterator first, Iterator last, Less less)
{
    using Value = typename std::iterator_traits<Iterator>::value_type;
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

    // Runs are merged from one buffer into the other, round by round.
    std::vector<Value> from(std::make_move_iterator(first), std::make_move_iterator(last));
    std::vector<Value> into(count);
    const std::size_t pieceLength = std::max<std::size_t>(4'096, count / (std::size_t(threads) * 2));
    struct Piece {
        std::size_t left;   // the pair's left run starts here
        std::size_t middle; // its right run starts here
        std::size_t end;    // and ends here
        std::size_t taken;  // the piece's first element in the merged pair
        std::size_t length;
    };
    for (std::size_t width = 1; width < blocks; width *= 2) {
        std::vector<Piece> pieces;
        for (std::size_t run = 0; run < blocks; run += 2 * width) {
            const std::size_t left = bounds[run];
            const std::size_t middle = bounds[std::min(run + width, blocks)];
            const std::size_t end = bounds[std::min(run + 2 * width, blocks)];
            for (std::size_t taken = 0; taken < end - left; taken += pieceLength)
                pieces.push_back({left, middle, end, taken, std::min(pieceLength, end - left - taken)});
        }
        QtConcurrent::blockingMap(pieces, [&](const Piece& piece) {
            const auto left = from.begin() + std::ptrdiff_t(piece.left);
            const auto right = from.begin() + std::ptrdiff_t(piece.middle);
            const std::size_t leftCount = piece.middle - piece.left;
            const std::size_t rightCount = piece.end - piece.middle;
            const std::size_t start = piece.taken;
            const std::size_t stop = piece.taken + piece.length;
            const std::size_t leftStart =
                parallel_sort_detail::leftShare(left, leftCount, right, rightCount, start, less);
            const std::size_t leftStop =
                parallel_sort_detail::leftShare(left, leftCount, right, rightCount, stop, less);
            std::merge(std::make_move_iterator(left + std::ptrdiff_t(leftStart)),
                       std::make_move_iterator(left + std::ptrdiff_t(leftStop)),
                       std::make_move_iterator(right + std::ptrdiff_t(start - leftStart)),
                       std::make_move_iterator(right + std::ptrdiff_t(stop - leftStop)),
                       into.begin() + std::ptrdiff_t(piece.left + start), less);
        });
        std::swap(from, into);
    }
    std::move(from.begin(), from.end(), first);
}

} // namespace tarnwick
