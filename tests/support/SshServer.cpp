/*
 * Sets up and runs a private sshd for tests. The constructor makes the host and user keys, builds
 * altered copies of the account files, mounts them over the machine's and only then starts sshd,
 * which has to see them. A step that fails leaves its reason in problem_ and ends the constructor
 * early. start() writes the configuration and reads sshd's output until it listens; that output
 * gathers in log_ across restarts. Stopping and stalling work on the process tree below sshd,
 * because open connections are served by its children.
 */
#include "support/SshServer.h"

#include "support/EventLoop.h"
#include "support/PrivateMounts.h"
#include "support/TlsServers.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick::test {
namespace {

// Both uid and gid of the password user: the chown of its home and its passwd line have to agree.
constexpr int kPasswordUid = 4242;

// Gives an empty array when the file cannot be opened; descendants() relies on that for a process
// that has ended meanwhile.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& content, QFile::Permissions permissions)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size()
        && file.setPermissions(permissions);
}

// Succeeds only on a normal exit with code 0. `output` is filled once the tool has finished, even
// when its exit code then makes the result false.
bool runTool(const QString& program, const QStringList& arguments, const QByteArray& input = {},
             QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(int(kEventWait.count())))
        return false;
    process.write(input);
    // End of input: a tool that reads stdin to its end would otherwise wait until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(20000))
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The processes below `root`, children before grandchildren.
QList<pid_t> descendants(pid_t root)
{
    // The list is its own work queue: it grows while the loop walks it, so the loop uses an index.
    // If 10 has children 11 and 12, and 11 has child 13, it becomes 10, 11, 12, 13, and the root
    // is dropped at the end.
    QList<pid_t> found = {root};
    for (qsizetype next = 0; next < found.size(); ++next) {
        const QByteArray children =
            readAll(QStringLiteral("/proc/%1/task/%1/children").arg(found[next])).trimmed();
        for (const QByteArray& child : children.split(' ')) {
            // A process without children gives one empty piece, which would turn into pid 0, and
            // kill() with 0 signals the caller's own process group.
            if (!child.isEmpty())
                found.append(pid_t(child.toInt()));
        }
    }
    found.removeFirst();
    return found;
}

} // namespace

