#pragma once

#include "core/jobs/CancelFlag.h"
#include "search/indexer/PassGate.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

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
class BackgroundIndexer : public QObject {
    Q_OBJECT
public:
    // The daily pass's time of day when none is stored, in minutes after
    // midnight.
    static constexpr qint64 kDefaultScheduleMinutes = 120;

    explicit BackgroundIndexer(const Defaults& settings, QObject* parent = nullptr);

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

private:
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
