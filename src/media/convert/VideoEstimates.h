#pragma once

#include "media/convert/GIFOptions.h"
#include "media/convert/MediaConvert.h"
#include "media/convert/VideoSize.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick {

// The estimated output sizes of the videos the convert tool would convert:
// one run at a time goes through its files in order, one after another on
// the work pool, and publishes each size as it comes.
//
// Contract:
// - `refresh` empties the sizes, turns `estimating` on and starts a run;
//   the run before it stops at its next file and what it still brings back
//   is dropped, so the sizes and the flag always belong to the latest run.
// - A file the estimator cannot size gets no entry; `estimating` goes off
//   after the run's last file (at once for no files).
// - Going away stops the run between files; nothing it finds is written.
// - `changed` follows every change of the sizes or of the flag.
// Main thread.
class VideoEstimates : public QObject {
    Q_OBJECT
public:
    // How many bytes one file will take; blocking, called on the work pool.
    using Estimator = std::function<std::optional<qint64>(const QUrl&, MediaConvert::VideoFormat,
                                                          MediaConvert::VideoSize, const MediaConvert::GIFOptions&)>;

    // MediaConvert::estimateVideoSize with the tools found on this system.
    static Estimator standard();

    explicit VideoEstimates(Estimator estimator = standard(), QObject* parent = nullptr);

    void setEstimator(Estimator estimator) { estimator_ = std::move(estimator); }

    const QHash<QUrl, qint64>& sizes() const { return sizes_; }
    bool estimating() const { return estimating_; }
    // The sum of the sizes known for `files`; files without one add nothing.
    qint64 total(const QList<QUrl>& files) const;

    void refresh(const QList<QUrl>& files, MediaConvert::VideoFormat format, MediaConvert::VideoSize size,
                 const MediaConvert::GIFOptions& gif);

Q_SIGNALS:
    void changed();

private:
    static QCoro::Task<> run(QPointer<VideoEstimates> self, QList<QUrl> files, MediaConvert::VideoFormat format,
                             MediaConvert::VideoSize size, MediaConvert::GIFOptions gif, quint64 generation);

    Estimator estimator_;
    QHash<QUrl, qint64> sizes_;
    bool estimating_ = false;
    // Counts the runs; a run writes only while it is the latest.
    quint64 generation_ = 0;
};

} // namespace tarnwick