SshServer::SshServer(const TempFolder& scratch)
{
    // Outside a private mount namespace the mounts below would replace the account files for the
    // whole machine.
    if (::geteuid() != 0 || !inPrivateMounts()) {
        problem_ = QStringLiteral("sshd needs root and a private mount namespace");
        return;
    }
    if (!QFile::exists(QStringLiteral("/usr/sbin/sshd"))) {
        problem_ = QStringLiteral("sshd is not installed (openssh-server)");
        return;
    }
    // sshd will not start without its privilege-separation folder, which
    // the ssh service would otherwise make at boot.
    ::mkdir("/run/sshd", 0755);
    folder_ = scratch.folder(QStringLiteral("sshd"));
    home_ = scratch.folder(QStringLiteral("home"));
    passwordHome_ = scratch.folder(QStringLiteral("password-home"));
    // The throw-away user must reach its home through the scratch folders.
    ::chmod(QFile::encodeName(scratch.path()).constData(), 0755);
    ::chmod(QFile::encodeName(passwordHome_).constData(), 0755);
    if (::chown(QFile::encodeName(passwordHome_).constData(), kPasswordUid, kPasswordUid) != 0) {
        problem_ = QStringLiteral("cannot give the password user its home");
        return;
    }
    QDir().mkpath(home_ + QStringLiteral("/.ssh"));
    // Both host keys are made now: the first is served from the start, the second waits for
    // changeHostKey().
    for (int index = 0; index < 2; ++index) {
        hostKeys_[index] = folder_ + QStringLiteral("/host-key-%1").arg(index);
        if (!runTool(QStringLiteral("/usr/bin/ssh-keygen"),
                     {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"), QStringLiteral("-N"),
                      QString(), QStringLiteral("-f"), hostKeys_[index]})) {
            problem_ = QStringLiteral("ssh-keygen failed");
            return;
        }
    }
    // A default key name of ssh, so a client finds the key in this home without being told.
    const QString userKey = home_ + QStringLiteral("/.ssh/id_ed25519");
    if (!runTool(QStringLiteral("/usr/bin/ssh-keygen"), {QStringLiteral("-q"), QStringLiteral("-t"),
                                                         QStringLiteral("ed25519"), QStringLiteral("-N"), QString(),
                                                         QStringLiteral("-f"), userKey})) {
        problem_ = QStringLiteral("ssh-keygen failed");
        return;
    }
    // Readable by the running user alone. sshd reads the list with the rights of the user logging
    // in, so this key does not open the password user's account.
    writeFile(folder_ + QStringLiteral("/authorized_keys"), readAll(userKey + QStringLiteral(".pub")),
              QFile::ReadOwner | QFile::WriteOwner);

    // The private account files: the running user at home in the scratch
    // folder, and the password user.
    QByteArray passwd;
    for (const QByteArray& line : readAll(QStringLiteral("/etc/passwd")).split('\n')) {
        // Seven fields, with the uid at index 2 and the home at index 5; only the running user's
        // home changes. The empty piece after the file's last newline is dropped below, so no
        // blank line gets in.
        QList<QByteArray> fields = line.split(':');
        if (fields.size() == 7 && fields[2].toUInt() == ::geteuid())
            fields[5] = QFile::encodeName(home_);
        if (!line.isEmpty())
            passwd += fields.join(':') + '\n';
    }
    passwd += QStringLiteral("%1:x:%2:%2::%3:/bin/sh\n").arg(passwordUser()).arg(kPasswordUid).arg(passwordHome_).toUtf8();
    // The password goes in through stdin, which keeps it out of the process list.
    QByteArray hash;
    if (!runTool(QStringLiteral("/usr/bin/openssl"), {QStringLiteral("passwd"), QStringLiteral("-6"),
                                                      QStringLiteral("-stdin")},
                 password().toUtf8() + '\n', &hash)) {
        problem_ = QStringLiteral("openssl passwd failed");
        return;
    }
    // The new entry follows the machine's own directly, so that file has to end in a newline. The
    // hash is trimmed because openssl's newline would break the entry in two.
    const QByteArray shadow = readAll(QStringLiteral("/etc/shadow")) + passwordUser().toUtf8() + ':'
        + hash.trimmed() + ":19000:0:99999:7:::\n";
    const QString passwdFile = folder_ + QStringLiteral("/passwd");
    const QString shadowFile = folder_ + QStringLiteral("/shadow");
    writeFile(passwdFile, passwd, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    writeFile(shadowFile, shadow, QFile::ReadOwner | QFile::WriteOwner);
    passwd_ = std::make_unique<BindMount>(passwdFile, QStringLiteral("/etc/passwd"));
    shadow_ = std::make_unique<BindMount>(shadowFile, QStringLiteral("/etc/shadow"));
    if (!passwd_->mounted() || !shadow_->mounted()) {
        problem_ = QStringLiteral("cannot mount the private account files");
        return;
    }
    // A free port can be taken again before sshd binds it (by another
    // test's server, or as the local end of any outgoing connection), so a
    // start that found it taken tries a fresh one.
    bool started = false;
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        port_ = freeLoopbackPort();
        started = start(hostKeys_[0]);
    }
    if (!started) {
        // No port is reported when nothing listens; problem_ keeps the last attempt's reason.
        port_ = 0;
        return;
    }
    // The user has trusted this server before; a test of a first meeting
    // forgets it.
    writeFile(knownHosts(),
              QStringLiteral("[127.0.0.1]:%1,[::1]:%1 %2\n").arg(port_).arg(hostKey()).toUtf8(),
              QFile::ReadOwner | QFile::WriteOwner);
}

void SshServer::forgetHostKey() { QFile::remove(knownHosts()); }

SshServer::~SshServer()
{
    // Has to happen here, while the account files are still mounted: passwd_ and shadow_ are
    // declared after sshd_ and so are destroyed before it.
    stopServer();
}

