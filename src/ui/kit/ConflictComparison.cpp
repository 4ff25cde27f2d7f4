/*
 * Builds the two comparison rows from the question and, where it leaves values open, from what the
 * disk reports. readConflictComparison picks the paths to read, waits for the answers and hands
 * them to compareConflict, which touches no disk itself. Both ask readsDestination and
 * readsSource, so a status counts only for an item that was meant to be read.
 */
#include "ui/kit/ConflictComparison.h"

#include "core/files/FileFormatting.h"
#include "core/files/FileItem.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/DiskQuestions.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QCoro/QCoroFuture>
#include <QPromise>

#include <limits>
#include <memory>

namespace tarnwick {
namespace {

constexpr quint64 kNewerNanoseconds = 2'000'000'000;
constexpr qint64 kNanosecondsPerMillisecond = 1'000'000;

// A date of the question in nanoseconds, held within range: the distant
// past lies beyond what nanoseconds since 1970 can count.
qint64 nanoseconds(const QDateTime& date)
{
    const qint64 milliseconds = date.toMSecsSinceEpoch();
    // About 9.22e12 ms, which is in the year 2262. Beyond it the multiplication below would
    // overflow, so the result is held at the end of the range instead.
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / kNanosecondsPerMillisecond;
    if (milliseconds > limit)
        return std::numeric_limits<qint64>::max();
    if (milliseconds < -limit)
        return std::numeric_limits<qint64>::min();
    return milliseconds * kNanosecondsPerMillisecond;
}

// One side: the question's values first, then the disk's.
struct Side {
    qint64 size = 0;
    std::optional<QDateTime> shown;
    std::optional<qint64> modified;
};

Side side(const std::optional<qint64>& size, const std::optional<QDateTime>& date,
          const std::optional<EntryStatus>& onDisk)
{
    Side made;
    made.size = size.value_or(onDisk ? onDisk->size : 0);
    // The question's date wins over the disk's; an invalid one counts as unset.
    if (date && date->isValid()) {
        made.shown = *date;
        made.modified = nanoseconds(*date);
    } else if (onDisk && onDisk->modified) {
        // The comparison keeps the full nanoseconds; only the shown date is cut to milliseconds.
        made.modified = onDisk->modified;
        qint64 milliseconds = *onDisk->modified / kNanosecondsPerMillisecond;
        // Division cuts toward zero, so a time before 1970 with a remainder is moved one down: -1
        // ns gives 0, then -1 ms.
        if (*onDisk->modified % kNanosecondsPerMillisecond < 0)
            --milliseconds;
        made.shown = QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
    }
    return made;
}

QString dateText(const std::optional<QDateTime>& date)
{
    if (!date || *date == distantPast())
        return QStringLiteral("—");
    return fileDateFormatter.string(*date);
}

bool isLocal(const QUrl& url)
{
    return url.isLocalFile();
}

} // namespace

bool readsDestination(const ConflictQuestion& question)
{
    return isLocal(question.dst) && !question.onServer;
}

bool readsSource(const ConflictQuestion& question)
{
    return isLocal(question.src) && !question.srcSize;
}

bool isNewer(std::optional<qint64> later, std::optional<qint64> earlier)
{
    // Ordering is checked first, because the unsigned subtraction below would wrap to a huge
    // number if later came before earlier.
    if (!later || !earlier || *later < *earlier)
        return false;
    // Unsigned, the difference of two ordered times never overflows.
    return quint64(*later) - quint64(*earlier) >= kNewerNanoseconds;
}

ConflictComparison compareConflict(const ConflictQuestion& question, const std::optional<EntryStatus>& destination,
                                   const std::optional<EntryStatus>& source)
{
    const Side there = side(question.dstSize, question.dstDate, readsDestination(question) ? destination : std::nullopt);
    const Side incoming = side(question.srcSize, question.srcDate, readsSource(question) ? source : std::nullopt);
    const QString newer = localized(QStringLiteral("newer"));
    ConflictComparison comparison;
    comparison.destination = {
        question.onServer ? localized(QStringLiteral("On the server")) : localized(QStringLiteral("In the folder")),
        formatBytes(there.size), dateText(there.shown),
        question.canResume ? localized(QStringLiteral("smaller — unfinished?"))
        : isNewer(there.modified, incoming.modified) ? newer
                                                     : QString()};
    // The source's badge doesn't look at canResume, so a resumable clash can carry a badge on both
    // rows.
    comparison.source = {localized(QStringLiteral("Copying")), formatBytes(incoming.size), dateText(incoming.shown),
                         isNewer(incoming.modified, there.modified) ? newer : QString()};
    return comparison;
}

// The question is taken by value: the coroutine still needs it after the wait, when the caller's
// argument may be gone.
QCoro::Task<ConflictComparison> readConflictComparison(ConflictQuestion question)
{
    using Answers = QHash<QString, std::optional<EntryStatus>>;
    // The same strings serve as the paths asked and as the keys looked up at the end, so both must
    // come from one place.
    const QString destinationPath = standardizedPath(question.dst);
    const QString sourcePath = standardizedPath(question.src);
    QList<QString> paths;
    if (readsDestination(question))
        paths.append(destinationPath);
    if (readsSource(question))
        paths.append(sourcePath);

    // A QPromise can't be copied; sharing it lets the callback be copied while each copy still
    // answers the same future.
    auto arrived = std::make_shared<QPromise<Answers>>();
    arrived->start();
    // Lives as long as this task waits: answers after that are dropped.
    QObject waiting;
    DiskQuestions::ask<QString, std::optional<EntryStatus>>(
        paths, [](const QString& path) { return entryStatus(nativePath(path)); }, &waiting,
        [arrived](const Answers& answers, bool) {
            // Only the first call counts; a later one finds the future finished.
            if (arrived->future().isFinished())
                return;
            arrived->addResult(answers);
            arrived->finish();
        });
    QFuture<Answers> answering = arrived->future();
    const Answers answers = co_await answering;
    // A path that wasn't asked about has no entry, so value() gives an empty status for it.
    co_return compareConflict(question, answers.value(destinationPath), answers.value(sourcePath));
}

} // namespace tarnwick
