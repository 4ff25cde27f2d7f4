#include "core/files/ParallelStableSort.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

using namespace tarnwick;

// Positions sorted by a key with many ties, as a column of few distinct
// values gives them: the order must be std::stable_sort's exactly, with
// every count of blocks the pool's size makes (odd ones leave a run without
// a partner in some rounds).
TEST(ParallelStableSortTest, SortsAsStdStableSortWithEveryCountOfBlocks)
{
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threadsBefore = pool.maxThreadCount();
    std::mt19937 random(7);
    for (const int threads : {2, 3, 5, 7, 16}) {
        pool.setMaxThreadCount(threads);
        for (const std::size_t count : {kParallelSortThreshold - 1, kParallelSortThreshold, std::size_t(100'003)}) {
            for (const unsigned distinct : {1u, 3u, 1000u, 1'000'000u}) {
                std::vector<unsigned> keys(count);
                for (unsigned& key : keys)
                    key = random() % distinct;
                const auto less = [&](std::size_t first, std::size_t second) {
                    return keys[first] < keys[second];
                };
                std::vector<std::size_t> expected(count);
                std::iota(expected.begin(), expected.end(), 0);
                std::vector<std::size_t> sorted = expected;
                std::stable_sort(expected.begin(), expected.end(), less);
                parallelStableSort(sorted.begin(), sorted.end(), less);
                ASSERT_EQ(sorted, expected) << threads << " threads, " << count << " items, "
                                            << distinct << " keys";
            }
        }
    }
    pool.setMaxThreadCount(threadsBefore);
}
