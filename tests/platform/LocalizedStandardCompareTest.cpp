/*
 * Runs one table of string pairs with expected orderings through the comparison, first on the
 * test's own thread in both directions, then from four threads at once. Both tests walk the same
 * constant table, so a row added there is covered by both.
 */
#include "platform/LocalizedStandardCompare.h"

#include <QString>

#include <gtest/gtest.h>

#include <thread>

using namespace tarnwick;

namespace {

struct Case {
    const char16_t* first;
    const char16_t* second;
    std::weak_ordering order;
};

const Case kCases[] = {
    {u"file2", u"file10", std::weak_ordering::less},
    {u"IMG_0042.jpg", u"IMG_42.jpg", std::weak_ordering::equivalent},
    {u"IMG_0042.jpg", u"IMG_100.jpg", std::weak_ordering::less},
    {u"apple", u"Banana", std::weak_ordering::less},
    {u"README", u"readme", std::weak_ordering::equivalent},
    {u"e", u"é", std::weak_ordering::less},      // accents still count
    {u"", u"a", std::weak_ordering::less},
    {u"", u"", std::weak_ordering::equivalent},
};

// The test run's locale is C.UTF-8, where Qt would compare code units.
TEST(LocalizedStandardCompareTest, IgnoresCaseAndComparesDigitRunsByValue)
{
    for (const Case& c : kCases) {
        const QString first = QString::fromUtf16(c.first);
        const QString second = QString::fromUtf16(c.second);
        SCOPED_TRACE(first.toStdString() + " / " + second.toStdString());
        EXPECT_TRUE(localizedStandardCompare(first, second) == c.order);
        // Comparing 0 with an ordering reverses it: less becomes greater, and equivalent stays as
        // it is.
        EXPECT_TRUE(localizedStandardCompare(second, first) == (0 <=> c.order));
    }
}

TEST(LocalizedStandardCompareTest, GivesTheSameAnswersOnOtherThreads)
{
    std::vector<std::thread> threads;
    // Sized before the first thread starts, because each thread keeps a reference to its own slot
    // and a reallocation would leave it dangling. With one writer per slot and the joins before
    // the read, the counts need no lock.
    std::vector<int> mismatches(4, 0);
    for (int& count : mismatches) {
        threads.emplace_back([&count] {
            for (int round = 0; round < 200; ++round) {
                for (const Case& c : kCases) {
                    if (localizedStandardCompare(QString::fromUtf16(c.first), QString::fromUtf16(c.second)) != c.order)
                        ++count;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

} // namespace
