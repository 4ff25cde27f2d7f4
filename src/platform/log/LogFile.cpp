/*
 * Copies chosen Qt log messages to files without writing on the logging thread. The installed
 * message handler looks up the category, queues a finished line and starts a pool job if none is
 * running; that job empties the queue through append. One mutex guards the file table, the queue
 * and the `writing` flag, and flush waits for that flag to clear.
 */
#include "platform/log/LogFile.h"

#include "platform/threads/WorkPool.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThreadPool>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace tarnwick::LogFile {
namespace {

struct Line {
    QString path;
    QByteArray bytes;
};

// One writer at a time takes the lines in the order they came.
struct Copies {
    std::mutex lock;
    std::condition_variable drained;
    QHash<QByteArray, QString> files;
    std::deque<Line> pending;
    bool writing = false;
    QtMessageHandler previous = nullptr;
    bool installed = false;
};

Copies& copies()
{
    static Copies state;
    return state;
}

const char* levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "";
}

// The lock is released around each disk write so that logging threads can go on queueing.
// `writing` stays true meanwhile, which keeps a second job from starting and mixing up the order.
void writePending()
{
    Copies& state = copies();
    std::unique_lock guard(state.lock);
    while (!state.pending.empty()) {
        const Line line = std::move(state.pending.front());
        state.pending.pop_front();
        guard.unlock();
        append(line.path, line.bytes);
        guard.lock();
    }
    // Cleared under the same lock that found the queue empty, so a line arriving later sees false
    // and starts a new job; none is left stranded.
    state.writing = false;
    state.drained.notify_all();
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    Copies& state = copies();
    QtMessageHandler previous = nullptr;
    {
        const std::lock_guard guard(state.lock);
        previous = state.previous;
        const auto file = context.category ? state.files.constFind(QByteArray(context.category)) : state.files.cend();
        if (file != state.files.cend()) {
            // The time is taken under the lock, so queue order and time order follow each other.
            const QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' '
                + levelName(type) + ' ' + message.toUtf8() + '\n';
            state.pending.push_back({*file, line});
            if (!state.writing) {
                state.writing = true;
                workPool().start(&writePending);
            }
        }
    }
    // Called after the lock is released, so a slow earlier handler does not hold up other threads
    // here.
    if (previous)
        previous(type, context, message);
}

} // namespace

void append(const QString& path, const QByteArray& bytes)
{
    QFile existing(path);
    if (existing.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly)) {
        existing.write(bytes);
        return;
    }
    // NewOnly refuses a file that exists, so one that merely failed to open above is not emptied.
    // If this open fails too, the bytes are dropped without a report.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile created(path);
    if (created.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        created.write(bytes);
}

void copyCategory(const QByteArray& category, const QString& path)
{
    Copies& state = copies();
    const std::lock_guard guard(state.lock);
    state.files.insert(category, path);
    // Installing twice would return `handle` itself as the previous handler, and it would then
    // call itself without end. A message on another thread during the install waits for the lock
    // and so finds `previous` set.
    if (!state.installed) {
        state.installed = true;
        state.previous = qInstallMessageHandler(&handle);
    }
}

void flush()
{
    Copies& state = copies();
    std::unique_lock guard(state.lock);
    state.drained.wait(guard, [&] { return !state.writing; });
}

} // namespace tarnwick::LogFile
