/*
 * Runs one send at a time as a detached coroutine and mirrors its course into a phase and a
 * progress value that views can watch. The send's callbacks do not touch the job directly: they
 * post to the application object, and the posted call looks the job up through a guarded pointer.
 * The coroutine itself sets the final phase once the send returns or throws.
 */
#include "remote/uschovna/ReduvadaJob.h"

#include "core/jobs/CancelFlag.h"
#include "remote/uschovna/ReduvadaSend.h"

#include <QCoreApplication>
#include <QPointer>

namespace tarnwick {

ReduvadaJob::ReduvadaJob(QUrl service, std::shared_ptr<Clock> clock, QUrl temporaryParent, QObject* parent)
    : QObject(parent), service_(std::move(service)), clock_(std::move(clock)),
      temporaryParent_(std::move(temporaryParent)), flag_(std::make_shared<CancelFlag>())
{
}

ReduvadaJob::~ReduvadaJob() = default;

void ReduvadaJob::start(const QList<QUrl>& items, const Reduvada::Package& package)
{
    if (phase_.isRunning())
        return;
    flag_ = std::make_shared<CancelFlag>();
    setProgress(std::nullopt);
    setPhase({Phase::Kind::sending, {}, {}});
    // Runs by itself; it reaches this object only through a guarded pointer.
    run(items, package, flag_);
}

QCoro::Task<> ReduvadaJob::run(QList<QUrl> items, Reduvada::Package package, std::shared_ptr<CancelFlag> flag)
{
    // The job may be destroyed while the send is suspended. The members are therefore read into
    // `send` before the first await, and afterwards only `self` is used.
    QPointer<ReduvadaJob> self(this);
    Reduvada::Send send{
        service_,
        [self](const std::optional<QString>& stage) {
            // Posted with the application as its context, so the call does not depend on the job
            // still existing; the check inside decides that.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, stage] {
                    // A report queued just before the end can be delivered after it, and would
                    // otherwise turn a finished job back to sending.
                    if (!self || !self->phase_.isRunning())
                        return;
                    self->setPhase(stage ? Phase{Phase::Kind::packing, *stage, {}} : Phase{Phase::Kind::sending, {}, {}});
                },
                Qt::QueuedConnection);
        },
        [self](const Reduvada::Progress& progress) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, progress] {
                    if (self)
                        self->setProgress(progress);
                },
                Qt::QueuedConnection);
        },
        [flag] { return flag->isCancelled(); },
        clock_,
        temporaryParent_};
    Phase end;
    try {
        const QUrl link = co_await Reduvada::sendItems(items, package, send);
        end = {Phase::Kind::done, {}, link};
    } catch (const Reduvada::Failure& failure) {
        end = failure.kind() == Reduvada::Failure::Kind::cancelled ? Phase{}
                                                                   : Phase{Phase::Kind::failed, failure.message(), {}};
    } catch (const Error& error) {
        end = {Phase::Kind::failed, error.message(), {}};
    }
    // `this` may be gone after the await, so the end is set only through the guarded pointer.
    if (self)
        self->setPhase(end);
}

void ReduvadaJob::setPhase(const Phase& phase)
{
    if (phase == phase_)
        return;
    // Stored before the signal, so a slot that reads phase() gets the new value.
    phase_ = phase;
    Q_EMIT phaseChanged();
}

void ReduvadaJob::setProgress(const std::optional<Reduvada::Progress>& progress)
{
    if (progress == progress_)
        return;
    progress_ = progress;
    Q_EMIT progressChanged();
}

} // namespace tarnwick
