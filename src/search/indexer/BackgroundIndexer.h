#pragma once

#include "core/jobs/CancelFlag.h"
#include "platform/mounts/MountTable.h"
#include "platform/power/PowerState.h"
#include "platform/time/Clock.h"
#include "search/index/IndexingPass.h"
#include "search/indexer/IndexFolders.h"
#include "search/indexer/IndexerEncoders.h"
#include "search/indexer/PassGate.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <condition_variable>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace tarnwick {

class Defaults;
class VisualIndex;

// Background indexing for visual search: keeps the visual index of the
// indexed folders fresh without the user asking and without getting in
// the way. Three sources start passes: the background loop (a pass over
// every indexed folder, then the interval, again; it holds while the power
// saver is on, while the computer runs hot and while the user's indexing
// job runs, and says why), the queue (folders indexed one per pass, in
// order, by a worker that waits out the same conditions) and the daily
// schedule (every indexed folder queued once a day at a chosen time, a
// time missed while the program was closed caught up at its next look).
// Views read the state: whether a pass runs, the file in work, the last
// pass and its summary, the next pass, the hold reason, the queue, the
// next scheduled pass.
//
// Contract:
// - Main thread only. The loops are main-thread coroutines that sleep on
//   the clock and give the thread up between turns; the passes run on the
//   indexing threads and reach the fields only through queued calls, and
//   the indexed folders and the power state are read off the main thread,
//   so the window never waits on the index or the system bus.
// - One pass at a time: a pass about to start waits, in 1-second steps,
//   while another runs; every pass has a cancel flag of its own, which
//   `stop` and `cancelQueued` raise. Only the pass whose generation is
//   still the gate's writes its results.
// - A new indexer is idle and reads its schedule once, at creation:
//   `scheduleEnabled` from "visualScheduleEnabled" (off when absent),
//   `scheduleMinutes` from "visualScheduleMinutes" when it holds a whole
//   number, else 120 (02:00). The schedule's setters store their key and
//   the moment as the last daily pass, so switching on or moving the time
//   never queues a pass at once. The interval is 30 minutes when unset or
//   0, else 5 to 10,080 minutes; the time of day 0 to 1,439 minutes.
// - `indexFolder` refuses "/" and system folders; the passes of the loop
//   and of the schedule take whatever the index holds as indexed folders,
//   which `startAtLaunch` first prunes of refused ones.
// - `changed` follows every change of the observable fields. The indexer
//   must outlive the passes it started.
class BackgroundIndexer : public QObject {
    Q_OBJECT
public:
    // What the indexer works with; the defaults are the program's own.
    struct Services {
        // None: the shared index.
        VisualIndex* index = nullptr;
        std::shared_ptr<Clock> clock = Clock::system();
        // None: this computer's.
        std::shared_ptr<const PowerState> power;
        // Whether the user's indexing job runs; none: the shared job's.
        std::function<bool()> manualRunning;
        // Blocking; the encoders a pass works with.
        std::function<IndexerEncoders::Pair()> encoders = IndexerEncoders::acquire;
        // The analysis and the placeholders of the folder passes.
        IndexingPass::Options options;
        // Blocking; the mount table the pace of a pass looks volumes up in.
        std::function<QList<MountEntry>()> mounts = [] { return readMountTable(); };
        // Blocking; one pass over the request's folders. None: the index's
        // folder passes with `options`.
        std::function<IndexFolders::Result(const IndexFolders::Request&)> pass;
    };

    static constexpr const char* kEnabledKey = "visualBackgroundIndexing";
    static constexpr const char* kIntervalKey = "visualBackgroundIntervalMinutes";
    static constexpr const char* kScheduleEnabledKey = "visualScheduleEnabled";
    static constexpr const char* kScheduleMinutesKey = "visualScheduleMinutes";
    static constexpr const char* kScheduleLastRunKey = "visualScheduleLastRun";
    // The daily pass's time of day when none is stored, in minutes after
    // midnight.
    static constexpr qint64 kDefaultScheduleMinutes = 120;
    // The longest interval: a week.
    static constexpr qint64 kLongestIntervalMinutes = 10080;
    // How long the loops wait before looking again: a held loop, a held
    // worker, a pass behind another one, the schedule at most.
    static constexpr std::chrono::seconds kHoldRetry{60};
    static constexpr std::chrono::seconds kWorkerRetry{15};
    static constexpr std::chrono::seconds kPassRetry{1};
    static constexpr std::chrono::seconds kScheduleLook{60};

    explicit BackgroundIndexer(Defaults& settings, QObject* parent = nullptr);
    BackgroundIndexer(Defaults& settings, Services services, QObject* parent = nullptr);
    ~BackgroundIndexer() override;

    // The process's one indexer, made on the first call from the standard
    // settings; every later call returns it without reading them again.
    static BackgroundIndexer& shared();

