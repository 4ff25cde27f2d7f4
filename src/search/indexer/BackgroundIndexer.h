#pragma once

#include "core/jobs/CancelFlag.h"
#include "search/indexer/PassGate.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class Defaults;

// The state of background indexing for visual search: whether a pass runs,
// the file in work, the last pass and its summary, the next pass, why the
// background loop holds, the folders queued for a pass of their own, and
// the daily schedule. Views read it to show what background indexing does.
//
// Contract: a new indexer is idle - nothing running, every optional field
// empty, an unset cancel flag, an empty queue - and reads its schedule
// once, at creation: `scheduleEnabled` from the flag "visualScheduleEnabled"
// (off when absent) and `scheduleMinutes` from
// "visualScheduleMinutes" when that holds a whole number (a text never
// does), else 120 (02:00). Main thread only.
//
// The loop and the schedule: `start` begins the background loop, whose
// first pass starts at once (or as soon as a pass under way has ended: one
// pass runs at a time) and the next `intervalMinutes` after each one ends;
// `stop` ends the loop and the pass under way. The schedule's setters store
// their key (and, switching on or setting the time, the moment as the last
// daily pass, so a time already past today starts nothing) and plan
// `nextScheduled`: today at that time while it is ahead, else tomorrow;
// none while off. A loop that wakes each minute starts the daily pass over
// every indexed folder when it is due. What a pass does is the indexing job
// given to `setPass`; without one a pass ends at once and records nothing.
// `changed` follows every change of the observable fields.
class BackgroundIndexer : public QObject {
    Q_OBJECT
public:
    // One pass over the folders: it tells the file in work, stops when the
    // flag is set, and answers its summary (none when it was stopped).
    using Pass = std::function<QCoro::Task<std::optional<QString>>(
        QList<QUrl> folders, std::shared_ptr<CancelFlag> flag, std::function<void(const QUrl&)> current)>;
    // The indexed folders a pass goes over.
    using Roots = std::function<QList<QUrl>()>;

    static constexpr const char* kEnabledKey = "visualBackgroundIndexing";
    static constexpr const char* kIntervalKey = "visualBackgroundIntervalMinutes";
    static constexpr const char* kScheduleEnabledKey = "visualScheduleEnabled";
    static constexpr const char* kScheduleMinutesKey = "visualScheduleMinutes";
    static constexpr const char* kScheduleLastRunKey = "visualScheduleLastRun";
    // The daily pass's time of day when none is stored, in minutes after
    // midnight.
    static constexpr qint64 kDefaultScheduleMinutes = 120;

    explicit BackgroundIndexer(Defaults& settings, QObject* parent = nullptr);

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

    // The minutes between passes: 30 when absent or 0, else at least 5.
    static qint64 intervalMinutes(const Defaults& settings);
    qint64 intervalMinutes() const { return intervalMinutes(settings_); }

    void setPass(Pass pass) { pass_ = std::move(pass); }
    void setRoots(Roots roots) { roots_ = std::move(roots); }

    void start();
    void stop();

    void setScheduleEnabled(bool enabled);
    void setScheduleMinutes(qint64 minutes);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> runLoop(std::shared_ptr<CancelFlag> loop);
    QCoro::Task<> runPass(QList<QUrl> folders);
    QCoro::Task<> runSchedule(std::shared_ptr<CancelFlag> loop);
    void restartSchedule();

    Defaults& settings_;
    Pass pass_;
    Roots roots_;
    bool running_ = false;
    PassGate gate_;
    std::optional<QUrl> current_;
    std::optional<QDateTime> lastPass_;
    std::optional<QString> lastSummary_;
    std::optional<QDateTime> nextPass_;
    std::optional<QString> hold_;
    std::shared_ptr<CancelFlag> loop_;
    std::shared_ptr<CancelFlag> flag_ = std::make_shared<CancelFlag>();
    QList<QUrl> queued_;
    std::shared_ptr<CancelFlag> worker_;
    std::shared_ptr<CancelFlag> scheduleLoop_;
    std::optional<QDateTime> nextScheduled_;
    bool scheduleEnabled_ = false;
    qint64 scheduleMinutes_ = kDefaultScheduleMinutes;
    std::shared_ptr<CancelFlag> launchWait_;
};

} // namespace tarnwick
