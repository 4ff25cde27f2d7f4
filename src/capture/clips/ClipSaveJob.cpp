/*
 * Exports a list of clips on the work pool and reports back on the main thread. `save` prepares
 * ranges and names and starts `saving`, a detached coroutine that hands the exporter copies of all
 * it needs, so the worker never touches the job. Each save has its own cancel flag, which also
 * serves as its identity: results and progress count only while `flag_` is still that flag.
 * `finish` sets the ending phase.
 */
#include "capture/clips/ClipSaveJob.h"

#include "capture/transcripts/ClipFileName.h"
#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "platform/files/NativePath.h"
#include "platform/Error.h"
#include "platform/threads/OnWorkPool.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace tarnwick {

ClipSaveJob::ClipSaveJob(QObject* parent, Export exporter)
    : QObject(parent), export_(std::move(exporter)), flag_(std::make_shared<CancelFlag>())
{
}

ClipSaveJob::~ClipSaveJob()
{
    // A save still running has nobody to report to.
    flag_->cancel();
}

bool ClipSaveJob::save(const std::vector<ClipFinder::Clip>& clips, const QUrl& video, bool exact,
                       const std::optional<QUrl>& into, std::function<void()> onDone)
{
    // A cancelled save still counts as running until its export has returned, so a new one is
    // refused until then. The refusal leaves the running save's callback in place.
    if (phase_ == Phase::saving)
        return false;
    // A new flag for each save, because one raised for an earlier save would stop this one at
    // once.
    flag_ = std::make_shared<CancelFlag>();
    onDone_ = std::move(onDone);
    QList<ShotDetect::Shot> ranges;
    QStringList names;
    for (size_t index = 0; index < clips.size(); ++index) {
        ranges.append({clips[index].start, clips[index].end});
        // The export puts its own extension on; a name that cannot be used
        // stays empty, which the export refuses in its own words.
        const std::optional<QString> name =
            ClipFinder::fileName(video, qsizetype(index), clips[index].title, u"mp4"_s);
        // Takes off ".mp4", four characters: "Intro.mp4" becomes "Intro". An unusable name is
        // still appended, because names and ranges are matched by position and skipping one would
        // shift those after it.
        names.append(name ? name->chopped(4) : QString());
    }
    const QUrl parent = into.value_or(fileURL(parentPath(video)));
    phase_ = Phase::saving;
    failure_.clear();
    progress_ = 0;
    Q_EMIT changed();
    saving(this, video, ranges, names, exact, parent, flag_);
    return true;
}

QCoro::Task<> ClipSaveJob::saving(QPointer<ClipSaveJob> job, QUrl video, QList<ShotDetect::Shot> ranges,
                                  QStringList names, bool exact, QUrl parent, std::shared_ptr<CancelFlag> flag)
{
    // Reading the job unchecked is fine here: `save` calls this directly, and nothing has been
    // waited for yet.
    const Export exporter = job->export_;
    const std::function<void(double)> progress = job->progressTo(flag);
    const std::shared_ptr<const CancelFlag> stop = flag;
    const QString folderName = nameWithoutExtension(video) + u" clips"_s;
    auto writing = [exporter, video, ranges, exact, parent, folderName, names, progress, stop] {
        return exporter(video, ranges, exact, parent, folderName, names, progress,
                        [stop] { return stop->isCancelled(); });
    };
    try {
        QCoro::Task<ShotDetect::ShotFiles> running = onWorkPool(std::move(writing));
        ShotDetect::ShotFiles written = co_await running;
        if (!job || job->flag_ != flag)
            co_return;
        // Files and folder are set before `finish` emits, so listeners that see done can read
        // them.
        job->made_ = std::move(written.files);
        job->folder_ = written.folder;
        job->finish(Phase::done);
        // Taken out of the job before the call, so the callback can start another save with its
        // own callback or even delete the job. It is called only for a completed save, not for a
        // failed or cancelled one.
        if (const std::function<void()> onDone = std::exchange(job->onDone_, {}))
            onDone();
    } catch (const ShotDetect::ShotError& error) {
        if (!job || job->flag_ != flag)
            co_return;
        // A cancel is no failure: the job returns to idle without a sentence.
        if (error.kind() == ShotDetect::ShotError::Kind::cancelled)
            job->finish(Phase::idle);
        else
            job->finish(Phase::failed, error.message());
    } catch (const Error& error) {
        // A folder that cannot be made says why in its own words.
        if (job && job->flag_ == flag)
            job->finish(Phase::failed, error.message());
    }
}

std::function<void(double)> ClipSaveJob::progressTo(std::shared_ptr<CancelFlag> flag)
{
    // One main-thread call per value; the job may be gone by then, or the
    // save over.
    QPointer<ClipSaveJob> job(this);
    // The exporter calls this on a worker thread, so the job is looked at only inside the queued
    // call. The application object is the target because the job may no longer exist.
    return [job, flag](double value) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [job, flag, value] {
                // A value still queued when the save ends, or when another begins, is dropped
                // here, so it cannot move a finished or newer bar.
                if (!job || job->flag_ != flag || job->phase_ != Phase::saving || job->progress_ == value)
                    return;
                job->progress_ = value;
                Q_EMIT job->changed();
            },
            Qt::QueuedConnection);
    };
}

// Does nothing during a save: going idle then would let `save` start a second export beside the
// first.
void ClipSaveJob::reset()
{
    if (phase_ == Phase::done || phase_ == Phase::failed)
        finish(Phase::idle);
}

void ClipSaveJob::finish(Phase phase, const QString& failure)
{
    phase_ = phase;
    failure_ = failure;
    Q_EMIT changed();
}

} // namespace tarnwick
