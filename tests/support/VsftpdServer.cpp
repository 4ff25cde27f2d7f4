/*
 * Runs a real vsftpd on the loopback address, serving one folder to an account made up for the
 * test. The constructor does all the work in a fixed order: it checks the surroundings, mounts
 * private account files over the system's, writes the configuration, starts the server and waits
 * until it accepts connections. A step that fails leaves its reason in `problem_` and ends the
 * constructor, and `port_` is set only once the server has answered. The server writes its
 * protocol to a file that `log()` reads back, and the destructor stops the process.
 */
#include "support/VsftpdServer.h"

#include "support/EventLoop.h"
#include "support/PrivateMounts.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpSocket>
#include <QThread>

#include <unistd.h>

namespace tarnwick::test {
namespace {

// True as soon as a connection is accepted within 200 ms. Nothing is read or sent, so the probe
// works the same for plain FTP and for implicit TLS.
bool answers(int port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    return socket.waitForConnected(200);
}

} // namespace

VsftpdServer::VsftpdServer(const TempFolder& scratch, const QString& root, const Options& options)
{
    // Checked before anything is written or mounted: outside a private namespace the mounts below
    // would replace /etc/passwd for the whole machine.
    if (::geteuid() != 0 || !inPrivateMounts()) {
        problem_ = QStringLiteral("vsftpd needs root and a private mount namespace");
        return;
    }
    // The PAM file must exist as well, since a bind mount needs a target to cover.
    if (!QFile::exists(QStringLiteral("/usr/sbin/vsftpd")) || !QFile::exists(QStringLiteral("/etc/pam.d/vsftpd"))) {
        problem_ = QStringLiteral("vsftpd is not installed");
        return;
    }
    const QString folder = scratch.folder(QStringLiteral("vsftpd"));
    const QString empty = scratch.folder(QStringLiteral("vsftpd/empty"));
    // A server started again in the same scratch folder logs afresh.
    log_ = folder + QStringLiteral("/protocol.log");
    QFile::remove(log_);
    // The user is root by number, so its sessions reach the served folder
    // however private the folders above it are; it is a name of the test's
    // own, in a passwd file only this program sees.
    QFile machine(QStringLiteral("/etc/passwd"));
    if (!machine.open(QIODevice::ReadOnly)) {
        problem_ = QStringLiteral("cannot read /etc/passwd");
        return;
    }
    const QString passwdFile = scratch.file(
        QStringLiteral("vsftpd/passwd"),
        machine.readAll() + QStringLiteral("%1:x:0:0::%2:/usr/sbin/nologin\n").arg(user(), root).toUtf8());
    // `pam_permit` accepts any password, and no shell check is listed, so the account can log in
    // although its shell is nologin.
    const QString pamFile = scratch.file(
        QStringLiteral("vsftpd/pam"),
        "auth required pam_permit.so\naccount required pam_permit.so\nsession required pam_permit.so\n");
    // Mounted before the server starts, which inherits this mount namespace and so reads these
    // files. The members keep the mounts for as long as the object lives.
    passwd_ = std::make_unique<BindMount>(passwdFile, QStringLiteral("/etc/passwd"));
    pam_ = std::make_unique<BindMount>(pamFile, QStringLiteral("/etc/pam.d/vsftpd"));
    if (!passwd_->mounted() || !pam_->mounted()) {
        problem_ = QStringLiteral("cannot mount the private account files");
        return;
    }
    // Port 0 asks for a free one; a given port lets a server come back at the same address.
    const int port = options.port ? options.port : freeLoopbackPort();
    // `background=NO` keeps the server in the process started here, so that killing it works.
    // Sessions are locked into the account's home, the served folder, which may be writable only
    // because of `allow_writeable_chroot`. Protocol logging needs `xferlog_std_format=NO`.
    QStringList lines = {
        QStringLiteral("listen=YES"),
        QStringLiteral("listen_ipv6=NO"),
        QStringLiteral("listen_address=127.0.0.1"),
        QStringLiteral("listen_port=%1").arg(port),
        QStringLiteral("background=NO"),
        QStringLiteral("anonymous_enable=NO"),
        QStringLiteral("local_enable=YES"),
        QStringLiteral("write_enable=YES"),
        QStringLiteral("local_umask=022"),
        QStringLiteral("chroot_local_user=YES"),
        QStringLiteral("allow_writeable_chroot=YES"),
        QStringLiteral("pam_service_name=vsftpd"),
        QStringLiteral("userlist_enable=NO"),
        QStringLiteral("secure_chroot_dir=") + empty,
        QStringLiteral("seccomp_sandbox=NO"),
        QStringLiteral("pasv_address=127.0.0.1"),
        QStringLiteral("xferlog_enable=YES"),
        QStringLiteral("xferlog_std_format=NO"),
        QStringLiteral("log_ftp_protocol=YES"),
        QStringLiteral("vsftpd_log_file=") + log_,
    };
    // With a certificate, logins and data must both be encrypted, and a data connection need not
    // reuse the control connection's TLS session. `implicitTLS` has no effect without a
    // certificate.
    if (options.certificate) {
        lines << QStringLiteral("ssl_enable=YES") << QStringLiteral("force_local_logins_ssl=YES")
              << QStringLiteral("force_local_data_ssl=YES") << QStringLiteral("require_ssl_reuse=NO")
              << QStringLiteral("rsa_cert_file=") + options.certificate->certificate
              << QStringLiteral("rsa_private_key_file=") + options.certificate->key;
        if (options.implicitTLS)
            lines << QStringLiteral("implicit_ssl=YES");
    } else {
        lines << QStringLiteral("ssl_enable=NO");
    }
    const QString configuration = scratch.file(QStringLiteral("vsftpd/vsftpd.conf"), lines.join(u'\n').toUtf8() + '\n');
    // vsftpd 3.0.3 fails every upload over TLS 1.3 with "426 Failure
    // reading network stream" (with curl as with libcurl): the server is
    // held to TLS 1.2 through OpenSSL's own settings.
    const QString openssl = scratch.file(QStringLiteral("vsftpd/openssl.cnf"),
                                         "openssl_conf = default_conf\n[default_conf]\nssl_conf = ssl_sect\n"
                                         "[ssl_sect]\nsystem_default = system_default_sect\n"
                                         "[system_default_sect]\nMaxProtocol = TLSv1.2\n");
    // Set for the child only, so the test program's own OpenSSL keeps its settings.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OPENSSL_CONF"), openssl);
    process_.setProcessEnvironment(environment);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(folder + QStringLiteral("/stderr"));
    process_.start(QStringLiteral("/usr/sbin/vsftpd"), {configuration});
    // This only tells that the program was launched; whether it listens is found out by the loop
    // below.
    if (!process_.waitForStarted(int(kEventWait.count()))) {
        problem_ = QStringLiteral("vsftpd did not start");
        return;
    }
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && process_.state() == QProcess::Running) {
        if (answers(port)) {
            port_ = port;
            return;
        }
        QThread::msleep(50);
    }
    problem_ = QStringLiteral("vsftpd did not answer on port %1").arg(port);
}

VsftpdServer::~VsftpdServer()
{
    // After an early return no process was started, and both calls then do nothing.
    process_.kill();
    process_.waitForFinished(5000);
}

// Reads the whole file anew on each call; a file that cannot be opened gives an empty string, just
// like an empty log.
QString VsftpdServer::log() const
{
    QFile file(log_);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace tarnwick::test
