/*
 * Runs a single rclone command on a worker pool and turns its outcome into state that listeners
 * read again after each `changed`. `start` stores a fresh cancel flag and launches the coroutine
 * `run`; output lines are searched on the worker, and an address found there is queued to the main
 * thread. The flag's pointer doubles as the run's identity, so a late address or ending changes
 * nothing once another run has replaced it.
 */
#include "remote/rclone/RcloneSignIn.h"

#include "core/jobs/CancelFlag.h"
#include "platform/process/ProcessRunner.h"
#include "platform/threads/WorkPool.h"
#include "remote/rclone/RcloneOutput.h"
#include "remote/rclone/RcloneShareError.h"
#include "remote/rclone/RcloneStreaming.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

struct Outcome {
    std::optional<QString> launchError;
    Rclone::Streamed streamed;
};

} // namespace

RcloneSignIn::RcloneSignIn(QObject* parent) : QObject(parent), flag_(std::make_shared<CancelFlag>()) {}

RcloneSignIn::~RcloneSignIn() = default;

std::optional<QString> RcloneSignIn::failureMessage(ShareDestination destination) const
{
    if (failure_ && failure_->destination == destination)
        return failure_->message;
    return std::nullopt;
}

void RcloneSignIn::start(ShareDestination destination, const QString& type, const QUrl& tool,
                         const QList<Rclone::Remote>& remotes, Created created)
{
    if (destination_)
        return;
    flag_ = std::make_shared<CancelFlag>();
    destination_ = destination;
    url_.reset();
    failure_.reset();
    Q_EMIT changed();
    // Runs by itself; it reaches this object only through a guarded pointer.
    run(type, tool, remotes, flag_, std::move(created));
}

void RcloneSignIn::cancel() { flag_->cancel(); }

QCoro::Task<> RcloneSignIn::run(QString type, QUrl tool,
                                QList<Rclone::Remote> remotes, std::shared_ptr<CancelFlag> flag, Created created)
{
    // The object may be deleted while the coroutine is suspended, so later steps use `self` and
    // the by-value parameters, not members.
    const QPointer<RcloneSignIn> self(this);
    const QString name = Rclone::freshRemoteName(type, remotes);
    const QStringList arguments{u"config"_s, u"create"_s, name, type};
    const std::chrono::milliseconds limit = timeLimit_;
    const auto seen = [self, flag](const QUrl& url) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, flag, url] {
                // `flag_` still points to the finished run's flag after `end`, so the destination
                // test is what drops an address delivered too late.
                if (self && self->flag_ == flag && self->destination_) {
                    self->url_ = url;
                    Q_EMIT self->changed();
                }
            },
            Qt::QueuedConnection);
    };
    QFuture<Outcome> running = QtConcurrent::run(&workPool(), [tool, arguments, limit, flag, seen] {
        Outcome outcome;
        try {
            outcome.streamed = Rclone::runStreaming(
                tool, arguments,
                {limit, [flag] { return flag->isCancelled(); },
                 [seen](const QString& line) { Rclone::withSignInURL(line, seen); }});
        } catch (const ProcessRunner::LaunchError& error) {
            outcome.launchError = error.message();
        }
        return outcome;
    });
    const Outcome outcome = co_await running;
    if (outcome.launchError) {
        if (self)
            self->end(flag, outcome.launchError);
        co_return;
    }
    // Comes before the status test: a stopped rclone can also return a non-zero status, which
    // would be stored as a failure.
    if (flag->isCancelled()) {
        if (self)
            self->end(flag, std::nullopt);
        co_return;
    }
    if (outcome.streamed.status != 0) {
        if (self)
            self->end(flag, Rclone::ShareError::signInFailed(Rclone::errorText(outcome.streamed.lines)).message());
        co_return;
    }
    // `destination_` stays set during this wait, so a `start` made meanwhile is still ignored.
    co_await created(name);
    if (self)
        self->end(flag, std::nullopt);
}

void RcloneSignIn::end(const std::shared_ptr<CancelFlag>& flag, const std::optional<QString>& failure)
{
    if (flag != flag_)
        return;
    // Must precede the reset below, which forgets the storage this failure belongs to.
    if (failure && destination_)
        failure_ = Failure{*destination_, *failure};
    destination_.reset();
    url_.reset();
    Q_EMIT changed();
}

} // namespace tarnwick
