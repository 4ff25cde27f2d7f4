/*
 * Keeps the estimated sizes for a list of files up to date without blocking the main thread.
 * refresh resets the shared state, announces it and starts the coroutine run, which sends one file
 * at a time to the work pool and stores each answer back on the main thread. The generation number
 * passed to a run is how it learns, after each wait, that a later refresh has taken over.
 */
#include "media/convert/VideoEstimates.h"

#include "media/convert/VideoEstimate.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace tarnwick {

VideoEstimates::Estimator VideoEstimates::standard()
{
    // The tools argument is left to its default, so AudioTools::found() is evaluated anew for each
    // file.
    return [](const QUrl& file, MediaConvert::VideoFormat format, MediaConvert::VideoSize size,
              const MediaConvert::GIFOptions& gif) { return MediaConvert::estimateVideoSize(file, format, size, gif); };
}

VideoEstimates::VideoEstimates(Estimator estimator, QObject* parent)
    : QObject(parent)
    , estimator_(std::move(estimator))
{
}

qint64 VideoEstimates::total(const QList<QUrl>& files) const
{
    qint64 sum = 0;
    // A file listed twice is counted twice.
    for (const QUrl& file : files)
        sum += sizes_.value(file, 0);
    return sum;
}

void VideoEstimates::refresh(const QList<QUrl>& files, MediaConvert::VideoFormat format,
                             MediaConvert::VideoSize size, const MediaConvert::GIFOptions& gif)
{
    sizes_.clear();
    estimating_ = true;
    Q_EMIT changed();
    // Raising the generation here is what makes an earlier run stop. With no files nothing is
    // awaited, so the flag is off again before refresh returns.
    run(this, files, format, size, gif, ++generation_);
}

QCoro::Task<> VideoEstimates::run(QPointer<VideoEstimates> self, QList<QUrl> files, MediaConvert::VideoFormat format,
                                  MediaConvert::VideoSize size, MediaConvert::GIFOptions gif, quint64 generation)
{
    // The estimator is copied for the pool, so a run that outlives its
    // owner never reaches into it.
    const Estimator estimator = self->estimator_;
    for (const QUrl& file : files) {
        auto estimating = QtConcurrent::run(&workPool(), [=] { return estimator(file, format, size, gif); });
        const std::optional<qint64> bytes = co_await estimating;
        // Gone, or overtaken by a newer run: nothing more of this one.
        if (!self || self->generation_ != generation)
            co_return;
        if (bytes) {
            self->sizes_.insert(file, *bytes);
            Q_EMIT self->changed();
        }
    }
    // Checked again because a slot connected to the last changed may have deleted the owner or
    // called refresh.
    if (!self || self->generation_ != generation)
        co_return;
    self->estimating_ = false;
    Q_EMIT self->changed();
}

} // namespace tarnwick
