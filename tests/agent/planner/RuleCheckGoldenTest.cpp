/*
 * Replays recorded cases from a JSON Lines file through correctedPlan and compares whole plans.
 * goldenCases reads the file into GoldenCase rows, reporting bad rows as failures without
 * stopping, and both tests draw on it. The first test checks the rows one after another. The
 * second runs the same rows on several threads that start together, then checks their answers on
 * the main thread once they have joined.
 */
#include "PlanJson.h"

#include "agent/planner/RuleCheck.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// One line of the golden file: the command, the model's plan and the plan
// the rule check must make of it.
struct GoldenCase {
    // Counted from 1 over all lines of the file, blanks and comments included, so a failure
    // message points at the line an editor shows.
    int line = 0;
    QString command;
    Plan model;
    Plan expected;
};

QList<GoldenCase> goldenCases()
{
    QFile file(QStringLiteral(TARNWICK_TEST_SOURCE_DIR "/planner/RuleCheckGolden.jsonl"));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "the golden file cannot be read: " << file.fileName().toStdString();
        return {};
    }
    QList<GoldenCase> cases;
    int number = 0;
    for (const QByteArray& text : file.readAll().split('\n')) {
        ++number;
        if (text.trimmed().isEmpty() || text.startsWith('#'))
            continue;
        QJsonParseError error;
        const QJsonArray row = QJsonDocument::fromJson(text, &error).array();
        // Text that does not parse gives an empty array, so the size test would catch it too; the
        // parse error is checked as well because valid JSON can still have the wrong shape.
        if (error.error != QJsonParseError::NoError || row.size() != 3 || !row.at(0).isString()) {
            ADD_FAILURE() << "line " << number << " is no [command, model plan, expected plan]: "
                          << error.errorString().toStdString();
            continue;
        }
        QStringList errors;
        GoldenCase golden{number, row.at(0).toString(), test::planFromJson(row.at(1).toObject(), errors),
                          test::planFromJson(row.at(2).toObject(), errors)};
        // A plan with reading errors fails the test here, but the case is still added and
        // compared, so one run shows both messages.
        if (!errors.isEmpty())
            ADD_FAILURE() << "line " << number << ": " << errors.join(u"; "_s).toStdString();
        cases.append(golden);
    }
    return cases;
}

TEST(RuleCheckGoldenTest, EveryCommandGivesItsWrittenPlan)
{
    const QList<GoldenCase> cases = goldenCases();
    // Without this, a file holding nothing but comments would pass with no plan compared.
    ASSERT_FALSE(cases.isEmpty());
    for (const GoldenCase& golden : cases) {
        const Plan corrected = correctedPlan(golden.model, golden.command);
        EXPECT_EQ(corrected, golden.expected) << "line " << golden.line << ": " << golden.command.toStdString();
    }
}

// The word lists and patterns are built on first use; threads that all
// start at once build them together and must still agree.
TEST(RuleCheckGoldenTest, SeveralThreadsAtOnceGiveTheSameAnswers)
{
    const QList<GoldenCase> cases = goldenCases();
    ASSERT_FALSE(cases.isEmpty());
    constexpr int threadCount = 6;
    // Sized before the threads start, so each thread appends to its own element and the outer
    // vector never reallocates under them; that is why no lock is needed.
    std::vector<QList<Plan>> answers(threadCount);
    std::latch start(threadCount);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < threadCount; ++thread) {
        threads.emplace_back([&, thread] {
            // Blocks until all six threads have arrived, so a thread created early cannot finish
            // its cases before the last one exists.
            start.arrive_and_wait();
            // Each thread begins at another case, so different stages run at once.
            for (qsizetype index = 0; index < cases.size(); ++index) {
                // With 10 cases, thread 2 starts at case 6 and its index 5 wraps to (5 + 6) % 10 =
                // case 1, so each thread still covers all cases once.
                const GoldenCase& golden = cases.at((index + thread * 3) % cases.size());
                answers[thread].append(correctedPlan(golden.model, golden.command));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int thread = 0; thread < threadCount; ++thread) {
        for (qsizetype index = 0; index < cases.size(); ++index) {
            // Must be the same formula as in the threads: answers are stored in the order they
            // were computed, not in file order.
            const GoldenCase& golden = cases.at((index + thread * 3) % cases.size());
            EXPECT_EQ(answers[thread].at(index), golden.expected)
                << "thread " << thread << ", line " << golden.line << ": " << golden.command.toStdString();
        }
    }
}

} // namespace
} // namespace tarnwick::Agent
