/*
 * Fetches the cloud files among the given URLs and reports progress until all are here, the
 * provider stalls or the user cancels. The download coroutine lists the placeholders on the work
 * pool, queues the requests there without waiting, then awaits follow, which polls twice a second
 * and replaces its states with a refreshed copy each time. The request task and the polling share
 * the finished flag, set when no request was accepted, so that polling ends early. Summary
 * condenses the states into the text and fraction shown.
 */
#include "remote/cloud/CloudSync.h"

#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>

namespace tarnwick::CloudSync {
namespace {

constexpr qsizetype kMostFiles = 20000;
constexpr int kQueriesPerRefresh = 20;
constexpr auto kPollInterval = std::chrono::milliseconds(500);
constexpr auto kStallTime = std::chrono::seconds(15);

bool hasHiddenComponent(QByteArrayView relative)
{
    // A leading dot in any part counts, so "a/.b/c" is hidden although its own name is not.
    for (const QByteArrayView part : QByteArray::fromRawData(relative.data(), relative.size()).split('/')) {
        if (part.startsWith('.'))
            return true;
    }
    return false;
}

} // namespace

Summary::Summary(const States& states)
{
    total = int(states.size());
    for (const auto& [url, state] : states) {
        bytes += state.size;
        // Finished files add to the totals only; the pending name and the error come from the
        // first unfinished file that has one.
        if (state.done) {
            ++done;
            doneBytes += state.size;
            continue;
        }
        active = active || state.active;
        const QString name = displayName(url);
        if (!pending)
            pending = name;
        if (!error && state.error)
            error = name + QStringLiteral(": ") + *state.error;
    }
}

QString Summary::text(const QString& provider) const
{
    QString line;
    if (total == 1) {
        // Once the single file is done nothing is pending, hence the fallback text.
        line = pending.value_or(QStringLiteral("1 file")) + QStringLiteral(" — downloading from ") + provider
            + QStringLiteral(" · ") + formatBytes(bytes);
    } else {
        line = QStringLiteral("Downloading from %1 — %2 of %3 files").arg(provider).arg(done).arg(total);
        if (bytes >= 1)
            line += QStringLiteral(" · %1 of %2").arg(formatBytes(doneBytes), formatBytes(bytes));
    }
    if (error)
        line += QStringLiteral(" · ") + *error;
    return line;
}

double Summary::fraction() const
{
    // Bytes weigh the files by size: 30 of 120 bytes gives 0.25, however many files that is. When
    // no size is known the file count decides, and an empty list counts as complete, which also
    // avoids dividing by zero.
    if (bytes > 0)
        return double(doneBytes) / double(bytes);
    if (total < 1)
        return 1;
    return double(done) / double(total);
}

QList<Item> collectFiles(const QList<QUrl>& urls, qsizetype limit, bool includeHidden)
{
    QList<Item> items;
    for (const QUrl& url : urls) {
        // The limit covers all URLs together, so it is checked here between them and again inside
        // each folder's walk.
        if (items.size() >= limit)
            break;
        if (!includeHidden && lastPathComponent(url).startsWith(u'.'))
            continue;
        const QByteArray path = nativePath(url);
        const auto status = entryStatus(path);
        if (!status)
            continue;
        if (status->type == EntryStatus::Type::file) {
            items.append({url, status->size});
            continue;
        }
        if (!status->isFolder())
            continue;
        walkTree(path, [&](const TreeEntry& entry) {
            // The whole relative path is tested, so files below a hidden folder are left out too.
            if (entry.isFolder || (!includeHidden && hasHiddenComponent(entry.relative)))
                return true;
            const auto file = entryStatus(entry.path);
            if (file && file->type == EntryStatus::Type::file)
                items.append({fileURL(entry.path), file->size});
            return items.size() < limit;
        });
    }
    return items;
}

QCoro::Task<QList<Item>> placeholders(QList<QUrl> urls, std::function<bool(const Item&)> test)
{
    // The task runs on a pool thread and gets its own copies. The limit counts files before the
    // test, so placeholders beyond the first 20000 files are not found.
    auto found = QtConcurrent::run(&workPool(), [urls, test] {
        QList<Item> kept;
        for (const Item& item : collectFiles(urls, kMostFiles, false)) {
            if (test(item))
                kept.append(item);
        }
        return kept;
    });
    QList<Item> kept = co_await found;
    co_return kept;
}

void startDownloads(const QList<Item>& items, const CancelFlag& cancel,
                    const std::function<bool(const QUrl&)>& start, CancelFlag& finished)
{
    bool started = false;
    for (const Item& item : items) {
        // Cancelling stops further requests but takes back none already accepted; if it comes
        // before the first one, finished is set as well.
        if (!cancel.isCancelled() && start(item.url))
            started = true;
    }
    if (!started)
        finished.cancel();
}

// Builds a new list in the same order without touching the old one. Files already done are not
// checked again. Of 50 placeholders, the first 20 that get an answer use up the budget and the
// other 30 keep their last known activity and error; as files finish, the budget reaches further
// down the list. A query without an answer costs nothing.
States refreshStates(const States& states, const std::function<bool(const QUrl&)>& isDataless,
                     const std::function<std::optional<FileState>(const QUrl&)>& query)
{
    int budget = kQueriesPerRefresh;
    States refreshed;
    refreshed.reserve(states.size());
    for (const auto& [url, state] : states) {
        if (state.done) {
            refreshed.append({url, state});
            continue;
        }
        FileState next = state;
        const bool placeholder = isDataless(url);
        next.done = !placeholder;
        if (placeholder && budget > 0) {
            if (const auto answer = query(url)) {
                next.active = answer->active;
                next.error = answer->error;
                --budget;
            }
        }
        refreshed.append({url, next});
    }
    return refreshed;
}

// `progress` is held by reference across every suspension, so it must outlive this coroutine.
QCoro::Task<> follow(OperationProgress& progress, States states, QString title,
                     std::shared_ptr<CancelFlag> finished,
                     std::shared_ptr<const CloudPlaceholders> provider, std::shared_ptr<Clock> clock)
{
    progress.setDetail(Summary(states).text(title));
    progress.setFraction(0);
    Clock::Duration lastProgress = clock->now();
    int lastDone = 0;
    for (;;) {
        auto pause = clock->sleep(kPollInterval);
        co_await pause;
        if (progress.cancelled() || finished->isCancelled()) {
            progress.finish();
            co_return;
        }
        // The task works on a copy of the states, and the provider is kept alive by the captured
        // pointer.
        auto refresh = QtConcurrent::run(&workPool(), [states, provider] {
            return refreshStates(
                states, [&](const QUrl& file) { return provider->isDataless(file); },
                [&](const QUrl& file) { return provider->state(file); });
        });
        states = co_await refresh;
        const Summary summary(states);
        progress.setDetail(summary.text(title));
        progress.setFraction(summary.fraction());
        if (summary.done == summary.total) {
            progress.finish();
            co_return;
        }
        // Only another finished file restarts the stall time. An active download holds off the end
        // without restarting it, so after more than 15 seconds without a finished file the first
        // poll that finds nothing active ends the operation.
        if (summary.done > lastDone) {
            lastProgress = clock->now();
            lastDone = summary.done;
        } else if (!summary.active && clock->now() - lastProgress > kStallTime) {
            progress.finish();
            co_return;
        }
    }
}

QCoro::Task<qsizetype> download(QList<QUrl> urls, QString title, OperationProgress& progress,
                                std::shared_ptr<const CloudPlaceholders> provider,
                                std::shared_ptr<Clock> clock, std::optional<QString> jobTitle)
{
    auto finding = placeholders(urls, [provider](const Item& item) { return provider->isDataless(item.url); });
    const QList<Item> items = co_await finding;
    if (items.isEmpty())
        co_return 0;
    progress.start(jobTitle ? *jobTitle : localized(QStringLiteral("Downloading from %1")).arg(title));
    // A file counts only once it is complete, so the fraction of a single file would stay at 0
    // until the end.
    progress.setIndefinite(items.size() == 1);
    // Shared ownership, because polling can end while the request task is still running and about
    // to set the flag.
    auto finished = std::make_shared<CancelFlag>();
    // Not awaited: the downloads are asked for while the polling already runs.
    workPool().start([items, cancel = progress.cancelFlag(), provider, finished] {
        startDownloads(items, *cancel, [&](const QUrl& file) { return provider->startDownload(file); }, *finished);
    });
    States states;
    for (const Item& item : items)
        states.append({item.url, FileState{item.size, false, false, std::nullopt}});
    auto following = follow(progress, std::move(states), title, finished, provider, clock);
    co_await following;
    // The number of placeholders found, even if following ended before all of them arrived.
    co_return items.size();
}

} // namespace tarnwick::CloudSync
