#pragma once

#include <QProcess>
#include <QString>

namespace tarnwick::test {

// A real WebDAV share of one folder on 127.0.0.1: `rclone serve webdav`
// with basic authentication for `user`, its password handed over in the
// environment (RCLONE_PASS), never on the command line. `start` is false
// when rclone is missing or did not answer within 10 s.
class WebDavServer {
public:
    WebDavServer(QString folder, QString user, QString password);
    ~WebDavServer();

    bool start();
    quint16 port() const { return port_; }

private:
    QString folder_;
    QString user_;
    QString password_;
    QProcess rclone_;
    quint16 port_ = 0;
};

// A port on 127.0.0.1 that nothing listens on.
quint16 closedPort();

} // namespace tarnwick::test
