#include "core/fileops/ItemCopyTask.h"

#include "core/fileops/FileCopier.h"
#include "platform/files/NativePath.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QMetaObject>
#include <QtConcurrent>

#include <atomic>
#include <memory>

namespace tarnwick::FileOps {
namespace {

// The copy or move itself; throws what the engine throws.
void transfer(const QUrl& source, const QUrl& target, bool move, ProgressThrottle& throttle,
              const CancelFlag& cancel)
{
    const FileCopier::Progress progress = [&throttle](qint64 bytes) { throttle.report(bytes); };
    const FileCopier::CancelProbe isCancelled = [&cancel] { return cancel.isCancelled(); };
    if (move) {
        FileCopier::move(source, target, progress, isCancelled);
        return;
    }
    FileCopier::copy(source, target, true, progress, isCancelled);
}

// What the worker reported and what of it the main thread has shown.
struct Reports {
    std::atomic<qint64> posted{-1};
    qint64 shown = -1;
    bool inHand = true;
};

// A report posted by the worker may reach the main thread only after the
// batch has moved on to its next item (a finished future resumes the batch
// at once); `inHand` is cleared then, so a late report cannot put the old
// item and counter back on screen.
ProgressThrottle::Handler showingOnMainThread(const ItemReport& report, std::shared_ptr<Reports> reports)
{
    return [report, reports = std::move(reports)](qint64 done) {
        reports->posted.store(done);
        QMetaObject::invokeMethod(
            report.progress,
            [report, reports, done] {
                if (!reports->inHand)
                    return;
                showProgress(report, done);
                reports->shown = done;
            },
            Qt::QueuedConnection);
    };
}

template <typename Result, typename Work>
QCoro::Task<Result> inBackground(ItemReport report, Work work)
{
    auto reports = std::make_shared<Reports>();
    auto throttle = std::make_shared<ProgressThrottle>(showingOnMainThread(report, reports));
    std::shared_ptr<CancelFlag> cancel = report.progress->cancelFlag();
    // Named steps, not one expression: g++ 12 destroys temporaries inside a
    // co_await expression twice.
    QFuture<Result> running =
        QtConcurrent::run(&workPool(), [throttle, cancel, work] { return work(*throttle, *cancel); });
    Result result = co_await running;
    // A copy that ended before it was awaited resumes here before its
    // reports reach the main thread: the last of them is shown now, so the
    // item's progress is on screen before the batch goes on.
    if (const qint64 last = reports->posted.load(); last >= 0 && last != reports->shown)
        showProgress(report, last);
    reports->inHand = false;
    co_return result;
}

} // namespace

CopyOutcome copyOne(const QUrl& source, const QUrl& target, bool move, ProgressThrottle& throttle,
                    const CancelFlag& cancel)
{
    using Ending = CopyOutcome::Ending;
    const auto arrived = [&target](std::optional<QString> message, bool sourceStays) {
        return CopyOutcome{Ending::arrived, std::move(message), sourceStays,
                           entryIdentity(nativePath(target))};
    };
    try {
        transfer(source, target, move, throttle, cancel);
    } catch (const FileCopier::Cancelled&) {
        return {Ending::cancelled};
    } catch (const FileCopier::OriginalStays& stays) {
        return arrived(stays.message(), true);
    } catch (const FileCopier::OriginalPartlyDeleted& partly) {
        return arrived(partly.message(), false);
    } catch (const Error& failure) {
        return {Ending::failed, failure.message()};
    }
    return arrived(std::nullopt, false);
}

CopyOutcome copyStep(const QUrl& source, const QUrl& target, bool move, ProgressThrottle& throttle,
                     const CancelFlag& cancel)
{
    CopyOutcome outcome = copyOne(source, target, move, throttle, cancel);
    if (outcome.sourceStays) {
        outcome.ending = CopyOutcome::Ending::failed;
        outcome.sourceStays = false;
    }
    return outcome;
}

void showProgress(const ItemReport& report, qint64 done)
{
    const qint64 sum = report.before + done;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - report.start;
    OperationProgress& progress = *report.progress;
    progress.setDetail(FileCopier::progressText(sum, report.total, elapsed.count()));
    progress.setFraction(double(sum) / double(report.total));
    progress.setItem(report.name);
    progress.setCounter(report.counter);
}

QCoro::Task<CopyOutcome> copyOneInBackground(QUrl source, QUrl target, bool move, ItemReport report)
{
    return inBackground<CopyOutcome>(
        std::move(report), [source, target, move](ProgressThrottle& throttle, const CancelFlag& cancel) {
            return copyOne(source, target, move, throttle, cancel);
        });
}

QCoro::Task<CopyOutcome> copyStepInBackground(QUrl source, QUrl target, bool move, ItemReport report)
{
    return inBackground<CopyOutcome>(
        std::move(report), [source, target, move](ProgressThrottle& throttle, const CancelFlag& cancel) {
            return copyStep(source, target, move, throttle, cancel);
        });
}

} // namespace tarnwick::FileOps
