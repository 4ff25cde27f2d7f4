/*
 * Stamps each message before taking the lock, then puts it in a trimmed list and, when a path is
 * set, in a file, all on one shared state.
 */
#include "remote/transfers/TransferLog.h"

#include "platform/log/LogFile.h"
#include "platform/store/AppFolders.h"

#include <QDateTime>

#include <cmath>
#include <mutex>

namespace tarnwick {
namespace {

struct TransferLogState {
    std::mutex lock;
    QStringList lines;
    std::optional<QString> file;
};

TransferLogState& state()
{
    static TransferLogState log;
    return log;
}

} // namespace

void transferLog(const QString& message)
{
    // Example: 1234567890123 ms is 1234567890.123 s, which leaves 67890.123. The message is joined
    // on after formatting, so a percent sign in it is plain text.
    const double seconds = std::fmod(double(QDateTime::currentMSecsSinceEpoch()) / 1000.0, 100000.0);
    const QString line = QString::asprintf("%.3f ", seconds) + message;
    TransferLogState& log = state();
    const std::lock_guard guard(log.lock);
    log.lines.append(line);
    // With 401 lines the surplus is 1, so just the oldest goes.
    if (log.lines.size() > kTransferLogLines)
        log.lines.remove(0, log.lines.size() - kTransferLogLines);
    if (log.file)
        LogFile::append(*log.file, line.toUtf8() + '\n');
}

QStringList transferLogLines()
{
    TransferLogState& log = state();
    const std::lock_guard guard(log.lock);
    // The caller gets its own value, which later appends do not change.
    return log.lines;
}

void setTransferLogFile(const std::optional<QString>& path)
{
    TransferLogState& log = state();
    const std::lock_guard guard(log.lock);
    log.file = path;
}

QString transferLogFileInLogs()
{
    return AppFolders::logs() + QStringLiteral("/direct-transfer.log");
}

} // namespace tarnwick
