#pragma once

#include <QMap>
#include <QString>

#include <memory>
#include <semaphore>

namespace tarnwick {

class CancelFlag;

// Hands a password to ssh for one run of a child without a terminal and
// without writing it anywhere: a private folder (mode 0700) holds a tiny
// askpass script and a Unix socket, and a background thread answers every
// connection on the socket with the password and a line feed. The script
// is `nc -d -U` on that socket, so the password travels only in memory and
// over the socket, which only this user can reach.
//
// Use: make it, add `environment()` to the child's, run the child, then
// call `stop()` whatever happened; `stop()` ends the thread and removes the
// folder. One helper per run.
class AskPass {
public:
    // Throws RemoteError::failed("Can’t prepare the password helper.") when
    // the folder or socket cannot be made (a socket path over 103 bytes
    // included), or the script's write error. A failure leaves no thread,
    // socket or folder behind.
    explicit AskPass(const QString& password);
    AskPass(const AskPass&) = delete;
    AskPass& operator=(const AskPass&) = delete;

    const QString& folder() const { return folder_; }
    const QString& socketPath() const { return socketPath_; }
    const QString& script() const { return script_; }

    // SSH_ASKPASS, SSH_ASKPASS_REQUIRE ("force"), VL_ASKPASS_SOCKET and
    // DISPLAY (":0", without which ssh ignores the helper).
    QMap<QString, QString> environment() const;

    // Called once, after the child has exited: returns within about 200 ms.
    void stop();

private:
    QString folder_;
    QString socketPath_;
    QString script_;
    int listener_ = -1;
    std::shared_ptr<CancelFlag> stop_;
    std::shared_ptr<std::binary_semaphore> done_;
};

} // namespace tarnwick
