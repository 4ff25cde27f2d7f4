/*
 * Converts a list of files one after another on the work pool while the job stays on its own
 * thread. start clears the last run's state and queues run, which awaits one convertOne per file,
 * or makePDF for a single PDF of all pictures, and then hands over to finish for the Trash, the
 * tabs and the completion. Workers get copies of what they need and answer with an Outcome; the
 * cancel flag and the progress post are shared with them. After a wait the coroutines check that
 * the job still exists before they touch it.
 */
#include "media/convert/ConversionJob.h"

#include "core/files/FolderPaths.h"
#include "core/panes/TabModel.h"
#include "fonts/convert/FontConversion.h"
#include "media/audio/AudioConvert.h"
#include "media/convert/MediaOutput.h"
#include "media/convert/VideoConvert.h"
#include "media/documents/CombinedPDF.h"
#include "media/documents/DocumentConversion.h"
#include "media/images/PictureConversion.h"
#include "media/scene/ModelExport.h"
#include "media/subtitles/SubtitleConversion.h"
#include "platform/Error.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <mutex>

#include <sys/stat.h>

namespace tarnwick {
namespace {

// The quality documents are converted at, as the convert tool asks.
constexpr double kDocumentQuality = 0.9;

QUrl folderOf(const QUrl& file, const std::optional<QUrl>& destination)
{
    return destination ? *destination : fileURL(parentPath(file));
}

// Device and inode name a file whatever path leads to it, so a source and an output spelled
// differently still compare equal. lstat does not follow a link, which is therefore identified as
// itself; none when nothing is there.
std::optional<std::pair<dev_t, ino_t>> identity(const QUrl& url)
{
    struct stat status {};
    if (::lstat(nativePath(url).constData(), &status) != 0)
        return std::nullopt;
    return std::pair{status.st_dev, status.st_ino};
}

// The sources the trash may take: those whose every output is on the disk
// and none of them the source itself (an engine that answered its input).
QList<QUrl> verifiedSources(const QList<std::pair<QUrl, QList<QUrl>>>& produced)
{
    QList<QUrl> sources;
    QSet<QUrl> seen;
    for (const auto& [source, outputs] : produced) {
        if (seen.contains(source))
            continue;
        seen.insert(source);
        const auto own = identity(source);
        // An entry without outputs would pass on the source's existence alone; run and makePDF
        // append entries with at least one output, and this check relies on that.
        bool verified = own.has_value();
        for (const QUrl& output : outputs) {
            const auto made = identity(output);
            verified = verified && made && *made != *own;
        }
        if (verified)
            sources.append(source);
    }
    return sources;
}

} // namespace

// Where the engines' threads post their reports. The job clears `job` under
// the lock as it goes, so a report made while it is being destroyed is never
// posted to it; Qt drops what was posted once the job is gone.
struct ConversionJob::ProgressPost {
    // Held while a report is posted and while the destructor clears job, so the pointer cannot go
    // stale between the test and the post.
    std::mutex lock;
    ConversionJob* job = nullptr;
};

// What one file's background work gave; outputs come with a failure when a
// font collection failed after writing some of its members.
struct ConversionJob::Outcome {
    QList<QUrl> outputs;
    std::optional<QString> failure;
};

// Binds each slot to the real converter; the job calls them through Engines, so others can be
// passed to the constructor. The font and subtitle engines take no cancel flag, so a cancel during
// one of them takes effect once that file is done. Video and audio dereference the flag, which
// must not be null.
ConversionJob::Engines ConversionJob::Engines::standard()
{
    Engines engines;
    engines.image = [](const QUrl& file, ImageFormat format, const std::optional<QUrl>& folder, double quality,
                       const Cancel& cancel) { return ImageConvert::convert(file, format, folder, quality, cancel); };
    engines.video = [](const QUrl& file, const Task::Video& task, const std::optional<QUrl>& folder,
                       const Progress& progress, const Cancel& cancel) {
        return MediaConvert::convertVideo(file, task.format, task.size, task.gif, folder, progress, *cancel);
    };
    engines.audio = [](const QUrl& file, const QUrl& output, const Task::Audio& task, const Progress& progress,
                       const Cancel& cancel) {
        return MediaConvert::convertAudio(file, output, task.format, task.options, progress, *cancel);
    };
    engines.document = [](const QUrl& file, DocumentConvert::Format format, const std::optional<QUrl>& folder,
                          double quality, int dpi, const Cancel& cancel) {
        return DocumentConvert::convert(file, format, folder, quality, dpi, {.cancel = cancel});
    };
    engines.font = [](const QUrl& file, FontConvert::Format format, const std::optional<QUrl>& folder) {
        return FontConvert::convert(file, format, folder);
    };
    engines.subtitles = [](const QUrl& file, SubtitleConvert::Format format, const QUrl& folder) {
        return SubtitleConvert::convert(file, format, folder);
    };
    engines.model = [](const QUrl& file, ModelConvert::Format format, const QUrl& folder, const Cancel& cancel) {
        return ModelConvert::convert(file, format, folder, cancel);
    };
    engines.imagesToPDF = [](const QList<QUrl>& pictures, const QUrl& output, const Cancel& cancel) {
        DocumentConvert::combineToPDF(pictures, output, cancel);
    };
    return engines;
}

ConversionJob::ConversionJob(Engines engines, OperationJournal& journal, QObject* parent)
    : QObject(parent), engines_(std::move(engines)), journal_(journal), post_(std::make_shared<ProgressPost>())
{
    post_->job = this;
}

ConversionJob::~ConversionJob()
{
    // A conversion still under way stops early and reports to no one.
    cancelFlag_->cancel();
    const std::lock_guard held(post_->lock);
    post_->job = nullptr;
}

// Refuses while a run is under way and otherwise resets what the last one left, then returns
// before any file is touched. An empty file list is accepted too: it goes straight to finish,
// whose completion gets false.
bool ConversionJob::start(Inputs inputs)
{
    if (running_)
        return false;
    setRunning(true);
    setCurrent(std::nullopt);
    setFileProgress(0);
    setOverall(0);
    setCompleted({});
    setFailures({});
    setOutputs({});
    setCancelled(false);
    cancelFlag_->reset();
    produced_.clear();
    // Reports of an earlier run may still be queued; a new number makes applyProgress drop them.
    ++runNumber_;
    fileIndex_ = -1;
    const double total = inputs.files.isEmpty() ? 1 : double(inputs.files.size());
    // The run starts as a task of its own, so nothing of it (a file that
    // converts at once, the completion) happens inside the caller's call.
    QMetaObject::invokeMethod(
        this, [this, inputs = std::move(inputs), total]() mutable { run(this, std::move(inputs), total); },
        Qt::QueuedConnection);
    return true;
}

void ConversionJob::cancel()
{
    // cancelled_ keeps run from starting another file, while the flag reaches the engine at work.
    // Files finished earlier keep their outputs, and finish still runs for them.
    setCancelled(true);
    cancelFlag_->cancel();
}

// Runs on a pool thread and works from its arguments alone, so it can outlive the job. It picks
// the engine by the task's type and turns an Error or a standard exception into a failure text, so
// one file's failure reaches run as an ordinary Outcome.
ConversionJob::Outcome ConversionJob::convertOne(const Engines& e, const Cancel& cancel, const Task& task,
                                                 const QUrl& file, const std::optional<QUrl>& destination,
                                                 const Progress& progress)
{
    try {
        const QList<QUrl> outputs = std::visit(
            [&](const auto& kind) -> QList<QUrl> {
                using Kind = std::decay_t<decltype(kind)>;
                if constexpr (std::is_same_v<Kind, Task::Image>)
                    return e.image(file, kind.format, destination, kind.options.quality, cancel);
                else if constexpr (std::is_same_v<Kind, Task::Video>)
                    return {e.video(file, kind, destination, progress, cancel)};
                else if constexpr (std::is_same_v<Kind, Task::Audio>) {
                    const QUrl output = MediaConvert::outputURL(
                        nameWithoutExtension(file), MediaConvert::fileExtension(kind.format), folderOf(file, destination));
                    return {e.audio(file, output, kind, progress, cancel)};
                } else if constexpr (std::is_same_v<Kind, Task::Document>)
                    return e.document(file, kind.format, destination, kDocumentQuality, int(std::lround(kind.dpi)),
                                      cancel);
                else if constexpr (std::is_same_v<Kind, Task::Font>)
                    return e.font(file, kind.format, destination);
                else if constexpr (std::is_same_v<Kind, Task::Subtitles>)
                    return {e.subtitles(file, kind.format, folderOf(file, destination))};
                else if constexpr (std::is_same_v<Kind, Task::Model>)
                    return {e.model(file, kind.format, folderOf(file, destination), cancel)};
                else
                    // The PDF of all pictures is made by makePDF, never per file.
                    return {};
            },
            task.kind);
        return {outputs, std::nullopt};
    } catch (const FontConvert::Partial& partial) {
        // Keeps the members written before the failure; the handlers below answer with no outputs.
        return {partial.written(), partial.message()};
    } catch (const Error& failure) {
        return {{}, failure.message()};
    } catch (const std::exception& failure) {
        return {{}, QString::fromLocal8Bit(failure.what())};
    }
}

// Builds the callback an engine calls from its own thread. It captures the shared post and plain
// numbers instead of this, so it stays valid after the job is gone. The queued call returns at
// once, which keeps the time under the lock short.
ConversionJob::Progress ConversionJob::progressFor(quint64 run, qsizetype index) const
{
    return [post = post_, run, index, total = total_](double fraction) {
        const std::lock_guard held(post->lock);
        if (!post->job)
            return;
        ConversionJob* job = post->job;
        QMetaObject::invokeMethod(
            job, [job, run, index, fraction, total] { job->applyProgress(run, index, fraction, total); },
            Qt::QueuedConnection);
    };
}

void ConversionJob::applyProgress(quint64 run, qsizetype index, double fraction, double total)
{
    // A report can arrive after its file has ended, since it waits in the event queue. Without
    // this test it would pull the bar back from the finished file's value, or show an old run's
    // progress in a new one.
    if (run != runNumber_ || index != fileIndex_ || !running_)
        return;
    setFileProgress(fraction);
    // Halfway through the second of four files this is (1 + 0.5) / 4 = 0.375.
    setOverall((double(index) + fraction) / total);
}

// Takes a QPointer and its inputs by value: the coroutine outlives the call that started it, and
// its frame owns what it needs. Files are converted strictly one by one, and one that fails does
// not stop the rest.
QCoro::Task<> ConversionJob::run(QPointer<ConversionJob> job, Inputs inputs, double total)
{
    job->total_ = total;
    if (std::holds_alternative<Task::ImagesToPDF>(inputs.task.kind)) {
        if (!inputs.files.isEmpty())
            co_await makePDF(job, inputs);
    } else {
        for (qsizetype index = 0; index < inputs.files.size(); ++index) {
            if (!job || job->cancelled_)
                break;
            const QUrl file = inputs.files[index];
            job->setCurrent(file);
            job->setFileProgress(0);
            job->fileIndex_ = index;
            const Progress progress = job->progressFor(job->runNumber_, index);
            // The work holds its own engines and the shared flag: a job
            // destroyed meanwhile has set that flag and is told nothing.
            const Engines engines = job->engines_;
            const std::shared_ptr<CancelFlag> cancel = job->cancelFlag_;
            const Task task = inputs.task;
            const std::optional<QUrl> destination = inputs.destination;
            auto working = QtConcurrent::run(&workPool(), [engines, cancel, task, file, destination, progress] {
                return convertOne(engines, cancel, task, file, destination, progress);
            });
            const Outcome outcome = co_await working;
            if (!job)
                co_return;
            // Matches no file from here on, so queued reports of this file are dropped once
            // overall moves on below.
            job->fileIndex_ = -1;
            if (outcome.failure) {
                QList<Failure> failures = job->failures_;
                failures.append({file, *outcome.failure});
                job->setFailures(failures);
                // A collection that failed part way lists what it wrote;
                // its source is not done, so never trashed.
                if (!outcome.outputs.isEmpty())
                    job->setOutputs(job->outputs_ + outcome.outputs);
            } else {
                // A file that gave neither outputs nor a failure counts as completed but is not
                // put in produced_, so its source stays out of the Trash.
                if (!outcome.outputs.isEmpty()) {
                    job->setOutputs(job->outputs_ + outcome.outputs);
                    job->produced_.append({file, outcome.outputs});
                }
                QSet<QUrl> completed = job->completed_;
                completed.insert(file);
                job->setCompleted(completed);
            }
            job->setOverall(double(index + 1) / total);
        }
    }
    if (job)
        co_await finish(job, std::move(inputs));
}

// inputs is a reference into the frame of run, which stays alive while it awaits this. The PDF is
// named after the first picture and, without a destination, goes beside it; a failure is reported
// against that picture too.
QCoro::Task<> ConversionJob::makePDF(QPointer<ConversionJob> job, const Inputs& inputs)
{
    const QUrl first = inputs.files.first();
    job->setCurrent(first);
    const QList<QUrl> pictures = inputs.files;
    const QUrl folder = folderOf(first, inputs.destination);
    const auto imagesToPDF = job->engines_.imagesToPDF;
    const Cancel cancel = job->cancelFlag_;
    auto making = QtConcurrent::run(&workPool(), [pictures, first, folder, imagesToPDF, cancel]() -> Outcome {
        try {
            const QUrl output = MediaConvert::outputURL(nameWithoutExtension(first), QStringLiteral("pdf"), folder);
            imagesToPDF(pictures, output, cancel);
            return {{output}, std::nullopt};
        } catch (const Error& failure) {
            return {{}, failure.message()};
        } catch (const std::exception& failure) {
            return {{}, QString::fromLocal8Bit(failure.what())};
        }
    });
    const Outcome outcome = co_await making;
    if (!job)
        co_return;
    if (outcome.failure) {
        job->setFailures({{first, *outcome.failure}});
        co_return;
    }
    job->setOutputs(outcome.outputs);
    job->setCompleted(QSet<QUrl>(pictures.begin(), pictures.end()));
    // Each picture is tied to the one PDF, so it may go to the Trash only if that PDF is on the
    // disk.
    for (const QUrl& picture : pictures)
        job->produced_.append({picture, outcome.outputs});
}

// Runs after a cancel or failures as well. running_ turns false first, so observers see the
// conversion end before the sources are moved; the completion comes last, after the tabs were told
// to reload.
QCoro::Task<> ConversionJob::finish(QPointer<ConversionJob> job, Inputs inputs)
{
    job->setRunning(false);
    job->setCurrent(std::nullopt);
    if (inputs.trashSources && !job->produced_.isEmpty()) {
        const QList<std::pair<QUrl, QList<QUrl>>> produced = job->produced_;
        const FileOps::TrashAction trash = job->trash_;
        // Looked at again on the disk just before the move: an output gone
        // since keeps its source out of the Trash.
        auto trashing = QtConcurrent::run(&workPool(), [produced, trash] {
            return FileOps::trashEach(verifiedSources(produced), trash);
        });
        FileOps::TrashMoves moves = co_await trashing;
        if (!job)
            co_return;
        // Done after the wait, on the job's thread and not in the worker, because it uses the
        // job's journal. Refused moves join the conversion failures.
        const FileOps::TrashOutcome trashed = FileOps::settleTrashed(std::move(moves), true, job->journal_);
        if (!trashed.failures.isEmpty()) {
            QList<Failure> failures = job->failures_;
            for (const FileOps::ItemFailure& refused : trashed.failures)
                failures.append({refused.url, refused.message});
            job->setFailures(failures);
        }
    }
    TabModel* destinationTab = inputs.destinationTab.data();
    TabModel* sourceTab = inputs.sourceTab.data();
    // Asked before the reload, so the wanted name is known by the time the new listing arrives.
    if (destinationTab && !job->outputs_.isEmpty())
        destinationTab->selectWhenLoaded(lastPathComponent(job->outputs_.first()));
    if (destinationTab)
        destinationTab->reload();
    if (sourceTab && sourceTab != destinationTab)
        sourceTab->reload();
    // Refused Trash moves were added to the failures above, so they make this false too, as does a
    // run without outputs.
    const bool wentWell = job->failures_.isEmpty() && !job->outputs_.isEmpty();
    if (inputs.completion)
        inputs.completion(wentWell);
}

// Like most setters below, it stores the value before it notifies, so a slot reads the new state,
// and stays silent when nothing changed.
void ConversionJob::setRunning(bool value)
{
    if (running_ == value)
        return;
    running_ = value;
    Q_EMIT runningChanged();
}

void ConversionJob::setCurrent(const std::optional<QUrl>& value)
{
    if (current_ == value)
        return;
    current_ = value;
    Q_EMIT currentChanged();
}

void ConversionJob::setFileProgress(double value)
{
    // A NaN on either side compares unequal, so it always notifies.
    if (fileProgress_ == value)
        return;
    fileProgress_ = value;
    Q_EMIT fileProgressChanged();
}

void ConversionJob::setOverall(double value)
{
    if (overall_ == value)
        return;
    overall_ = value;
    Q_EMIT overallChanged();
}

void ConversionJob::setCompleted(const QSet<QUrl>& value)
{
    if (completed_ == value)
        return;
    completed_ = value;
    Q_EMIT completedChanged();
}

// Notifies even for an equal list, so start's reset emits the signal when there were no failures
// too.
void ConversionJob::setFailures(const QList<Failure>& value)
{
    failures_ = value;
    Q_EMIT failuresChanged();
}

void ConversionJob::setOutputs(const QList<QUrl>& value)
{
    if (outputs_ == value)
        return;
    outputs_ = value;
    Q_EMIT outputsChanged();
}

void ConversionJob::setCancelled(bool value)
{
    if (cancelled_ == value)
        return;
    cancelled_ = value;
    Q_EMIT cancelledChanged();
}

} // namespace tarnwick
