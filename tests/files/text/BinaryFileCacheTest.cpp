/*
 * Checks when the cache of failed files empties itself, and how the key for a version of a file is
 * spelled.
 */
#include "files/text/BinaryFileCache.h"

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

TEST(BinaryFileCacheTest, AFullTableIsEmptiedBeforeTheStoreAfterItsLastRoom)
{
    BinaryFileCache cache;
    for (int index = 0; index < BinaryFileCache::kCapacity; ++index)
        cache.store(true, QString::number(index));
    // The table is full but takes this one more entry; only a store that finds 5001 empties it
    // first.
    cache.store(true, QStringLiteral("5000th"));
    EXPECT_EQ(cache.count(), 5001);
    EXPECT_TRUE(cache.failed(QStringLiteral("0")));
    cache.store(true, QStringLiteral("one more"));
    EXPECT_EQ(cache.count(), 1);
    EXPECT_FALSE(cache.failed(QStringLiteral("0")));
    EXPECT_TRUE(cache.failed(QStringLiteral("one more")));
}

TEST(BinaryFileCacheTest, AVersionIsThePathAndTheShortestDecimalSeconds)
{
    // Milliseconds become seconds without trailing zeros: 250 ends as .25, and 3000 as a bare 3.
    EXPECT_EQ(BinaryFileCache::versionKey(QStringLiteral("/a/b.txt"), QDateTime::fromMSecsSinceEpoch(1700000000250)),
              QStringLiteral("/a/b.txt|1700000000.25"));
    EXPECT_EQ(BinaryFileCache::versionKey(QStringLiteral("/a"), QDateTime::fromMSecsSinceEpoch(3000)),
              QStringLiteral("/a|3"));
}

} // namespace
