/*
 * Runs an upscale request as a coroutine that hands one picture at a time to the work pool and
 * awaits its answer before taking the next. start clears the last run's results and queues run,
 * run collects outcomes and failures, and finish ends the running state and reloads the tabs. Pool
 * threads reach the job only through the shared cancel flag and the Post, whose queued progress
 * applyProgress filters by run and file. The job may be destroyed during a wait, so run is static
 * and holds it by QPointer.
 */
#include "media/upscale/UpscaleJob.h"

#include "core/files/FolderPaths.h"
#include "core/panes/ObservedField.h"
#include "core/panes/TabModel.h"
#include "platform/Error.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QDateTime>
#include <QMetaObject>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <mutex>

namespace tarnwick {

// Where a pool thread posts a file's progress: gone with the job.
struct UpscaleJob::Post {
    // Guards job: held by a pool thread from its null test until its call is queued, and by the
    // destructor while it clears the pointer.
    std::mutex lock;
    UpscaleJob* job = nullptr;
};

UpscaleJob::Worker UpscaleJob::standardWorker(Upscaler::Backend backend)
{
    // The lambda owns the backend, so a worker can outlive the call that made it.
    return [backend = std::move(backend)](const Upscaler::FileOrder& order,
                                          const std::function<void(double)>& progress,
                                          const std::function<bool()>& isCancelled) {
        return Upscaler::upscaleFile(order, progress, isCancelled, backend);
    };
}

UpscaleJob::UpscaleJob(Worker work, QObject* parent)
    : QObject(parent), work_(std::move(work)), post_(std::make_shared<Post>())
{
    post_->job = this;
}

UpscaleJob::~UpscaleJob()
{
    // The flag goes up first so that work still on a pool thread can end early. Taking the lock
    // then waits for a post in progress; later ones find null and return. Calls already queued to
    // this object are discarded by Qt along with it.
    flag_->cancel();
    const std::lock_guard held(post_->lock);
    post_->job = nullptr;
}

void UpscaleJob::start(const Request& request, TabModel* targetTab, TabModel* sourceTab)
{
    if (running_ || request.sources.isEmpty())
        return;
    // Progress still queued from the previous run carries the old number and is ignored from here
    // on.
    ++runNumber_;
    storeObserved(this, running_, true, &UpscaleJob::runningChanged);
    storeObserved(this, current_, std::optional<QUrl>(), &UpscaleJob::currentChanged);
    storeObserved(this, fileProgress_, 0.0, &UpscaleJob::fileProgressChanged);
    storeObserved(this, overall_, 0.0, &UpscaleJob::overallChanged);
    storeObserved(this, outcomes_, QList<Outcome>{}, &UpscaleJob::outcomesChanged);
    storeObserved(this, failures_, QList<Failure>{}, &UpscaleJob::failuresChanged);
    // The flag is shared by successive runs, so an earlier stop would otherwise end this one
    // before its first file. Resetting here rather than in run lets a stop that comes before the
    // event loop turns still count.
    flag_->reset();
    QTimer::singleShot(0, this, [this, request, target = QPointer<TabModel>(targetTab),
                                 source = QPointer<TabModel>(sourceTab)] {
        // A QCoro task starts at once and carries on when its returned object is dropped, so
        // nothing keeps it.
        run(QPointer<UpscaleJob>(this), request, target, source);
    });
}

void UpscaleJob::stop()
{
    flag_->cancel();
}

std::function<void(double)> UpscaleJob::progressFor(quint64 runNumber, qsizetype index, double total) const
{
    return [post = post_, runNumber, index, total](double fraction) {
        const std::lock_guard held(post->lock);
        if (!post->job)
            return;
        UpscaleJob* job = post->job;
        // Queued because the fields belong to the job's thread while this runs on a pool thread.
        QMetaObject::invokeMethod(
            job, [job, runNumber, index, fraction, total] { job->applyProgress(runNumber, index, fraction, total); },
            Qt::QueuedConnection);
    };
}

void UpscaleJob::applyProgress(quint64 runNumber, qsizetype index, double fraction, double total)
{
    // Drops late values: those of an earlier run, or of a file already answered, when fileIndex_
    // is -1 or a later index. Without this a queued value could pull the progress back.
    if (runNumber != runNumber_ || index != fileIndex_ || !running_)
        return;
    storeObserved(this, fileProgress_, fraction, &UpscaleJob::fileProgressChanged);
    // Finished files plus the part of this one: the second of four files at half gives (1 + 0.5) /
    // 4 = 0.375.
    storeObserved(this, overall_, (double(index) + fraction) / total, &UpscaleJob::overallChanged);
}

QCoro::Task<> UpscaleJob::run(QPointer<UpscaleJob> job, Request request, QPointer<TabModel> targetTab,
                              QPointer<TabModel> sourceTab)
{
    const qint64 startedMs = QDateTime::currentMSecsSinceEpoch();
    const double total = double(std::max<qsizetype>(request.sources.size(), 1));
    for (qsizetype index = 0; index < request.sources.size(); ++index) {
        if (job->flag_->isCancelled())
            break;
        const QUrl source = request.sources[index];
        storeObserved(job.data(), job->current_, std::optional<QUrl>(source), &UpscaleJob::currentChanged);
        storeObserved(job.data(), job->fileProgress_, 0.0, &UpscaleJob::fileProgressChanged);
        job->fileIndex_ = index;
        // The work holds its own worker and the shared flag: a job destroyed
        // meanwhile has raised that flag and is told nothing.
        const Upscaler::FileOrder order{source, request.factor, request.mode, request.denoise, request.folder};
        const std::function<void(double)> progress = job->progressFor(job->runNumber_, index, total);
        const Worker work = job->work_;
        const std::shared_ptr<CancelFlag> flag = job->flag_;
        // Both kinds of exception become an Answer on the pool thread, so one picture's failure
        // does not end the loop over the others.
        auto working = QtConcurrent::run(&workPool(), [work, order, progress, flag]() -> Answer {
            try {
                return {work(order, progress, [flag] { return flag->isCancelled(); }), {}};
            } catch (const Error& failure) {
                return {std::nullopt, failure.message()};
            } catch (const std::exception& failure) {
                return {std::nullopt, QString::fromLocal8Bit(failure.what())};
            }
        });
        const Answer answer = co_await working;
        // The job may have been destroyed during the wait; every line below uses it.
        if (!job)
            co_return;
        // Closes this file to progress still in the queue before overall_ moves to the file's end.
        job->fileIndex_ = -1;
        // Tested before the flag, so a picture that was written counts even when Stop was raised
        // meanwhile.
        if (answer.written) {
            storeObserved(job.data(), job->outcomes_, job->outcomes_ + QList<Outcome>{{source, *answer.written}},
                          &UpscaleJob::outcomesChanged);
        } else if (!job->flag_->isCancelled()) {
            // A failure that ends while Stop is raised is the stop's, never
            // the file's.
            storeObserved(job.data(), job->failures_, job->failures_ + QList<Failure>{{source, answer.failure}},
                          &UpscaleJob::failuresChanged);
        }
        // Failed files advance it too: after the first of four it is 0.25 either way.
        storeObserved(job.data(), job->overall_, double(index + 1) / total, &UpscaleJob::overallChanged);
    }
    job->finish(targetTab, sourceTab, startedMs);
}

void UpscaleJob::finish(TabModel* targetTab, TabModel* sourceTab, qint64 startedMs)
{
    // Stored before running_ drops, so a listener to runningChanged already reads this run's
    // length.
    storeObserved(this, seconds_, double(QDateTime::currentMSecsSinceEpoch() - startedMs) / 1000.0,
                  &UpscaleJob::secondsChanged);
    storeObserved(this, running_, false, &UpscaleJob::runningChanged);
    storeObserved(this, current_, std::optional<QUrl>(), &UpscaleJob::currentChanged);
    if (targetTab) {
        // The first written file, not the first source: if the first picture failed, the next
        // result is selected. Its name comes from the published URL, which may differ from the
        // planned one.
        if (!outcomes_.isEmpty())
            targetTab->selectWhenLoaded(lastPathComponent(outcomes_.first().second));
        targetTab->reload();
    }
    if (sourceTab && sourceTab != targetTab)
        sourceTab->reload();
}

} // namespace tarnwick
