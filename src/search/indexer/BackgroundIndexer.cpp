/*
 * Runs index passes in the background, one at a time, for a repeating loop and for a queue of
 * folders that a worker empties; a daily schedule feeds that queue. Each of these is a coroutine
 * with a CancelFlag of its own, and stopping one means cancelling its flag and letting it leave
 * when it next wakes. After a co_await they check that the object still exists before touching
 * members. The passes meet in runPass, which waits for running_ to clear, hands the work to the
 * indexing threads and publishes the summary. The destructor waits for work already begun there.
 */
#include "search/indexer/BackgroundIndexer.h"

#include "platform/store/Defaults.h"
#include "platform/store/ReferenceDate.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"
#include "search/index/VisualIndex.h"
#include "search/indexer/IndexingPace.h"
#include "search/indexer/IndexingThreads.h"
#include "search/indexer/VisualIndexJob.h"

#include <QMetaObject>
#include <QPointer>
#include <QScopeGuard>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

// The stored time of day when it is a whole number. The store reads JSON,
// which does not keep 30 apart from 30.0, so a whole double counts too.
std::optional<qint64> storedMinutes(const QVariant& stored)
{
    // 30.0 gives 30, while 30.5 and NaN give nothing, as does any other type such as a string. The
    // caller then falls back to its own default.
    if (stored.typeId() == QMetaType::LongLong)
        return stored.toLongLong();
    if (stored.typeId() == QMetaType::Double) {
        const double value = stored.toDouble();
        if (value == std::trunc(value))
            return truncatedInteger(value);
    }
    return std::nullopt;
}

// Minutes after midnight, from 0 to 1439, which is 23:59. 1500 becomes 1439 and does not wrap
// round to 01:00.
qint64 boundedScheduleMinutes(qint64 minutes)
{
    return std::clamp<qint64>(minutes, 0, 1439);
}

Clock::Duration seconds(double value)
{
    return std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(value));
}

} // namespace

BackgroundIndexer::BackgroundIndexer(Defaults& settings, QObject* parent)
    : BackgroundIndexer(settings, Services(), parent)
{
}

