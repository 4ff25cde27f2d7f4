#include "support/TlsServers.h"

#include "support/EventLoop.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace tarnwick::test {
namespace {

// Blocks until the program ends or 30 seconds pass, and returns standard output alone. Closing the
// write channel gives the program end of file, without which one that reads its standard input,
// like `openssl pkey` below, would keep waiting.
QByteArray run(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return process.readAllStandardOutput();
}

// Tries a bare TCP connection with no TLS handshake, so it tells that the port is listening and
// nothing about the certificate.
bool answers(int port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    return socket.waitForConnected(200);
}

} // namespace

TestCertificate TestCertificate::make(const TempFolder& folder, const QString& name)
{
    TestCertificate made{folder / (name + QStringLiteral(".crt")), folder / (name + QStringLiteral(".key")), {}, {}};
    // -nodes leaves the key unencrypted, so the servers can load it without a passphrase.
    run(QStringLiteral("/usr/bin/openssl"),
        {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=localhost", "-keyout",
         made.key, "-out", made.certificate});
    const QByteArray publicKey = run(QStringLiteral("/usr/bin/openssl"),
                                     {"x509", "-in", made.certificate, "-noout", "-pubkey"});
    // The PEM public key goes in on standard input and comes back as DER, the form the pin is
    // hashed over; the 32-byte digest becomes 44 Base64 characters.
    const QByteArray der =
        run(QStringLiteral("/usr/bin/openssl"), {"pkey", "-pubin", "-outform", "DER"}, publicKey);
    made.pinKey = QString::fromLatin1(QCryptographicHash::hash(der, QCryptographicHash::Sha256).toBase64());
    const QString printed = QString::fromUtf8(
        run(QStringLiteral("/usr/bin/openssl"), {"x509", "-in", made.certificate, "-noout", "-fingerprint", "-sha256"}));
    // Keeps what follows the first "=": "sha256 Fingerprint=AB:CD\n" gives "AB:CD".
    made.fingerprint = printed.section(u'=', 1).trimmed().toUpper();
    return made;
}

int freeLoopbackPort()
{
    // Port 0 lets the system choose; the probe stops listening when it goes out of scope, which
    // frees the port for the server.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

std::unique_ptr<TlsServer> TlsServer::implicitTLS(const TestCertificate& certificate, int port)
{
    auto server = std::unique_ptr<TlsServer>(new TlsServer);
    if (port == 0)
        port = freeLoopbackPort();
    server->port_ = port;
    if (!server->start(QStringLiteral("/usr/bin/openssl"),
                       {"s_server", "-quiet", "-accept", QStringLiteral("127.0.0.1:%1").arg(port), "-cert",
                        certificate.certificate, "-key", certificate.key}))
        server->port_ = 0;
    return server;
}

std::unique_ptr<TlsServer> TlsServer::explicitFTPS(const TestCertificate& certificate, const TempFolder& folder,
                                                   int port)
{
    auto server = std::unique_ptr<TlsServer>(new TlsServer);
    if (port == 0)
        port = freeLoopbackPort();
    server->port_ = port;
    // The script reads port, certificate and key in that order, matching the arguments below. Its
    // authorizer has no users, so clients can negotiate TLS but not log in.
    const QString script = folder.file(QStringLiteral("ftps.py"), R"(import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import TLS_FTPHandler
from pyftpdlib.servers import FTPServer
handler = TLS_FTPHandler
handler.certfile = sys.argv[2]
handler.keyfile = sys.argv[3]
handler.authorizer = DummyAuthorizer()
FTPServer(("127.0.0.1", int(sys.argv[1])), handler).serve_forever()
)");
    if (!server->start(QStringLiteral("/usr/bin/python3"),
                       {script, QString::number(port), certificate.certificate, certificate.key}))
        server->port_ = 0;
    return server;
}

bool TlsServer::start(const QString& program, const QStringList& arguments)
{
    // Their logs would only crowd the test's output.
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.start(program, arguments);
    if (!process_.waitForStarted(int(kEventWait.count())))
        return false;
    // Each round takes up to 200 ms for the connection and 50 ms of sleep, until 10 seconds are
    // over.
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (process_.state() != QProcess::Running)
            return false;
        if (answers(port_))
            return true;
        QThread::msleep(50);
    }
    return false;
}

TlsServer::~TlsServer()
{
    process_.kill();
    // Waits for the killed process to end before process_ is destroyed.
    process_.waitForFinished(5000);
}

} // namespace tarnwick::test
