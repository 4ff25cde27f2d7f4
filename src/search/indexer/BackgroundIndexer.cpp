#include "search/indexer/BackgroundIndexer.h"

#include "platform/store/Defaults.h"
#include "platform/store/ReferenceDate.h"
#include "search/index/VisualIndex.h"

#include <QPointer>

#include <QCoro/QCoroTimer>

#include <chrono>
#include <cmath>

namespace tarnwick {
namespace {

// The stored time of day when it is a whole number. The store reads JSON,
// which does not keep 30 apart from 30.0, so a whole double counts too.
std::optional<qint64> storedMinutes(const QVariant& stored)
{
    if (stored.typeId() == QMetaType::LongLong)
        return stored.toLongLong();
    if (stored.typeId() == QMetaType::Double) {
        const double value = stored.toDouble();
        if (value == std::trunc(value))
            return truncatedInteger(value);
    }
    return std::nullopt;
}

} // namespace

BackgroundIndexer::BackgroundIndexer(Defaults& settings, QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , roots_([] { return VisualIndex::shared().roots(); })
    , scheduleEnabled_(settings.flag(QStringLiteral("visualScheduleEnabled")))
    , scheduleMinutes_(storedMinutes(settings.value(QStringLiteral("visualScheduleMinutes"))).value_or(kDefaultScheduleMinutes))
{
}

BackgroundIndexer& BackgroundIndexer::shared()
{
    // Made on the main thread at its first use and kept until the process
    // ends; a function-local static is made once even against racing callers.
    static BackgroundIndexer* const indexer = new BackgroundIndexer(Defaults::standard());
    return *indexer;
}

qint64 BackgroundIndexer::intervalMinutes(const Defaults& settings)
{
    const qint64 stored = storedMinutes(settings.value(QString::fromLatin1(kIntervalKey))).value_or(0);
    return stored == 0 ? 30 : std::max<qint64>(stored, 5);
}

void BackgroundIndexer::start()
{
    if (loop_)
        return;
    loop_ = std::make_shared<CancelFlag>();
    runLoop(loop_);
    Q_EMIT changed();
}

void BackgroundIndexer::stop()
{
    if (loop_)
        loop_->cancel();
    loop_.reset();
    flag_->cancel();
    nextPass_.reset();
    Q_EMIT changed();
}

QCoro::Task<> BackgroundIndexer::runLoop(std::shared_ptr<CancelFlag> loop)
{
    const QPointer<BackgroundIndexer> self(this);
    while (!loop->isCancelled()) {
        auto passing = runPass(roots_());
        co_await passing;
        if (!self || loop->isCancelled())
            co_return;
        const QDateTime due = QDateTime::currentDateTime().addSecs(intervalMinutes() * 60);
        nextPass_ = due;
        Q_EMIT changed();
        // Wakes each second so a stop ends the wait at once.
        while (!loop->isCancelled() && QDateTime::currentDateTime() < due) {
            co_await QCoro::sleepFor(std::chrono::seconds(1));
            if (!self)
                co_return;
        }
    }
}

QCoro::Task<> BackgroundIndexer::runPass(QList<QUrl> folders)
{
    const QPointer<BackgroundIndexer> self(this);
    // One pass at a time: a new one waits for the one under way to end.
    while (gate_.running) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(50));
        if (!self)
            co_return;
    }
    gate_.running = true;
    const qint64 generation = ++gate_.generation;
    running_ = true;
    flag_ = std::make_shared<CancelFlag>();
    const std::shared_ptr<CancelFlag> flag = flag_;
    Q_EMIT changed();
    std::optional<QString> summary;
    bool ran = false;
    if (pass_) {
        auto passing = pass_(folders, flag, [self](const QUrl& file) {
            if (!self)
                return;
            self->current_ = file;
            Q_EMIT self->changed();
        });
        summary = co_await passing;
        ran = true;
    }
    if (!self || generation != gate_.generation)
        co_return;
    gate_.running = false;
    running_ = false;
    current_.reset();
    if (ran && !flag->isCancelled()) {
        lastPass_ = QDateTime::currentDateTime();
        lastSummary_ = summary;
    }
    Q_EMIT changed();
}

void BackgroundIndexer::setScheduleEnabled(bool enabled)
{
    scheduleEnabled_ = enabled;
    settings_.set(QString::fromLatin1(kScheduleEnabledKey), enabled);
    if (enabled)
        settings_.set(QString::fromLatin1(kScheduleLastRunKey), ReferenceDate::seconds(QDateTime::currentDateTime()));
    restartSchedule();
}

void BackgroundIndexer::setScheduleMinutes(qint64 minutes)
{
    scheduleMinutes_ = std::clamp<qint64>(minutes, 0, 1439);
    settings_.set(QString::fromLatin1(kScheduleMinutesKey), scheduleMinutes_);
    settings_.set(QString::fromLatin1(kScheduleLastRunKey), ReferenceDate::seconds(QDateTime::currentDateTime()));
    restartSchedule();
}

void BackgroundIndexer::restartSchedule()
{
    if (scheduleLoop_)
        scheduleLoop_->cancel();
    scheduleLoop_.reset();
    nextScheduled_.reset();
    if (scheduleEnabled_) {
        const QDateTime now = QDateTime::currentDateTime();
        QDateTime today(now.date(), QTime(0, 0));
        today = today.addSecs(scheduleMinutes_ * 60);
        nextScheduled_ = today > now ? today : today.addDays(1);
        scheduleLoop_ = std::make_shared<CancelFlag>();
        runSchedule(scheduleLoop_);
    }
    Q_EMIT changed();
}

QCoro::Task<> BackgroundIndexer::runSchedule(std::shared_ptr<CancelFlag> loop)
{
    const QPointer<BackgroundIndexer> self(this);
    while (!loop->isCancelled()) {
        co_await QCoro::sleepFor(std::chrono::minutes(1));
        if (!self || loop->isCancelled())
            co_return;
        if (!nextScheduled_ || QDateTime::currentDateTime() < *nextScheduled_)
            continue;
        settings_.set(QString::fromLatin1(kScheduleLastRunKey), ReferenceDate::seconds(QDateTime::currentDateTime()));
        nextScheduled_ = nextScheduled_->addDays(1);
        Q_EMIT changed();
        runPass(roots_());
    }
}

} // namespace tarnwick
