#pragma once

#include "core/jobs/CancelFlag.h"
#include "media/upscale/UpscaleFile.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tarnwick {

class TabModel;

// One run of the upscale tool over its pictures, one file at a time on the
// work pool, into free "<stem>@<factor>x" names; results and failures kept
// in source order, and at the end the first result selected and the tabs
// reloaded (each once).
//
// Contract: an observable object of the main thread; each field notifies
// only when a write changes it. A file's work touches no field: its
// progress is posted back per tile. Stop raises the flag; the file being
// enlarged then ends between tiles and counts neither as an outcome nor as
// a failure, while one already encoding completes.
class UpscaleJob : public QObject {
    Q_OBJECT
public:
    struct Request {
        QList<QUrl> sources;
        int factor = 4;
        Upscaler::Mode mode = Upscaler::Mode::photo;
        Upscaler::Denoise denoise = Upscaler::Denoise::medium;
        std::optional<QUrl> folder;  // none: beside each source
    };
    // The work of one picture, on a pool thread: the written file, or an
    // Error whose message is the user's sentence.
    using Worker = std::function<QUrl(const Upscaler::FileOrder& order, const std::function<void(double)>& progress,
                                      const std::function<bool()>& isCancelled)>;
    using Outcome = std::pair<QUrl, QUrl>;     // source, written file
    using Failure = std::pair<QUrl, QString>;  // source, sentence

    // Upscaler::upscaleFile through `backend`.
    static Worker standardWorker(Upscaler::Backend backend = Upscaler::builtInBackend());

    explicit UpscaleJob(Worker work = standardWorker(), QObject* parent = nullptr);
    ~UpscaleJob() override;

    bool running() const { return running_; }
    const std::optional<QUrl>& current() const { return current_; }
    double fileProgress() const { return fileProgress_; }
    double overall() const { return overall_; }
    double seconds() const { return seconds_; }  // the last run's length
    const QList<Outcome>& outcomes() const { return outcomes_; }
    const QList<Failure>& failures() const { return failures_; }
    const std::shared_ptr<CancelFlag>& flag() const { return flag_; }

    // Forgets the last run and starts one, which begins once the event loop
    // turns; nothing while one runs or without sources. `targetTab` selects
    // the first result; it and `sourceTab` reload at the end.
    void start(const Request& request, TabModel* targetTab, TabModel* sourceTab);
    // Raises the flag; the run notices it between tiles and files.
    void stop();

Q_SIGNALS:
    void runningChanged();
    void currentChanged();
    void fileProgressChanged();
    void overallChanged();
    void secondsChanged();
    void outcomesChanged();
    void failuresChanged();

private:
    struct Post;
    struct Answer {
        std::optional<QUrl> written;
        QString failure;
    };

    static QCoro::Task<> run(QPointer<UpscaleJob> job, Request request, QPointer<TabModel> targetTab,
                             QPointer<TabModel> sourceTab);
    std::function<void(double)> progressFor(quint64 runNumber, qsizetype index, double total) const;
    void applyProgress(quint64 runNumber, qsizetype index, double fraction, double total);
    void finish(TabModel* targetTab, TabModel* sourceTab, qint64 startedMs);

    const Worker work_;
    const std::shared_ptr<CancelFlag> flag_ = std::make_shared<CancelFlag>();
    const std::shared_ptr<Post> post_;

    bool running_ = false;
    std::optional<QUrl> current_;
    double fileProgress_ = 0;
    double overall_ = 0;
    double seconds_ = 0;
    QList<Outcome> outcomes_;
    QList<Failure> failures_;
    quint64 runNumber_ = 0;
    qsizetype fileIndex_ = -1;
};

} // namespace tarnwick
