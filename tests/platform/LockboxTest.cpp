/*
 * Has two threads insert into one locked map to show that no change is lost, and checks that a
 * result comes back out of the locked call.
 */
#include "platform/Lockbox.h"

#include <QMap>
#include <QString>

#include <gtest/gtest.h>

#include <thread>

using namespace tarnwick;

TEST(LockboxTest, AMapChangedFromTwoThreadsHoldsEveryChange)
{
    Lockbox<QMap<QString, int>> box({});
    // The prefixes keep the keys apart, so 2 × 2000 inserts must leave 4000 entries.
    const auto fill = [&](const QString& prefix) {
        for (int i = 0; i < 2000; ++i)
            box.withLock([&](QMap<QString, int>& map) { map.insert(prefix + QString::number(i), i); });
    };
    std::thread first(fill, QStringLiteral("a"));
    std::thread second(fill, QStringLiteral("b"));
    first.join();
    second.join();
    const auto map = box.withLock([](const QMap<QString, int>& stored) { return stored; });
    EXPECT_EQ(map.size(), 4000);
    EXPECT_EQ(map.value(QStringLiteral("a1999")), 1999);
    EXPECT_EQ(map.value(QStringLiteral("b0")), 0);
}

TEST(LockboxTest, WithLockReturnsWhatTheFunctionReturns)
{
    Lockbox<qint64> count(5);
    // The reference changes the stored value from 5 to 6, which the next call reads.
    EXPECT_EQ(count.withLock([](qint64& value) { return ++value; }), 6);
    EXPECT_EQ(count.withLock([](qint64 value) { return value; }), 6);
}
