/*
 * Runs a batch of reductions on the thread pool while keeping all the run's state on the job's own
 * thread. `start` resets the results and has the output keys worked out on the pool; `begin`
 * receives them and `fill` launches sources up to the limit. Each task posts its answer through
 * the Mailbox to `record`, which files it, calls `fill` again and calls `end` once nothing is
 * working. Posts carry the generation of their run, so those of an earlier run are dropped.
 */
#include "media/compressor/CompressionJob.h"

#include "core/files/FolderPaths.h"
#include "core/panes/ObservedField.h"
#include "core/panes/TabModel.h"
#include "media/compressor/FileSize.h"
#include "media/compressor/OfficeReduction.h"
#include "media/compressor/OutputClaims.h"
#include "media/compressor/PdfAsImages.h"
#include "media/compressor/PdfKeepingText.h"
#include "media/compressor/PictureReduction.h"
#include "media/compressor/VideoReduction.h"
#include "platform/Error.h"

#include <QMetaObject>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <limits>
#include <mutex>

using namespace Qt::StringLiterals;

namespace tarnwick {

using Compressor::Outcome;
using Compressor::SourceSwap;

// Where the pool threads post to: the job while it lives. Posting happens
// under the lock, so a job being destroyed is never posted to, and what was
// posted before goes with it.
struct CompressionJob::Mailbox {
    std::mutex lock;
    CompressionJob* job = nullptr;

