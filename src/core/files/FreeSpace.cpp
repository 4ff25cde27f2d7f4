/*
 * Answers from a cache keyed by standardized path and refreshes it through a background read.
 * freeSpace starts the read but returns what is already known; finish later stores the answer and
 * signals a change, after which asking again gives the new number.
 */
#include "core/files/FreeSpace.h"

#include "core/files/ResolvedPath.h"
#include "platform/files/NativePath.h"
#include "platform/mounts/Volumes.h"
#include "platform/threads/AnswerOnMainThread.h"
#include "platform/threads/WorkPool.h"

#include <QCoreApplication>
#include <QPointer>

namespace tarnwick {

FreeSpace::FreeSpace(std::shared_ptr<Clock> clock, Reader read, QObject* parent)
    : QObject(parent), clock_(std::move(clock)), read_(std::move(read))
{
    if (!read_)
        read_ = [](const QUrl& folder) { return Volumes::availableCapacity(nativePath(folder)); };
}

FreeSpace& FreeSpace::shared()
{
    static FreeSpace* instance = new FreeSpace(Clock::system(), {}, QCoreApplication::instance());
    return *instance;
}

std::optional<qint64> FreeSpace::freeSpace(const QUrl& folder)
{
    const QString key = standardizedPath(folder);
    const auto checked = checked_.constFind(key);
    const bool old = checked == checked_.cend() || clock_->now() - *checked >= kInterval;
    if (old && !pending_.contains(key)) {
        pending_.insert(key);
        QPointer<FreeSpace> self(this);
        // The worker gets its own copies of the reader and the folder and uses no member; self is
        // tested only when the answer arrives.
        answerOnMainThread(workPool(), [read = read_, folder] { return read(folder); },
                           [self, key](std::optional<qint64> bytes) {
                               if (self)
                                   self->finish(key, bytes);
                           });
    }
    const auto value = values_.constFind(key);
    return value == values_.cend() ? std::nullopt : std::optional<qint64>(*value);
}

void FreeSpace::finish(const QString& key, std::optional<qint64> bytes)
{
    pending_.remove(key);
    // Stamped when the read ends, even a failed one, so failures are not retried on each call:
    // after a read ending at 100 s, the next may start at 115 s.
    checked_.insert(key, clock_->now());
    if (const auto known = values_.constFind(key); bytes && (known == values_.cend() || *known != *bytes)) {
        values_.insert(key, *bytes);
        Q_EMIT valuesChanged();
    }
}

} // namespace tarnwick
