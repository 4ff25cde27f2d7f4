/*
 * Follows one download with a signal that records how it ended and a timer that acts on the
 * record.
 */
#include "media/download/DownloadCompletionWatch.h"

#include "core/files/FolderPaths.h"
#include "core/panes/TabModel.h"

#include <QCoreApplication>

namespace tarnwick {

void DownloadCompletionWatch::watch(VideoDownloader& job, TabModel* target)
{
    // Nobody keeps the pointer: the application is the parent, and look() deletes the object.
    new DownloadCompletionWatch(job, target);
}

DownloadCompletionWatch::DownloadCompletionWatch(VideoDownloader& job, TabModel* target)
    : QObject(QCoreApplication::instance()), job_(&job), target_(target)
{
    // The job may go with its sheet before the next look.
    connect(&job, &VideoDownloader::stateChanged, this, [this] {
        if (!ending_ && job_ && !job_->isRunning())
            ending_ = job_->state();
    });
    timer_.setInterval(kInterval);
    connect(&timer_, &QTimer::timeout, this, &DownloadCompletionWatch::look);
    timer_.start();
}

void DownloadCompletionWatch::look()
{
    // A job gone without a recorded ending passes this test too and selects nothing.
    if (!ending_ && job_ && job_->isRunning())
        return;
    timer_.stop();
    const auto* done = ending_ ? std::get_if<VideoDownloader::Done>(&*ending_) : nullptr;
    if (done && target_) {
        // Asked for before the reload, so the name is already waiting when the new listing
        // arrives.
        target_->selectWhenLoaded(lastPathComponent(done->file));
        target_->reload();
    }
    // Deleting at once would destroy timer_ inside its own signal.
    deleteLater();
}

} // namespace tarnwick
