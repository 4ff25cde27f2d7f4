/*
 * Runs an rclone share as a child process for the tests. The constructor only stores the folder
 * and the credentials; `start` picks a port, launches rclone and polls until a TCP connection
 * succeeds, so `port` is of use only once `start` has returned true. The destructor ends the
 * child.
 */
#include "support/WebDavServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace tarnwick::test {

// Port 0 lets the system pick an unused port, and the probe stops listening when it goes out of
// scope at the return. The result is 0 when listening fails.
quint16 closedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

WebDavServer::WebDavServer(QString folder, QString user, QString password)
    : folder_(std::move(folder)), user_(std::move(user)), password_(std::move(password))
{
}

WebDavServer::~WebDavServer()
{
    if (rclone_.state() != QProcess::NotRunning) {
        rclone_.kill();
        rclone_.waitForFinished();
    }
}

bool WebDavServer::start()
{
    const QString program = QStringLiteral("/usr/bin/rclone");
    if (!QFile::exists(program))
        return false;
    port_ = closedPort();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("RCLONE_PASS"), password_);
    // Keeps the rclone configuration of whoever runs the tests out of the share.
    environment.insert(QStringLiteral("RCLONE_CONFIG"), QStringLiteral("/dev/null"));
    rclone_.setProcessEnvironment(environment);
    rclone_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    rclone_.start(program, {QStringLiteral("serve"), QStringLiteral("webdav"), QStringLiteral(":local:") + folder_,
                            QStringLiteral("--addr"), QStringLiteral("127.0.0.1:%1").arg(port_),
                            QStringLiteral("--user"), user_, QStringLiteral("--log-level"), QStringLiteral("ERROR")});
    const QDeadlineTimer deadline(10000);
    // Gives up early when rclone exits, instead of waiting out the ten seconds.
    while (!deadline.hasExpired() && rclone_.state() != QProcess::NotRunning) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port_);
        if (socket.waitForConnected(200))
            return true;
        QThread::msleep(50);
    }
    return false;
}

} // namespace tarnwick::test
