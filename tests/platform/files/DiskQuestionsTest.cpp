#include "platform/files/DiskQuestions.h"

#include "support/EventLoop.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tarnwick {
namespace {

// Many rounds asked at once, their questions ending while later rounds are
// still being asked: every round answers complete once, on the main thread
// (a slow one may also have answered in part at its deadline).
TEST(DiskQuestionsTest, ThousandsOfRoundsAskedAtOnceEachAnswerOnceOnTheMainThread)
{
    constexpr int kRounds = 20'000;
    QObject context;
    std::vector<int> answered(kRounds, 0);
    int complete = 0;
    bool onMain = true;
    for (int round = 0; round < kRounds; ++round) {
        DiskQuestions::ask<int, int>(
            {round, round + kRounds}, [](const int& key) { return key * 2; }, &context,
            [&, round](const QHash<int, int>& answers, bool whole) {
                onMain = onMain && QThread::currentThread() == QCoreApplication::instance()->thread();
                if (!whole)
                    return;
                ++answered[round];
                if (answers.value(round) == round * 2 && answers.value(round + kRounds) == (round + kRounds) * 2)
                    ++complete;
            });
        if (round % 50 == 0)
            QCoreApplication::processEvents();
    }
    EXPECT_TRUE(test::spinUntil([&] { return complete == kRounds; })) << complete << " complete";
    // No round answers complete a second time.
    QTest::qWait(int(DiskQuestions::kDeadline.count()) + 100);
    EXPECT_EQ(std::count(answered.cbegin(), answered.cend(), 1), kRounds);
    EXPECT_TRUE(onMain);
}

} // namespace
} // namespace tarnwick