// Expects port_ to be set and sshd_ not to be running, as a QProcess cannot be started twice at
// once.
bool SshServer::start(const QString& hostKey)
{
    const QString config = folder_ + QStringLiteral("/sshd_config");
    // Without PAM, sshd checks passwords itself against the mounted shadow file. StrictModes is
    // off so that the modes of the scratch folders cannot make it refuse the key list, and the
    // high limits keep it from dropping tests that open many connections.
    const QString text = QStringLiteral("ListenAddress 127.0.0.1\n"
                                        "ListenAddress ::1\n"
                                        "Port %1\n"
                                        "HostKey %2\n"
                                        "AuthorizedKeysFile %3/authorized_keys\n"
                                        "UsePAM no\n"
                                        "PermitRootLogin prohibit-password\n"
                                        "PasswordAuthentication yes\n"
                                        "KbdInteractiveAuthentication no\n"
                                        "StrictModes no\n"
                                        "PidFile none\n"
                                        "MaxSessions 100\n"
                                        "MaxStartups 100\n"
                                        "Subsystem sftp internal-sftp\n")
                             .arg(port_)
                             .arg(hostKey, folder_);
    writeFile(config, text.toUtf8(), QFile::ReadOwner | QFile::WriteOwner);
    sshd_.setProcessChannelMode(QProcess::MergedChannels);
    // -D keeps sshd in the foreground, so its pid is the root of the process tree; -e sends its
    // log to stderr, which the merged channels bring to readAll().
    sshd_.start(QStringLiteral("/usr/sbin/sshd"), {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), config});
    if (!sshd_.waitForStarted(int(kEventWait.count()))) {
        problem_ = QStringLiteral("sshd did not start");
        return false;
    }
    // sshd keeps running when it could bind only some of its addresses.
    // Ready is 127.0.0.1 bound, and ::1 bound or absent from this machine;
    // a port taken meanwhile on either is a failed start.
    const QByteArray port = QByteArray::number(port_);
    // Only what this start prints counts: log_ may still hold an earlier attempt's "Address
    // already in use".
    const qsizetype logStart = log_.size();
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && sshd_.state() == QProcess::Running) {
        sshd_.waitForReadyRead(100);
        log_ += sshd_.readAll();
        const QByteArray said = log_.mid(logStart);
        // Tested before the lines below, because a failed bind on ::1 for this reason also
        // contains "on ::1 failed" and would pass for a machine without ::1.
        if (said.contains("Address already in use"))
            break;
        const bool loopback = said.contains("Server listening on 127.0.0.1 port " + port);
        const bool loopbackSix = said.contains("Server listening on ::1 port " + port)
            || said.contains("Bind to port " + port + " on ::1 failed");
        if (loopback && loopbackSix) {
            problem_.clear();
            return true;
        }
    }
    problem_ = QStringLiteral("sshd did not listen: ") + QString::fromUtf8(log_.mid(logStart));
    // sshd may still be running with one address bound, and the next attempt needs it gone.
    stopServer();
    return false;
}

void SshServer::stopServer()
{
    if (sshd_.state() == QProcess::NotRunning)
        return;
    // Collected before sshd ends, since its orphaned children get another parent and could no
    // longer be found from its pid.
    const QList<pid_t> serving = descendants(pid_t(sshd_.processId()));
    // SIGCONT comes first because a process stopped by stall() would not act on SIGTERM until
    // continued.
    for (const pid_t process : serving) {
        ::kill(process, SIGCONT);
        ::kill(process, SIGTERM);
    }
    sshd_.terminate();
    if (!sshd_.waitForFinished(5000)) {
        sshd_.kill();
        sshd_.waitForFinished(5000);
    }
}

QString SshServer::hostKey() const
{
    // The .pub file reads "type base64 comment"; the comment is dropped. An unreadable file gives
    // a single field and so an empty key.
    const QList<QByteArray> fields = readAll(hostKeys_[key_] + QStringLiteral(".pub")).split(' ');
    return fields.size() >= 2 ? QString::fromLatin1(fields[0] + ' ' + fields[1]) : QString();
}

QString SshServer::hostKeyFingerprint() const
{
    // The hash covers the decoded key, not its base64 text. The 32 bytes of SHA-256 make 44 base64
    // characters, of which the one "=" at the end is cut.
    const QByteArray blob = QByteArray::fromBase64(hostKey().section(u' ', 1, 1).toLatin1());
    QByteArray digest = QCryptographicHash::hash(blob, QCryptographicHash::Sha256).toBase64();
    while (digest.endsWith('='))
        digest.chop(1);
    return QStringLiteral("SHA256:") + QString::fromLatin1(digest);
}

// Counts over the whole of log_, so logins from before a changeHostKey() are included.
int SshServer::logins()
{
    return int(log().count(QStringLiteral("Accepted ")));
}

QString SshServer::log()
{
    // Waits up to 50 ms for new output; a line sshd writes later appears in a later call.
    sshd_.waitForReadyRead(50);
    log_ += sshd_.readAll();
    return QString::fromUtf8(log_);
}

bool SshServer::changeHostKey()
{
    stopServer();
    // Set before the start, so hostKey() names the second key from here on. The port stays the
    // same, which makes the entry in known_hosts disagree with the server.
    key_ = 1;
    return start(hostKeys_[1]);
}

void SshServer::stall(bool stopped)
{
    // The listening sshd is not in the list and keeps running, and a process it forks later is
    // untouched by this call. With sshd not running the pid is 0, which has no /proc entry, so
    // nothing is signalled.
    for (const pid_t process : descendants(pid_t(sshd_.processId())))
        ::kill(process, stopped ? SIGSTOP : SIGCONT);
}

} // namespace tarnwick::test
