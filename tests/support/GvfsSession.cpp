/*
 * Brings up gvfsd and gvfsd-fuse once per process, in a fixed order: runtime folder, private bus,
 * daemon, FUSE mount. Later steps build on the earlier ones, and the first that fails leaves its
 * reason in `problem_`, which is also what isRunning() goes by. The shared object is created on
 * first use and deleted by a routine that runs as the application object is destroyed.
 */
#include "support/GvfsSession.h"

#include "support/PrivateMounts.h"
#include "support/SecretServiceSession.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <glib.h>

namespace tarnwick::test {
namespace {

GvfsSession* session = nullptr;

void end()
{
    delete session;
    session = nullptr;
}

const QString kDaemon = QStringLiteral("/usr/libexec/gvfsd");
const QString kFuse = QStringLiteral("/usr/libexec/gvfsd-fuse");

bool isMounted(const QString& folder)
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    // The mount point stands between spaces in the table, so "/tmp/a/gvfs" does not match
    // "/tmp/a/gvfs2". The table writes a space inside a path as \040, so the folder's path must
    // have none.
    const QByteArray needle = ' ' + folder.toLocal8Bit() + ' ';
    return table.readAll().contains(needle);
}

} // namespace

GvfsSession& GvfsSession::shared()
{
    if (!session) {
        session = new GvfsSession;
        qAddPostRoutine(end);
    }
    return *session;
}

GvfsSession::GvfsSession()
{
    if (!QFile::exists(kDaemon) || !QFile::exists(kFuse)) {
        problem_ = QStringLiteral("GVfs is missing (scripts/install-deps installs gvfs-daemons and gvfs-fuse)");
        return;
    }
    if (!inPrivateMounts()) {
        problem_ = QStringLiteral("the test program has no private mount namespace for the FUSE mount");
        return;
    }
    // GLib reads the runtime folder once; GVfs puts its FUSE root there.
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
    // A mismatch means something in this process asked GLib for the folder earlier, and the mounts
    // would then be looked for outside `runtime_`.
    if (QString::fromLocal8Bit(g_get_user_runtime_dir()) != runtime_.path()) {
        problem_ = QStringLiteral("GLib read the runtime folder before the GVfs session started");
        return;
    }
    SecretServiceSession& bus = SecretServiceSession::shared();
    if (!bus.isRunning()) {
        problem_ = bus.problem();
        return;
    }
    // The backends gvfsd starts outlive it until the bus goes, and each says
    // so on the error channel it passed them.
    daemon_.setStandardErrorFile(QProcess::nullDevice());
    daemon_.start(kDaemon, {QStringLiteral("--no-fuse")});
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    // A connection with its own name, closed below, so the check does not open Qt's shared session
    // bus connection.
    QDBusConnection probe = QDBusConnection::connectToBus(address, QStringLiteral("gvfs-probe"));
    // One deadline covers both waits: if gvfsd takes 8 of the 10 seconds, the mount has 2 left.
    const QDeadlineTimer deadline(10000);
    while (!probe.interface()->isServiceRegistered(QStringLiteral("org.gtk.vfs.Daemon")).value()) {
        if (deadline.hasExpired() || daemon_.state() == QProcess::NotRunning) {
            problem_ = QStringLiteral("gvfsd did not come up on the private bus");
            break;
        }
        QThread::msleep(20);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("gvfs-probe"));
    if (!isRunning())
        return;
    const QString root = runtime_.folder(QStringLiteral("gvfs"));
    fuse_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -f the program stays in the foreground, so state() follows the process that holds the
    // mount and terminate() reaches it.
    fuse_.start(kFuse, {root, QStringLiteral("-f")});
    while (!isMounted(root)) {
        if (deadline.hasExpired() || fuse_.state() == QProcess::NotRunning) {
            problem_ = QStringLiteral("gvfsd-fuse did not mount its folder (is /dev/fuse usable?)");
            return;
        }
        QThread::msleep(20);
    }
}

GvfsSession::~GvfsSession()
{
    // gvfsd-fuse unmounts its folder when told to end; gvfsd ends the
    // backends it started.
    for (QProcess* process : {&fuse_, &daemon_}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished();
        }
    }
    // Catches a mount left behind when gvfsd-fuse had to be killed; -z detaches it even while it
    // is still in use.
    if (isMounted(fuseRoot()))
        QProcess::execute(QStringLiteral("/usr/bin/fusermount3"), {QStringLiteral("-u"), QStringLiteral("-z"), fuseRoot()});
}

} // namespace tarnwick::test