    bool running() const { return running_; }
    const PassGate& gate() const { return gate_; }
    const std::optional<QUrl>& current() const { return current_; }
    const std::optional<QDateTime>& lastPass() const { return lastPass_; }
    const std::optional<QString>& lastSummary() const { return lastSummary_; }
    const std::optional<QDateTime>& nextPass() const { return nextPass_; }
    const std::optional<QString>& hold() const { return hold_; }
    const std::shared_ptr<CancelFlag>& flag() const { return flag_; }
    const QList<QUrl>& queued() const { return queued_; }
    const std::optional<QDateTime>& nextScheduled() const { return nextScheduled_; }
    bool scheduleEnabled() const { return scheduleEnabled_; }
    qint64 scheduleMinutes() const { return scheduleMinutes_; }

    // The background loop, the queue's worker, the daily schedule and the
    // start-up delay, each while it runs; a task is stopped through its flag.
    const std::shared_ptr<CancelFlag>& loop() const { return loop_; }
    const std::shared_ptr<CancelFlag>& worker() const { return worker_; }
    const std::shared_ptr<CancelFlag>& scheduleLoop() const { return scheduleLoop_; }
    const std::shared_ptr<CancelFlag>& launchWait() const { return launchWait_; }

    static qint64 intervalMinutes(const Defaults& settings);
    qint64 intervalMinutes() const { return intervalMinutes(settings_); }

    // Once, when the program has launched: prunes refused folders from the
    // index, shows the first pass (when background indexing is on) and,
    // after `delay`, starts the loop (when it is on then) and the schedule.
    void startAtLaunch(std::chrono::duration<double> delay);

    // Starts the background loop unless it runs; its first pass is now.
    void start();
    // Ends the loop and the pass under way.
    void stop();

    // Makes the folder an indexed folder and queues it, unless it is "/" or
    // a system folder. The returned task may be dropped.
    QCoro::Task<> indexFolder(QUrl folder);
    // Queues the folders not queued yet and starts the worker.
    void enqueue(const QList<QUrl>& folders);
    // Empties the queue and ends the pass under way.
    void cancelQueued();

    void setScheduleEnabled(bool enabled);
    void setScheduleMinutes(qint64 minutes);

    // One pass over the folders, after the one under way; ends early when
    // `caller` is raised while it waits. "No folders indexed" for none.
    QCoro::Task<> runPass(QList<QUrl> folders, std::shared_ptr<CancelFlag> caller = std::make_shared<CancelFlag>());

    // "3 new, 10 unchanged, 1 unreadable, 2 not saved · 2 min · stopped",
    // the unreadable, not saved and stopped parts only when they apply.
    static QString passSummary(const IndexFolders::Result& result, qint64 minutes);
    // What a pass shows as its summary when there is nothing to index.
    static QString nothingIndexed();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> runLaunchWait(std::shared_ptr<CancelFlag> wait, std::chrono::duration<double> delay);
    QCoro::Task<> runLoop(std::shared_ptr<CancelFlag> loop);
    QCoro::Task<> runWorker(std::shared_ptr<CancelFlag> worker);
    QCoro::Task<> runSchedule(std::shared_ptr<CancelFlag> loop);
    void restartSchedule();
    // Why passes should wait now; none when they need not.
    QCoro::Task<std::optional<QString>> holdReason();
    QCoro::Task<QList<QUrl>> roots();
    void reportFile(const QUrl& file, double fraction);
    QDateTime now() const;
    VisualIndex& index() const;

    template <typename Value>
    void update(Value& field, Value value)
    {
        if (field == value)
            return;
        field = std::move(value);
        Q_EMIT changed();
    }

    Defaults& settings_;
    Services services_;
    bool running_ = false;
    PassGate gate_;
    std::optional<QUrl> current_;
    std::optional<QDateTime> lastPass_;
    std::optional<QString> lastSummary_;
    std::optional<QDateTime> nextPass_;
    std::optional<QString> hold_;
    std::shared_ptr<CancelFlag> loop_;
    std::shared_ptr<CancelFlag> flag_ = std::make_shared<CancelFlag>();
    // Passes on an indexing thread hold this object and the index: the
    // destructor cancels them, waits until none is left and turns away
    // those not started yet.
    struct PassesUnderWay {
        std::mutex lock;
        std::condition_variable ended;
        int count = 0;
        bool gone = false;
    };
    std::shared_ptr<PassesUnderWay> underWay_ = std::make_shared<PassesUnderWay>();
    QList<QUrl> queued_;
    std::shared_ptr<CancelFlag> worker_;
    std::shared_ptr<CancelFlag> scheduleLoop_;
    std::optional<QDateTime> nextScheduled_;
    bool scheduleEnabled_ = false;
    qint64 scheduleMinutes_ = kDefaultScheduleMinutes;
    std::shared_ptr<CancelFlag> launchWait_;
};

} // namespace tarnwick
