/*
 * Runs one user-started job at a time, indexing folders or embedding what is missing, and shows
 * its state through `changed`. `start` filters the folders and adds them as roots before `run`;
 * `run` and `describePending` each pass `begin`, await blocking work on an indexing thread and end
 * in `finish`. That work sends its progress back through `report` and polls the flag `cancel`
 * raises. It points into the waiting coroutine's frame and at this object, so both must outlive
 * it.
 */
#include "search/indexer/VisualIndexJob.h"

#include "platform/text/Localization.h"
#include "search/index/VisualIndex.h"
#include "platform/threads/OnWorkPool.h"
#include "search/indexer/IndexingThreads.h"
#include "search/semantic/SemanticMatch.h"

#include <QMetaObject>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

// Both summaries end alike: the unreadable files when there are any, and
// the stop when the user stopped the job.
QString tail(qint64 unreadable, bool cancelled, qint64 unsaved = 0)
{
    // With 1 unreadable, 2 unsaved and a stop this gives ", 1 unreadable, 2 not saved · stopped";
    // with none of them it is empty.
    QString text;
    if (unreadable >= 1)
        text += u", "_s + QString::number(unreadable) + u" unreadable"_s;
    if (unsaved >= 1)
        text += u", "_s + QString::number(unsaved) + u" not saved"_s;
    if (cancelled)
        text += u" · stopped"_s;
    return text;
}

} // namespace

VisualIndexJob::VisualIndexJob(QObject* parent)
    : VisualIndexJob(Services(), parent)
{
}

VisualIndexJob::VisualIndexJob(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
{
    // Filled in here so that `describePending` can call it without a test.
    if (!services_.describer)
        services_.describer = [] { return SemanticMatch::availableEncoder(); };
}

VisualIndexJob& VisualIndexJob::shared()
{
    // Never deleted, so it stays usable while static objects are destroyed at exit.
    static VisualIndexJob* const job = new VisualIndexJob();
    return *job;
}

VisualIndex& VisualIndexJob::index() const
{
    return services_.index ? *services_.index : VisualIndex::shared();
}

QString VisualIndexJob::indexSummary(const IndexFolders::Result& result, bool cancelled)
{
    return u"Indexed "_s + QString::number(result.added) + u" new, "_s + QString::number(result.unchanged)
        + u" unchanged"_s + tail(result.unreadable, cancelled, result.unsaved);
}

QString VisualIndexJob::describeSummary(qint64 described, qint64 unreadable, bool cancelled)
{
    return u"Described "_s + countPhrase(described, u"file"_s) + tail(unreadable, cancelled);
}

QString VisualIndexJob::describingFeature()
{
    return localized(u"Describing files"_s);
}

QCoro::Task<> VisualIndexJob::start(QList<QUrl> folders)
{
    VisualIndex* const shown = &index();
    // Resolving the folders and the index's turns wait on the disk. Awaited
    // work captures only plain pointers to what this frame keeps: g++ 12
    // may destroy a temporary of an awaited call twice.
    const QList<QUrl> accepted = co_await onWorkPool([shown, given = &folders] {
        const QList<QUrl> kept = IndexFolders::indexable(*given);
        // Happens before `begin` is tried, so the roots are added even when another job runs and
        // `run` returns at once.
        for (const QUrl& folder : kept)
            shown->addRoot(folder);
        return kept;
    });
    // With no folder accepted the job never begins, and the last summary stays as it was.
    if (!accepted.isEmpty())
        co_await run(accepted);
}

bool VisualIndexJob::begin()
{
    // No suspension lies between this test and setting `running_`, so two calls on one thread
    // cannot both begin.
    if (running_)
        return false;
    running_ = true;
    progress_ = 0;
    summary_.reset();
    cancelled_ = false;
    // A new flag for each job: one still raised from the last job would stop this one at its first
    // check.
    flag_ = std::make_shared<CancelFlag>();
    Q_EMIT changed();
    return true;
}

QCoro::Task<> VisualIndexJob::run(QList<QUrl> folders)
{
    if (!begin())
        co_return;
    IndexFolders::Request request;
    request.folders = std::move(folders);
    request.flag = flag_;
    request.manual = true;
    request.progress = [this](const QUrl& file, double fraction) { report(file, fraction); };
    // A copy in this frame, because the work reads it through a pointer from another thread.
    const Services services = services_;
    std::optional<QString> failure;
    const IndexFolders::Result result =
        co_await IndexingThreads::run([given = &request, used = &services, shown = &index(), told = &failure] {
            // The encoders are put into this local copy, so the request's hold on them ends with
            // the work.
            IndexFolders::Request request = *given;
            // Roots an import brought in are refused here too, before the
            // next launch prunes them.
            request.folders = IndexFolders::indexable(request.folders);
            request.encoders = used->encoders();
            const IndexFolders::Result counts = IndexFolders::indexFolders(*shown, request, used->options);
            *told = shown->openFailure();
            return counts;
        });
    // Counts of an index that keeps nothing would only mislead.
    finish(failure ? *failure : indexSummary(result, cancelled_), true);
}

QCoro::Task<> VisualIndexJob::describePending()
{
    if (!begin())
        co_return;
    struct Described {
        std::optional<EmbeddingTasks::CatchUp> counts;
        QString unavailable;
    };
    // Keeps the flag alive for the work, which holds only a raw pointer to it.
    const std::shared_ptr<CancelFlag> flag = flag_;
    const Services services = services_;
    const Described described =
        co_await IndexingThreads::run([this, cancel = flag.get(), used = &services, shown = &index()] {
            const std::shared_ptr<SemanticEncoder> encoder = used->describer();
            // No counts marks the case where nothing could be tried; the message is built here,
            // still off the main thread.
            if (!encoder)
                return Described{std::nullopt, IndexerEncoders::unavailableMessage(describingFeature())};
            const auto progress = [this](const QUrl& file, double fraction) { report(file, fraction); };
            return Described{EmbeddingTasks::embedMissing(*shown, *encoder, progress,
                                                          [cancel] { return cancel->isCancelled(); }, used->sources),
                             {}};
        });
    // Without an encoder no file was reported, so `current_` is left alone. Otherwise missed files
    // are shown as unreadable: 2 missed adds ", 2 unreadable".
    if (!described.counts)
        finish(described.unavailable, false);
    else
        finish(describeSummary(described.counts->embedded, described.counts->missed, cancelled_), true);
}

void VisualIndexJob::cancel()
{
    // Repeated calls send `changed` once. The job still counts as running until the work notices
    // the flag and `finish` is reached.
    if (!cancelled_) {
        cancelled_ = true;
        Q_EMIT changed();
    }
    flag_->cancel();
}

void VisualIndexJob::report(const QUrl& file, double fraction)
{
    // From the working thread: each report is a queued call of its own, so
    // every fraction is shown and none overtakes another.
    QMetaObject::invokeMethod(
        this,
        [this, file, fraction] {
            // Runs on this object's thread, so the fields need no lock; a report equal to the last
            // one sends no signal.
            if (progress_ == fraction && current_ == file)
                return;
            progress_ = fraction;
            current_ = file;
            Q_EMIT changed();
        },
        Qt::QueuedConnection);
}

void VisualIndexJob::finish(std::optional<QString> summary, bool clearCurrent)
{
    // The fields are all set before the signal, so a slot that reads them sees the finished state.
    // `progress_` keeps its last value until the next `begin`.
    running_ = false;
    if (clearCurrent)
        current_.reset();
    summary_ = std::move(summary);
    Q_EMIT changed();
}

} // namespace tarnwick
