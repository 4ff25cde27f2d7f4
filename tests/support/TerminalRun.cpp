#include "support/TerminalRun.h"

#include "platform/process/ProcessRunner.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

constexpr char kVariable[] = "TARNWICK_TEST_UNDER_TERMINAL";

// A word the shell reads as it is.
QString quoted(QString text)
{
    text.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + text + u'\'';
}

} // namespace

bool underTerminal()
{
    return qEnvironmentVariableIsSet(kVariable);
}

TerminalRun runCaseUnderTerminal(std::chrono::seconds deadline)
{
    const testing::TestInfo* current = testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QString::fromUtf8(current->test_suite_name()) + u'.' + QString::fromUtf8(current->name());
    const QString command =
        quoted(QCoreApplication::applicationFilePath()) + QStringLiteral(" --gtest_filter=") + quoted(filter);

    ProcessRunner::Options options;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kVariable), QStringLiteral("1"));
    options.environment = environment;
    const auto end = std::chrono::steady_clock::now() + deadline;
    bool stopped = false;
    options.shouldStop = [&] {
        stopped = std::chrono::steady_clock::now() >= end;
        return stopped;
    };
    const ProcessRunner::Result result =
        ProcessRunner::run(QStringLiteral("/usr/bin/script"),
                           {QStringLiteral("--quiet"), QStringLiteral("--return"), QStringLiteral("--command"),
                            command, QStringLiteral("/dev/null")},
                           options);
    return {!stopped, result.status, result.outputText() + result.errorText()};
}

} // namespace tarnwick::test
