/*
 * Starts the test program again as a child process, with a filter for the running case and a
 * marker variable in its environment. The parent waits for the child, turns a timeout or a nonzero
 * exit status into test failures, and then skips the case's body. The child finds the marker and
 * runs the body itself, so it starts no further copy.
 */
#include "support/CaseCopy.h"

#include "platform/process/ProcessRunner.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

constexpr char kFreshCopy[] = "TARNWICK_TEST_FRESH_COPY";

} // namespace

QStringList currentCaseCommand()
{
    const testing::TestInfo* current = testing::UnitTest::GetInstance()->current_test_info();
    // Gives for example "Suite.name". GoogleTest has a current test only while a case runs, so
    // this can't be called outside one.
    const QString filter = QString::fromUtf8(current->test_suite_name()) + u'.' + QString::fromUtf8(current->name());
    return {QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + filter};
}

CaseCopy runMarkedCopy(const QString& program, const QStringList& arguments, const char* variable,
                       std::chrono::seconds deadline)
{
    ProcessRunner::Options options;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(variable), QStringLiteral("1"));
    options.environment = environment;
    const auto end = std::chrono::steady_clock::now() + deadline;
    bool stopped = false;
    // Asked while the program runs. `stopped` keeps the latest answer, which later tells a copy
    // cut off at the deadline from one that ended by itself.
    options.shouldStop = [&] {
        stopped = std::chrono::steady_clock::now() >= end;
        return stopped;
    };
    const ProcessRunner::Result result = ProcessRunner::run(program, arguments, options);
    return {!stopped, result.status, result.outputText() + result.errorText()};
}

bool ranInFreshCopy(std::chrono::seconds deadline)
{
    if (qEnvironmentVariableIsSet(kFreshCopy))
        return false;
    QStringList command = currentCaseCommand();
    const QString program = command.takeFirst();
    const CaseCopy copy = runMarkedCopy(program, command, kFreshCopy, deadline);
    // Expectations rather than assertions, so that both checks are reported and true is still
    // returned. The body then doesn't run in this process even when the copy failed.
    EXPECT_TRUE(copy.finished) << "the case alone in a fresh copy did not end:\n" << copy.output.toStdString();
    EXPECT_EQ(copy.status, 0) << "the case alone in a fresh copy failed:\n" << copy.output.toStdString();
    return true;
}

} // namespace tarnwick::test
