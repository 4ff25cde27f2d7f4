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

// Inputs whose runs meet in every way a merge can cut them: one run wholly
// before or after the other, long stretches of equal elements across the
// cut between pieces, and sizes that leave ragged blocks. The result must
// be std::stable_sort's, element for element.
TEST(ParallelStableSortTest, MergesRunsOfEveryShapeAsStdStableSort)
{
    struct Shape {
        const char* label;
        unsigned (*key)(std::size_t at, std::size_t count);
    };
    const Shape shapes[] = {
        {"ascending", [](std::size_t at, std::size_t) { return unsigned(at); }},
        {"descending", [](std::size_t at, std::size_t count) { return unsigned(count - at); }},
        {"all equal", [](std::size_t, std::size_t) { return 0u; }},
        {"two halves of ties", [](std::size_t at, std::size_t count) { return unsigned(at < count / 2 ? 1 : 0); }},
        {"sawtooth", [](std::size_t at, std::size_t) { return unsigned(at % 1'000); }},
        {"organ pipe", [](std::size_t at, std::size_t count) { return unsigned(std::min(at, count - at) / 7); }},
        {"long ties", [](std::size_t at, std::size_t) { return unsigned((at * 2654435761u) % 5 == 0 ? 9 : at / 10'000); }},
    };
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threadsBefore = pool.maxThreadCount();
    for (const int threads : {2, 6, 16}) {
        pool.setMaxThreadCount(threads);
        for (const std::size_t count : {std::size_t(20'000), std::size_t(65'537), std::size_t(250'001)}) {
            for (const Shape& shape : shapes) {
                std::vector<unsigned> keys(count);
                for (std::size_t at = 0; at < count; ++at)
                    keys[at] = shape.key(at, count);
                const auto less = [&](std::size_t first, std::size_t second) {
                    return keys[first] < keys[second];
                };
                std::vector<std::size_t> expected(count);
                std::iota(expected.begin(), expected.end(), 0);
                std::vector<std::size_t> sorted = expected;
                std::stable_sort(expected.begin(), expected.end(), less);
                parallelStableSort(sorted.begin(), sorted.end(), less);
                ASSERT_EQ(sorted, expected) << shape.label << ", " << threads << " threads, " << count << " items";
            }
        }
    }
    pool.setMaxThreadCount(threadsBefore);
}