BackgroundIndexer::BackgroundIndexer(Defaults& settings, Services services, QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , services_(std::move(services))
    , scheduleEnabled_(settings.flag(QString::fromLatin1(kScheduleEnabledKey)))
    , scheduleMinutes_(boundedScheduleMinutes(
          storedMinutes(settings.value(QString::fromLatin1(kScheduleMinutesKey))).value_or(kDefaultScheduleMinutes)))
{
    // Filled in here so that holdReason can call it without a check; calling an empty
    // std::function would throw.
    if (!services_.manualRunning)
        services_.manualRunning = [] { return VisualIndexJob::shared().running(); };
}

BackgroundIndexer::~BackgroundIndexer()
{
    // The coroutines are not joined. Each one leaves at its next wake, when it finds its flag
    // cancelled or its pointer to this object null.
    for (const std::shared_ptr<CancelFlag>& task : {loop_, worker_, scheduleLoop_, launchWait_}) {
        if (task)
            task->cancel();
    }
    flag_->cancel();
    // A pass ends after the file it is on; it reports to this object and
    // stores into the index its owner is about to destroy.
    std::unique_lock lock(underWay_->lock);
    // Set under the lock that a pass takes before it counts itself. So a pass either is in the
    // count and waited for, or sees this and returns without touching the object. The wait can
    // last as long as the file in work.
    underWay_->gone = true;
    underWay_->ended.wait(lock, [this] { return underWay_->count == 0; });
}

BackgroundIndexer& BackgroundIndexer::shared()
{
    // Made on the main thread at its first use and kept until the process
    // ends; a function-local static is made once even against racing callers.
    static BackgroundIndexer* const indexer = new BackgroundIndexer(Defaults::standard());
    return *indexer;
}

VisualIndex& BackgroundIndexer::index() const
{
    return services_.index ? *services_.index : VisualIndex::shared();
}

QDateTime BackgroundIndexer::now() const
{
    return services_.clock->date().toLocalTime();
}

// A missing, unusable or zero setting means 30 minutes; other values are brought into range, so 3
// becomes 5, and -10 does too.
qint64 BackgroundIndexer::intervalMinutes(const Defaults& settings)
{
    const qint64 stored = storedMinutes(settings.value(QString::fromLatin1(kIntervalKey))).value_or(0);
    return stored == 0 ? 30 : std::clamp<qint64>(stored, 5, kLongestIntervalMinutes);
}

// Zero counts of unreadable and unsaved files are left out: 3 added, 120 unchanged, 1 unreadable
// in 2 minutes reads "3 new, 120 unchanged, 1 unreadable · 2 min".
QString BackgroundIndexer::passSummary(const IndexFolders::Result& result, qint64 minutes)
{
    QString text = QString::number(result.added) + u" new, "_s + QString::number(result.unchanged) + u" unchanged"_s;
    if (result.unreadable >= 1)
        text += u", "_s + QString::number(result.unreadable) + u" unreadable"_s;
    if (result.unsaved >= 1)
        text += u", "_s + QString::number(result.unsaved) + u" not saved"_s;
    text += u" · "_s;
    text += minutes < 1 ? u"under a minute"_s : QString::number(minutes) + u" min"_s;
    if (result.stopped)
        text += u" · stopped"_s;
    return text;
}

QString BackgroundIndexer::nothingIndexed()
{
    return u"No folders indexed"_s;
}

// A second call cancels the wait of the first, so only the latest one goes on to start the loop
// and the schedule. The time of the next pass is shown only when background indexing is enabled,
// but the wait runs either way because the schedule depends on it too.
void BackgroundIndexer::startAtLaunch(std::chrono::duration<double> delay)
{
    if (launchWait_)
        launchWait_->cancel();
    if (settings_.flag(QString::fromLatin1(kEnabledKey)))
        update(nextPass_, std::optional(now().addMSecs(qint64(std::llround(delay.count() * 1000)))));
    launchWait_ = std::make_shared<CancelFlag>();
    Q_EMIT changed();
    runLaunchWait(launchWait_, delay);
}

QCoro::Task<> BackgroundIndexer::runLaunchWait(std::shared_ptr<CancelFlag> wait, std::chrono::duration<double> delay)
{
    const QPointer<BackgroundIndexer> self(this);
    // Index and clock are fetched before the first co_await, since this object may be gone by the
    // time the coroutine resumes.
    VisualIndex* const shown = &index();
    const std::shared_ptr<Clock> clock = services_.clock;
    co_await onWorkPool([shown] { shown->pruneSystemRoots(); });
    if (!self || wait->isCancelled())
        co_return;
    co_await clock->sleep(seconds(delay.count()));
    if (!self || wait->isCancelled())
        co_return;
    // Reached only by a wait that was not cancelled, so it cannot clear the flag of a newer one.
    launchWait_.reset();
    Q_EMIT changed();
    if (settings_.flag(QString::fromLatin1(kEnabledKey)))
        start();
    restartSchedule();
}

void BackgroundIndexer::start()
{
    if (loop_)
        return;
    loop_ = std::make_shared<CancelFlag>();
    Q_EMIT changed();
    runLoop(loop_);
}

// running_ is left set, because the pass needs time to notice its flag; runPass clears it when the
// work returns. A loop started again meanwhile waits there, so two passes do not overlap. flag_
// belongs to whichever pass is running, so one begun by the queue stops as well.
void BackgroundIndexer::stop()
{
    if (loop_)
        loop_->cancel();
    loop_.reset();
    flag_->cancel();
    current_.reset();
    nextPass_.reset();
    hold_.reset();
    Q_EMIT changed();
}

// The first reason that applies wins, in the order power saver, heat, manual run. An empty answer
// also comes back when this object went away during the read, so callers check for that before
// they trust it.
QCoro::Task<std::optional<QString>> BackgroundIndexer::holdReason()
{
    const QPointer<BackgroundIndexer> self(this);
    const std::shared_ptr<const PowerState> power = services_.power;
    // Awaited work captures only plain pointers to what this frame keeps:
    // g++ 12 may destroy a temporary of an awaited call twice.
    const PowerState* const reader = power.get();
    const PowerState::Reading reading =
        co_await onWorkPool([reader] { return (reader ? *reader : *PowerState::system()).read(); });
    if (reading.powerSaver)
        co_return localized(u"Power saver is on"_s);
    if (reading.runningHot)
        co_return localized(u"The computer is running hot"_s);
    if (self && services_.manualRunning())
        co_return localized(u"Manual indexing is running"_s);
    co_return std::nullopt;
}

QCoro::Task<QList<QUrl>> BackgroundIndexer::roots()
{
    VisualIndex* const shown = &index();
    co_return co_await onWorkPool([shown] { return shown->roots(); });
}

QCoro::Task<> BackgroundIndexer::runLoop(std::shared_ptr<CancelFlag> loop)
{
    const QPointer<BackgroundIndexer> self(this);
    const std::shared_ptr<Clock> clock = services_.clock;
    while (!loop->isCancelled()) {
        const std::optional<QString> held = co_await holdReason();
        if (!self || loop->isCancelled())
            co_return;
        if (held) {
            update(hold_, held);
            update(nextPass_, std::optional<QDateTime>());
            // Only the object is checked after this sleep; continue leads back to the loop
            // condition, which checks the flag.
            co_await clock->sleep(kHoldRetry);
            if (!self)
                co_return;
            continue;
        }
        update(hold_, std::optional<QString>());
        // Read anew for each pass, so folders added or removed since the last one are taken into
        // account.
        const QList<QUrl> folders = co_await roots();
        if (!self || loop->isCancelled())
            co_return;
        co_await runPass(folders, loop);
        if (!self || loop->isCancelled())
            co_return;
        const qint64 minutes = intervalMinutes();
        // Counted from the end of the pass: one that ends at 10:20 with 30 minutes set is followed
        // by the next at 10:50, however long it took.
        update(nextPass_, std::optional(now().addSecs(minutes * 60)));
        co_await clock->sleep(std::chrono::minutes(minutes));
        if (!self)
            co_return;
    }
}

QCoro::Task<> BackgroundIndexer::runPass(QList<QUrl> folders, std::shared_ptr<CancelFlag> caller)
{
    const QPointer<BackgroundIndexer> self(this);
    if (folders.isEmpty()) {
        update(lastSummary_, std::optional(nothingIndexed()));
        co_return;
    }
    const std::shared_ptr<Clock> clock = services_.clock;
    // No co_await stands between leaving this loop and setting running_, so two waiting coroutines
    // on this object's thread cannot both get through.
    while (running_) {
        if (caller->isCancelled())
            co_return;
        co_await clock->sleep(kPassRetry);
        if (!self)
            co_return;
    }
    // Cancellation may have come during the last sleep, when running_ had already cleared and the
    // check in the loop was not reached again.
    if (caller->isCancelled())
        co_return;
    gate_.running = true;
    const qint64 generation = ++gate_.generation;
    running_ = true;
    // A fresh flag for each pass; the old one may still be cancelled from an earlier stop and
    // would end this pass at once.
    flag_ = std::make_shared<CancelFlag>();
    Q_EMIT changed();

    IndexFolders::Request request;
    request.folders = std::move(folders);
    request.flag = flag_;
    request.manual = false;
    // Captures this without a guard, which holds because the destructor does not finish while a
    // counted pass is running.
    request.progress = [this](const QUrl& file, double fraction) { reportFile(file, fraction); };
    const Clock::Duration started = clock->now();
    const Services services = services_;
    // Held by this frame, which outlives the work; the work takes plain
    // pointers, as g++ 12 may destroy an awaited call's argument twice.
    const std::shared_ptr<PassesUnderWay> passes = underWay_;
    const IndexFolders::Result result =
        co_await IndexingThreads::run([given = &request, used = &services, shown = &index(), underWay = passes.get()] {
            {
                // A pass the pool starts after the indexer went away touches nothing of it.
                const std::lock_guard lock(underWay->lock);
                if (underWay->gone)
                    return IndexFolders::Result{.stopped = true};
                ++underWay->count;
            }
            // Declared before the local request, so it runs after that is destroyed, and on every
            // way out. A count left standing would block the destructor for good.
            const auto ending = qScopeGuard([underWay] {
                const std::lock_guard lock(underWay->lock);
                --underWay->count;
                underWay->ended.notify_all();
            });
            IndexFolders::Request request = *given;
            request.encoders = used->encoders();
            const QList<MountEntry> mounts = used->mounts();
            const std::shared_ptr<const CloudSync::CloudPlaceholders> placeholders = used->options.placeholders;
            request.pace = [placeholders, mounts](const QUrl& file) {
                return IndexingPace::pacingDelay(file, *placeholders, mounts);
            };
            return used->pass ? used->pass(request) : IndexFolders::indexFolders(*shown, request, used->options);
        });
    // Only the pass that the gate still names may clear the running state and write the summary.
    if (!self || generation != gate_.generation)
        co_return;
    gate_.running = false;
    running_ = false;
    current_.reset();
    lastPass_ = now();
    // Whole minutes, cut off: 119 seconds count as 1, and 59 as 0, which the summary shows as
    // "under a minute".
    const qint64 minutes = std::chrono::duration_cast<std::chrono::minutes>(clock->now() - started).count();
    lastSummary_ = passSummary(result, minutes);
    Q_EMIT changed();
}

void BackgroundIndexer::reportFile(const QUrl& file, double fraction)
{
    // The end of a folder is no file in work.
    if (fraction >= 1)
        return;
    // Called from the thread of the pass, so the change is posted to this object's own thread.
    // With this as its context, a call still queued when the object is destroyed is dropped.
    QMetaObject::invokeMethod(
        this, [this, file] { update(current_, std::optional(file)); }, Qt::QueuedConnection);
}

QCoro::Task<> BackgroundIndexer::indexFolder(QUrl folder)
{
    const QPointer<BackgroundIndexer> self(this);
    VisualIndex* const shown = &index();
    // Resolving the folder and adding it wait on the disk and the index.
    const bool accepted = co_await onWorkPool([shown, given = &folder] {
        // A refused folder is neither added nor queued. An accepted one becomes a root first, so
        // the repeating loop covers it later too.
        if (VisualIndex::isRefusedRoot(*given))
            return false;
        shown->addRoot(*given);
        return true;
    });
    if (self && accepted)
        enqueue(QList<QUrl>(1, folder));
}

// Adds only folders not yet waiting: A, B followed by B, C leaves A, B, C. The worker is started
// when none is running, and worker_ is set beforehand because runWorker begins at once and, on an
// empty queue, clears worker_ before it returns.
void BackgroundIndexer::enqueue(const QList<QUrl>& folders)
{
    bool added = false;
    for (const QUrl& folder : folders) {
        if (!queued_.contains(folder)) {
            queued_.append(folder);
            added = true;
        }
    }
    const bool starting = !worker_;
    if (starting)
        worker_ = std::make_shared<CancelFlag>();
    if (added || starting)
        Q_EMIT changed();
    if (starting)
        runWorker(worker_);
}

QCoro::Task<> BackgroundIndexer::runWorker(std::shared_ptr<CancelFlag> worker)
{
    const QPointer<BackgroundIndexer> self(this);
    const std::shared_ptr<Clock> clock = services_.clock;
    while (self && !worker->isCancelled()) {
        if (queued_.isEmpty()) {
            if (worker_ == worker) {
                worker_.reset();
                Q_EMIT changed();
            }
            co_return;
        }
        // The folder stays at the head of the queue while the worker waits, so it still shows as
        // queued and enqueue does not add it twice.
        const QUrl next = queued_.first();
        while (true) {
            // A running pass is enough to wait, which spares the power reading.
            bool held = running_;
            if (!held) {
                held = (co_await holdReason()).has_value();
                if (!self)
                    co_return;
            }
            if (!held)
                break;
            co_await clock->sleep(kWorkerRetry);
            if (!self)
                co_return;
        }
        // The queue may have been emptied or refilled during the waits. Only a folder still at its
        // head is taken; otherwise the loop starts over with the new head.
        if (!queued_.isEmpty() && queued_.first() == next) {
            queued_.removeFirst();
            Q_EMIT changed();
            co_await runPass(QList<QUrl>(1, next), worker);
        }
    }
}

// The worker itself is not cancelled: once its pass ends it finds the queue empty and retires.
void BackgroundIndexer::cancelQueued()
{
    queued_.clear();
    flag_->cancel();
    Q_EMIT changed();
}

void BackgroundIndexer::setScheduleEnabled(bool enabled)
{
    scheduleEnabled_ = enabled;
    settings_.set(QString::fromLatin1(kScheduleEnabledKey), enabled);
    // Counts as a run just now, so a slot already past today is not made up for. Enabled at 15:00
    // with the slot at 09:00, the first run comes tomorrow. setScheduleMinutes does the same for a
    // changed time.
    if (enabled)
        settings_.set(QString::fromLatin1(kScheduleLastRunKey), ReferenceDate::seconds(now()));
    restartSchedule();
}

void BackgroundIndexer::setScheduleMinutes(qint64 minutes)
{
    scheduleMinutes_ = boundedScheduleMinutes(minutes);
    settings_.set(QString::fromLatin1(kScheduleMinutesKey), scheduleMinutes_);
    settings_.set(QString::fromLatin1(kScheduleLastRunKey), ReferenceDate::seconds(now()));
    restartSchedule();
}

void BackgroundIndexer::restartSchedule()
{
    // The old loop may be asleep and cannot be reused, so it gets cancelled and the new one has a
    // flag of its own; both may exist for a while, but only the new one acts.
    if (scheduleLoop_)
        scheduleLoop_->cancel();
    scheduleLoop_.reset();
    nextScheduled_.reset();
    if (scheduleEnabled_)
        scheduleLoop_ = std::make_shared<CancelFlag>();
    Q_EMIT changed();
    if (scheduleLoop_)
        runSchedule(scheduleLoop_);
}

QCoro::Task<> BackgroundIndexer::runSchedule(std::shared_ptr<CancelFlag> loop)
{
    const QPointer<BackgroundIndexer> self(this);
    const std::shared_ptr<Clock> clock = services_.clock;
    while (self && !loop->isCancelled()) {
        const QDateTime moment = now();
        const std::optional<double> stored = settings_.storedNumber(QString::fromLatin1(kScheduleLastRunKey));
        const std::optional<QDateTime> last = stored ? ReferenceDate::date(*stored) : std::nullopt;
        // Added as a time span, so on a day the clock changes the slot
        // moves with the change.
        const QDateTime todaySlot = moment.date().startOfDay().addSecs(scheduleMinutes_ * 60);
        if (last) {
            // The latest slot not after now. At 08:00 with the slot at 09:00 that is yesterday's
            // 09:00, so a run missed overnight is made up for. However many days were missed, one
            // run covers them. Without a stored last run nothing is queued.
            const QDateTime mostRecent = todaySlot <= moment ? todaySlot : todaySlot.addDays(-1);
            if (*last < mostRecent) {
                // Written before the roots are awaited, so a schedule restarted in between does
                // not queue the same slot again.
                settings_.set(QString::fromLatin1(kScheduleLastRunKey), ReferenceDate::seconds(moment));
                const QList<QUrl> folders = co_await roots();
                if (!self || loop->isCancelled())
                    co_return;
                enqueue(folders);
            }
        }
        const QDateTime nextSlot = todaySlot > moment ? todaySlot : todaySlot.addDays(1);
        update(nextScheduled_, std::optional(nextSlot));
        const double ahead = double(moment.msecsTo(nextSlot)) / 1000.0;
        // Sleeps in steps no longer than kScheduleLook and then works everything out anew, so a
        // changed system clock is noticed within one step. The lower bound of 1 second keeps the
        // loop from spinning just before a slot: 0.2 s ahead becomes 1 s, and the next round finds
        // the slot past.
        co_await clock->sleep(seconds(std::clamp(ahead, 1.0, double(kScheduleLook.count()))));
    }
}

} // namespace tarnwick
