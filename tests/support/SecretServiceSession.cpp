/*
 * Runs a private message bus and a keyring daemon on it as child processes, so tests can store
 * secrets away from the user's own keyring. The first call of shared() builds the one session, and
 * its constructor works in a fixed order: find both programs, start the bus, start the daemon,
 * wait for its service name. A step that fails leaves its reason in problem_, and isRunning() is
 * just the test that this text is empty, so callers check it before they use the bus.
 */
#include "support/SecretServiceSession.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <csignal>

namespace tarnwick::test {
namespace {

SecretServiceSession* session = nullptr;

void end()
{
    delete session;
    session = nullptr;
}

void stop(QProcess& process)
{
    // SIGKILL ends even a daemon that HeldAnswers has stopped, where SIGTERM would stay pending;
    // the wait then reaps the process.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
}

} // namespace

SecretServiceSession& SecretServiceSession::shared()
{
    if (!session) {
        session = new SecretServiceSession;
        // Post routines run while the QCoreApplication object is being destroyed, so the children
        // end before static destruction begins.
        qAddPostRoutine(end);
    }
    return *session;
}

SecretServiceSession::SecretServiceSession()
{
    const QString busProgram = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    const QString keyringProgram = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (busProgram.isEmpty() || keyringProgram.isEmpty()) {
        problem_ = QStringLiteral("no Secret Service to test with: dbus-daemon or gnome-keyring-daemon is missing "
                                  "(scripts/install-deps installs dbus and gnome-keyring)");
        return;
    }

    // The keyring is started here, not by the bus: the bus starts nothing.
    if (!bus_.start()) {
        problem_ = QStringLiteral("the private session bus did not start");
        return;
    }
    const QString address = bus_.address();

    const QString runtime = home_.folder(QStringLiteral("run"));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home_.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home_.folder(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.folder(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    keyring_.setProcessEnvironment(environment);
    keyring_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    keyring_.start(keyringProgram, {QStringLiteral("--unlock"), QStringLiteral("--components=secrets"),
                                    QStringLiteral("--foreground")});
    if (!keyring_.waitForStarted()) {
        problem_ = QStringLiteral("gnome-keyring-daemon did not start: ") + keyring_.errorString();
        return;
    }
    // --unlock reads the login keyring's password from standard input, up to
    // its end; a new home gets a new keyring with it. No event loop runs here
    // to deliver the bytes, so they are sent before the wait.
    keyring_.write("test");
    keyring_.waitForBytesWritten();
    keyring_.closeWriteChannel();

    // A named connection to the given address is used because sessionBus() would follow this
    // process's environment, which does not hold the new address yet.
    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("secret-service-probe"));
    const QDeadlineTimer deadline(10000);
    // The name is looked up about every 20 ms for up to 10 seconds; a daemon that exits ends the
    // wait early.
    while (!bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value()) {
        if (deadline.hasExpired() || keyring_.state() == QProcess::NotRunning) {
            problem_ = QStringLiteral("gnome-keyring-daemon did not offer the Secret Service on the private bus");
            break;
        }
        QThread::msleep(20);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("secret-service-probe"));
    // Set last, so a failed start leaves the process's own bus address as it was.
    if (isRunning())
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
}

SecretServiceSession::HeldAnswers::HeldAnswers(SecretServiceSession& session)
    : daemon_(session.keyring_.processId())
{
    ::kill(pid_t(daemon_), SIGSTOP);
}

// Stops do not add up: one SIGCONT resumes the daemon, even while another HeldAnswers lives.
SecretServiceSession::HeldAnswers::~HeldAnswers() { ::kill(pid_t(daemon_), SIGCONT); }

SecretServiceSession::~SecretServiceSession()
{
    stop(keyring_);
}

} // namespace tarnwick::test
