/*
 * Runs a small Python FTP server as a child process and reports what clients sent it. The
 * constructor writes the script and the password into the scratch folder, starts the interpreter
 * on a loopback port and polls until a connection succeeds; only then does the port become
 * non-zero, so callers check it first. The script appends commands to a log file that is read back
 * on request, and the destructor kills the process.
 */
#include "support/FtpServer.h"

#include "support/EventLoop.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpSocket>
#include <QThread>

namespace tarnwick::test {
namespace {

// Takes eight arguments in the order the constructor passes them. A command is logged before it is
// handled, so it is in the file by the time the client has its answer, and PASS is logged without
// its argument.
const char* const kScript = R"(import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer
port, root, user, password_file, mlsd, log, cert, key = sys.argv[1:9]
handler = TLS_FTPHandler if cert else FTPHandler
class Logged(handler):
    def pre_process_command(self, line, cmd, arg):
        with open(log, 'a', encoding='utf-8', errors='replace') as out:
            out.write((cmd if cmd == 'PASS' else line) + '\n')
        return super().pre_process_command(line, cmd, arg)
if cert:
    Logged.certfile = cert
    Logged.keyfile = key
    Logged.tls_control_required = True
    Logged.tls_data_required = True
authorizer = DummyAuthorizer()
with open(password_file, 'rb') as source:
    authorizer.add_user(user, source.read().decode('utf-8'), root, perm='elradfmwMT')
authorizer.add_anonymous(root, perm='elr')
Logged.authorizer = authorizer
if mlsd == '0':
    Logged.proto_cmds = {name: value for name, value in handler.proto_cmds.items() if name != 'MLSD'}
FTPServer(('127.0.0.1', int(port)), Logged).serve_forever()
)";

bool answers(int port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    return socket.waitForConnected(200);
}

} // namespace

FtpServer::FtpServer(const TempFolder& scratch, const QString& root, const Options& options)
{
    const QString script = scratch.file(QStringLiteral("ftp-server.py"), kScript);
    const QString passwordFile = scratch.file(QStringLiteral("ftp-password"), options.password.toUtf8());
    log_ = scratch / QStringLiteral("ftp-commands.log");
    const int port = freeLoopbackPort();
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.start(QStringLiteral("/usr/bin/python3"),
                   {script, QString::number(port), root, options.user, passwordFile,
                    options.mlsd ? QStringLiteral("1") : QStringLiteral("0"), log_,
                    options.certificate ? options.certificate->certificate : QString(),
                    options.certificate ? options.certificate->key : QString()});
    if (!process_.waitForStarted(int(kEventWait.count())))
        return;
    const QDeadlineTimer deadline(10000);
    // Ends early when the process exits, for instance because it could not bind the port; then, or
    // after ten seconds, `port_` stays 0.
    while (!deadline.hasExpired() && process_.state() == QProcess::Running) {
        if (answers(port)) {
            port_ = port;
            return;
        }
        QThread::msleep(50);
    }
}

FtpServer::~FtpServer()
{
    // serve_forever() does not return by itself, so the process is killed, then waited for before
    // its QProcess is destroyed.
    process_.kill();
    process_.waitForFinished(5000);
}

QString FtpServer::commands() const
{
    QFile file(log_);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace tarnwick::test
