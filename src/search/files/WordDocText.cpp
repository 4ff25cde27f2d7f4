/*
 * Runs the program with bounds on time, memory and output, and keeps its text only when the run
 * ended by itself with status 0.
 */
#include "search/files/WordDocText.h"

#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"

#include <QDeadlineTimer>

#include <chrono>

namespace tarnwick {
namespace {

// Far above what the program needs for the largest document, low enough
// that a hostile one cannot take the machine.
constexpr quint64 kAddressSpace = 1024ull * 1024 * 1024;

} // namespace

std::optional<QString> wordDocText(const QString& program, const QByteArray& path, const CancelFlag* cancel)
{
    const QDeadlineTimer deadline{std::chrono::seconds(kWordDocSeconds)};
    ProcessRunner::Options options;
    options.outputLimit = kWordDocOutputBytes;
    // Processor time alone would not end a program that sleeps or waits; the deadline above covers
    // that.
    options.limits = ProcessRunner::ResourceLimits{.addressSpace = kAddressSpace, .processorSeconds = kWordDocSeconds};
    bool stopped = false;
    // Once true it stays true, so the test after the run can tell a stop from a normal end, and
    // text cut short by a stop is dropped.
    options.shouldStop = [&] {
        stopped = stopped || deadline.hasExpired() || (cancel && cancel->isCancelled());
        return stopped;
    };
    try {
        const ProcessRunner::Result result = ProcessRunner::run(
            program, {QStringLiteral("-d"), QStringLiteral("utf-8"), QStringLiteral("-w"), QStringLiteral("--"), pathText(path)},
            options);
        if (stopped || result.status != 0)
            return std::nullopt;
        QString text = result.outputText();
        if (text.trimmed().isEmpty())
            return std::nullopt;
        return text;
    } catch (const ProcessRunner::LaunchError&) {
        return std::nullopt;
    }
}

} // namespace tarnwick
