#pragma once

#include "support/PrivateSessionBus.h"
#include "support/TempFolder.h"

#include <QProcess>
#include <QString>

#include <memory>

namespace tarnwick::test {

// A real Secret Service for the key-store tests: a private D-Bus session bus
// and gnome-keyring's secrets component, unlocked, in a home of their own.
// The test process's DBUS_SESSION_BUS_ADDRESS points at that bus. libsecret
// keeps its first bus connection for the life of the process, so there is
// one session per process, started on first use and ended when the
// application object goes.
class SecretServiceSession {
public:
    // The process's session; `problem()` says why it is not running.
    static SecretServiceSession& shared();

    bool isRunning() const { return problem_.isEmpty(); }
    const QString& problem() const { return problem_; }

    // While one lives, the keyring daemon is stopped (SIGSTOP): calls reach
    // the bus and wait there for an answer, which comes once it ends.
    class HeldAnswers {
    public:
        explicit HeldAnswers(SecretServiceSession& session);
        ~HeldAnswers();
        HeldAnswers(const HeldAnswers&) = delete;
        HeldAnswers& operator=(const HeldAnswers&) = delete;

    private:
        qint64 daemon_;
    };

    ~SecretServiceSession();

private:
    SecretServiceSession();

    TempFolder home_;
    PrivateSessionBus bus_;
    QProcess keyring_;
    QString problem_;
};

} // namespace tarnwick::test
