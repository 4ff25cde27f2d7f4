#pragma once

#include "remote/rclone/Rclone.h"
#include "remote/sharing/ShareDestination.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class CancelFlag;

// The browser sign-in of one storage: rclone makes a new remote of the
// storage's type ("config create"), prints the local address of its login
// page, and ends once the user has signed in there.
//
// Contract:
// - One runs at a time; `start` while one runs does nothing. A start gives
//   the run a fresh cancel flag, shows the storage as signing in and
//   clears the last failure, whichever storage it was under.
// - The new remote is named after the type, numbered when that name is
//   taken by a remote of any type (onedrive, onedrive2, ...).
// - The address rclone prints is kept while the run lasts; a later one
//   replaces it.
// - The run ends by itself, by `cancel`, or when `timeLimit` has passed
//   (rclone is stopped). A cancelled run leaves no failure; a run that
//   failed, timed out or could not start leaves its message under its
//   storage until the next start. A run that succeeded awaits `created`
//   with the new remote's name before it shows the storage idle again.
// - rclone runs on a worker; everything here changes on the main thread,
//   and a run that outlives this object changes nothing of it (`created`
//   still runs). Main thread.
class RcloneSignIn : public QObject {
    Q_OBJECT
public:
    struct Failure {
        ShareDestination destination;
        QString message;
    };
    using Created = std::function<QCoro::Task<>(const QString& remote)>;

    static constexpr std::chrono::seconds kTimeLimit{300};

    explicit RcloneSignIn(QObject* parent = nullptr);
    ~RcloneSignIn() override;

    const std::optional<ShareDestination>& destination() const { return destination_; }
    const std::optional<QUrl>& url() const { return url_; }
    const std::optional<Failure>& failure() const { return failure_; }
    std::optional<QString> failureMessage(ShareDestination destination) const;

    void setTimeLimit(std::chrono::milliseconds limit) { timeLimit_ = limit; }

    void start(ShareDestination destination, const QString& type, const QUrl& tool,
               const QList<Rclone::Remote>& remotes, Created created);
    void cancel();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> run(QString type, QUrl tool, QList<Rclone::Remote> remotes,
                      std::shared_ptr<CancelFlag> flag, Created created);
    void end(const std::shared_ptr<CancelFlag>& flag, const std::optional<QString>& failure);

    std::optional<ShareDestination> destination_;
    std::optional<QUrl> url_;
    std::optional<Failure> failure_;
    std::shared_ptr<CancelFlag> flag_;
    std::chrono::milliseconds timeLimit_ = kTimeLimit;
};

} // namespace tarnwick