    // Calls `call` with the job on the main thread, unless the job is gone.
    template <typename Call>
    void post(Call call)
    {
        // Held across both the test and the post, so the destructor cannot clear `job` between
        // them.
        const std::lock_guard held(lock);
        if (job)
            QMetaObject::invokeMethod(
                job, [target = job, call = std::move(call)]() mutable { call(*target); }, Qt::QueuedConnection);
    }
};

// Exists from `start` until `end`; a null `run_` means that there is no run to answer to.
struct CompressionJob::Run {
    Request request;
    QList<QUrl> pending;
    QHash<QUrl, QString> keys;      // every source's output key
    QHash<QUrl, QString> inFlight;  // the running sources' keys
    // How many sources may be reduced at once; `start` lowers it to 1 for PDFs.
    qsizetype limit = 2;
    qsizetype working = 0;
    QPointer<TabModel> revealTab;
    QPointer<TabModel> sourceTab;
};

CompressionJob::Reducer CompressionJob::standardReducer()
{
    // Captures nothing, so pool tasks can each call their own copy. Progress and cancelling reach
    // only the reducers that take them: a picture is given neither and runs to its end.
    return [](const QUrl& source, qint64 targetBytes, const Request& request,
              const std::function<void(double)>& progress, const CancelFlag& flag) -> Outcome {
        const auto isCancelled = [&flag] { return flag.isCancelled(); };
        switch (request.group) {
        case CompressSheet::Group::images:
            return Compressor::reducePicture(source, targetBytes, request.allowJPEG, request.imageMethod,
                                             request.lockResolution, request.destination);
        case CompressSheet::Group::video:
            return Compressor::reduceVideo(source, targetBytes, request.codec, request.destination,
                                           Compressor::VideoContainer::mp4, request.lockResolution, progress,
                                           isCancelled);
        case CompressSheet::Group::pdf:
            // Pages redrawn as pictures would change their pixel size.
            if (request.pdfMethod == Compressor::PDFMethod::pagesAsImages && !request.lockResolution)
                return Compressor::reducePDFAsImages(source, targetBytes, request.destination, flag);
            return Compressor::reducePDF(source, targetBytes, request.destination, request.lockResolution, &flag);
        case CompressSheet::Group::office:
            return Compressor::reduceOffice(source, targetBytes, request.destination, request.codec,
                                            request.lockResolution, progress, isCancelled);
        }
        Q_UNREACHABLE();
    };
}

CompressionJob::CompressionJob(Reducer reduce, FileOps::TrashAction trash, OperationJournal* journal,
                               QObject* parent)
    : QObject(parent),
      reduce_(std::move(reduce)),
      trash_(std::move(trash)),
      journal_(journal),
      mailbox_(std::make_shared<Mailbox>())
{
    mailbox_->job = this;
}

CompressionJob::~CompressionJob()
{
    // Waits for a post under way. Tasks that outlive the job share ownership of the mailbox and
    // find null here afterwards.
    const std::lock_guard held(mailbox_->lock);
    mailbox_->job = nullptr;
}

void CompressionJob::start(const Request& request, TabModel* revealTab, TabModel* sourceTab)
{
    if (running_)
        return;
    ++generation_;
    storeObserved(this, running_, true, &CompressionJob::runningChanged);
    storeObserved(this, active_, QList<QUrl>{}, &CompressionJob::activeChanged);
    meter_ = Compressor::ReduceProgress<QUrl>::forRun(request.files.size());
    Q_EMIT meterChanged();
    if (!outcomes_.isEmpty()) {
        outcomes_.clear();
        Q_EMIT outcomesChanged();
    }
    if (!failures_.isEmpty()) {
        failures_.clear();
        Q_EMIT failuresChanged();
    }
    storeObserved(this, cancelled_, false, &CompressionJob::cancelledChanged);
    // The tasks share this flag. The run before ended only after each of its tasks had posted its
    // answer, so no earlier reduction still looks at it.
    flag_->reset();
    // A file listed twice keeps its first position.
    QHash<QUrl, qsizetype> order;
    // For the files a, b, a this stores a at 0 and b at 1.
    for (qsizetype index = 0; index < request.files.size(); ++index)
        if (!order.contains(request.files[index]))
            order.insert(request.files[index], index);
    storeObserved(this, order_, std::move(order), &CompressionJob::orderChanged);

    run_ = std::make_unique<Run>();
    run_->request = request;
    run_->pending = request.files;
    run_->limit = request.group == CompressSheet::Group::pdf ? 1 : 2;
    run_->revealTab = revealTab;
    run_->sourceTab = sourceTab;

    // The keys ask each volume whether it folds case, which may wait on a
    // slow disk: worked out on the pool, and the run begins with them.
    const quint64 generation = generation_;
    (void)QtConcurrent::run([mailbox = mailbox_, generation, files = request.files,
                             destination = request.destination] {
        // Each distinct source is asked once, however often it is listed.
        QHash<QUrl, QString> keys;
        for (const QUrl& file : files)
            if (!keys.contains(file))
                keys.insert(file, Compressor::reduceOutputKey(file, destination));
        mailbox->post([generation, keys = std::move(keys)](CompressionJob& job) mutable {
            job.begin(generation, std::move(keys));
        });
    });
}

void CompressionJob::begin(quint64 generation, QHash<QUrl, QString> keys)
{
    if (generation != generation_ || !run_)
        return;
    run_->keys = std::move(keys);
    // With no files, or after a cancel that came while the keys were worked out, nothing is
    // launched; no `record` would follow, so the run has to be ended here.
    fill();
    if (run_->working == 0)
        end();
}

// Launches the first pending source whose output key no running source holds, until the limit is
// reached, so two tasks never write the same output at once. Say a and b share a key, c has
// another and the limit is 2: a starts, b is passed over, c starts, and b gets its turn once a is
// recorded. A file listed twice waits for itself in the same way.
void CompressionJob::fill()
{
    while (run_->inFlight.size() < run_->limit && !cancelled_) {
        const QList<QString> claimed = run_->inFlight.values();
        const QSet<QString> busy(claimed.begin(), claimed.end());
        qsizetype next = -1;
        for (qsizetype index = 0; index < run_->pending.size() && next < 0; ++index)
            if (!busy.contains(run_->keys.value(run_->pending[index])))
                next = index;
        // Either nothing is pending or every pending key is busy; `record` calls again when a key
        // comes free.
        if (next < 0)
            return;
        launch(run_->pending.takeAt(next));
    }
}

void CompressionJob::launch(const QUrl& source)
{
    run_->inFlight.insert(source, run_->keys.value(source));
    ++run_->working;
    active_.append(source);
    Q_EMIT activeChanged();
    meter_.begin(source);
    Q_EMIT meterChanged();

    const quint64 generation = generation_;
    // Called on a pool thread, so it only posts; `reportProgress` touches the meter on the job's
    // thread.
    const std::function<void(double)> progress = [mailbox = mailbox_, generation, source](double fraction) {
        mailbox->post([generation, source, fraction](CompressionJob& job) {
            job.reportProgress(generation, source, fraction);
        });
    };
    (void)QtConcurrent::run([mailbox = mailbox_, reduce = reduce_, trash = trash_, request = run_->request,
                             flag = flag_, generation, source, progress] {
        Answer answer;
        try {
            // Sized when the task runs, not at `start`: 8,000,000 bytes at a ratio of 0.25 give a
            // target of 2,000,000.
            const qint64 target = qint64(double(Compressor::fileSize(source)) * request.ratio);
            Outcome outcome = reduce(source, target, request, progress, *flag);
            // Replacing takes two halves: the swap of the files happens here on the pool, and
            // `settleSwap` completes it with the journal in `record`.
            answer = request.replace ? Compressor::swapInCopy(source, std::move(outcome), trash)
                                     : SourceSwap{std::move(outcome), {}};
        } catch (const Error& failure) {
            answer = failure.message();
        } catch (const std::exception& failure) {
            answer = QString::fromLocal8Bit(failure.what());
        }
        // Reached after success and after a caught error alike: without an answer `working` would
        // never fall and the run would not end.
        mailbox->post([generation, source, answer = std::move(answer)](CompressionJob& job) mutable {
            job.record(generation, source, std::move(answer));
        });
    });
}

void CompressionJob::reportProgress(quint64 generation, const QUrl& source, double fraction)
{
    // A fraction may arrive from an earlier run or for a source already recorded; neither may
    // touch the meter.
    if (generation != generation_ || !active_.contains(source))
        return;
    meter_.update(source, fraction);
    Q_EMIT meterChanged();
}

qsizetype CompressionJob::rank(const QUrl& source) const
{
    // A source not in the order sorts behind all the others.
    return order_.value(source, std::numeric_limits<qsizetype>::max());
}

void CompressionJob::record(quint64 generation, const QUrl& source, Answer answer)
{
    if (generation != generation_ || !run_)
        return;
    const qsizetype mine = rank(source);
    // Finds the place that keeps a list in the order of the request, although tasks finish in any
    // order. With a, b and c ranked 0, 1 and 2, a list holding a and c takes b at index 1. An
    // equal rank is passed over, so a repeated file lands behind its earlier entry.
    const auto after = [&](const auto& list) {
        qsizetype index = 0;
        while (index < list.size() && rank(list[index].first) <= mine)
            ++index;
        return index;
    };
    if (QString* message = std::get_if<QString>(&answer)) {
        failures_.insert(after(failures_), {source, *message});
        Q_EMIT failuresChanged();
    } else {
        SourceSwap& swap = std::get<SourceSwap>(answer);
        OperationJournal& journal = journal_ ? *journal_ : OperationJournal::shared();
        Outcome outcome =
            run_->request.replace ? Compressor::settleSwap(std::move(swap), journal) : std::move(swap.outcome);
        outcomes_.insert(after(outcomes_), {source, std::move(outcome)});
        Q_EMIT outcomesChanged();
    }
    if (active_.removeAll(source) > 0)
        Q_EMIT activeChanged();
    meter_.finish(source);
    Q_EMIT meterChanged();

    // The key and the place must be given back before `fill`, which would otherwise still see this
    // source as running. Only if `fill` starts nothing and no other task is left does the run end.
    run_->inFlight.remove(source);
    --run_->working;
    fill();
    if (run_->working == 0)
        end();
}

void CompressionJob::end()
{
    // Taken out first, so a listener that starts a new run on `runningChanged` finds the slot
    // free, while the tabs of this run stay at hand.
    const std::unique_ptr<Run> run = std::move(run_);
    storeObserved(this, active_, QList<QUrl>{}, &CompressionJob::activeChanged);
    storeObserved(this, running_, false, &CompressionJob::runningChanged);
    if (run->revealTab) {
        // The selection is asked for before the reload that is to show the file. A tab closed
        // during the run reads as null and is skipped.
        if (!outcomes_.isEmpty())
            run->revealTab->selectWhenLoaded(lastPathComponent(outcomes_.first().second.url));
        run->revealTab->reload();
    }
    // One tab in both roles is reloaded once.
    if (run->sourceTab && run->sourceTab != run->revealTab)
        run->sourceTab->reload();
}

// Stops further launches through `cancelled_` and tells running reducers through the flag. Tasks
// under way still post their answers, and the run ends with the last of them; pending sources get
// neither an outcome nor a failure.
void CompressionJob::cancel()
{
    storeObserved(this, cancelled_, true, &CompressionJob::cancelledChanged);
    flag_->cancel();
}

QString CompressionJob::statusText() const
{
    // Joined from its pieces, as the file names are the message.
    if (active_.isEmpty())
        return u"Reducing…"_s;
    if (active_.size() == 1)
        return u"Reducing "_s + lastPathComponent(active_.first()) + u'…';
    // Two names are enough, as `limit` is never above 2.
    return u"Reducing "_s + lastPathComponent(active_[0]) + u" and "_s + lastPathComponent(active_[1]) + u'…';
}

double CompressionJob::currentFileFraction() const
{
    // Follows the source that was launched first among those running; one the meter has no entry
    // for reads as 0.
    return active_.isEmpty() ? 0 : meter_.files.value(active_.first(), 0);
}

} // namespace tarnwick
