#pragma once

#include "support/BindMount.h"
#include "support/TempFolder.h"

#include <QProcess>
#include <QString>

#include <memory>

namespace tarnwick::test {

// OpenSSH's sshd on 127.0.0.1 and ::1 on a free port for as long as the object
// lives, with its own host key, configuration and authorized keys in the
// scratch folder. It needs root and this program's private mount namespace
// (support/PrivateMounts.h): for its life a private /etc/passwd and
// /etc/shadow are mounted over the machine's, in which the running user's
// home is a scratch folder (so ssh reads its keys, config and known hosts
// there, never the real home) and a throw-away user logs in with a
// password. The machine's files stay untouched. `problem()` says why it did
// not start; tests then skip.
class SshServer {
public:
    explicit SshServer(const TempFolder& scratch);
    ~SshServer();
    SshServer(const SshServer&) = delete;
    SshServer& operator=(const SshServer&) = delete;

    const QString& problem() const { return problem_; }
    int port() const { return port_; }

    // The running user's home here: key login lands in it.
    const QString& home() const { return home_; }
    QString knownHosts() const { return home_ + QStringLiteral("/.ssh/known_hosts"); }
    // The user that logs in with `password()` only, and its home.
    static QString passwordUser() { return QStringLiteral("tarnwick-pw"); }
    static QString password() { return QStringLiteral("pa ss\"wörd"); }
    const QString& passwordHome() const { return passwordHome_; }
    // The public host key sshd shows now ("ssh-ed25519 AAAA...").
    QString hostKey() const;
    // Its fingerprint as OpenSSH shows it: "SHA256:" and the key's SHA-256
    // in base64 without padding.
    QString hostKeyFingerprint() const;
    // The known-hosts file holds the first host key from the start, as if
    // the user had trusted it; this empties it, for a first meeting.
    void forgetHostKey();

    // Starts sshd again on the same port with a second host key; open
    // connections end.
    bool changeHostKey();
    // How many logins sshd has accepted so far.
    int logins();
    // What sshd has said so far.
    QString log();
    // Stops (SIGSTOP) or continues the processes serving open connections:
    // a server that takes connections and then answers nothing.
    void stall(bool stopped);

private:
    bool start(const QString& hostKey);
    void stopServer();

    QString folder_;
    QString home_;
    QString passwordHome_;
    QString hostKeys_[2];
    int key_ = 0;
    int port_ = 0;
    QString problem_;
    QProcess sshd_;
    QByteArray log_;
    std::unique_ptr<BindMount> passwd_;
    std::unique_ptr<BindMount> shadow_;
};

} // namespace tarnwick::test
