#pragma once

#include "support/TempFolder.h"
#include "support/TlsServers.h"

#include <QProcess>
#include <QString>

#include <memory>
#include <optional>

namespace tarnwick::test {

// An FTP server (pyftpdlib) on 127.0.0.1 for as long as the object lives,
// serving `root`: one user with full rights and anonymous reading. With a
// certificate it requires explicit TLS on control and data (its data
// connections refuse libcurl's TLS handshake, so only commands without a
// data connection work over TLS); without MLSD
// it answers that command as unknown (500). `port` is 0 when it did not
// start.
class FtpServer {
public:
    struct Options {
        QString user = QStringLiteral("ann");
        QString password = QStringLiteral("secret");
        bool mlsd = true;
        std::optional<TestCertificate> certificate;
    };

    FtpServer(const TempFolder& scratch, const QString& root, const Options& options);
    ~FtpServer();
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    int port() const { return port_; }
    // The commands the server was sent, one a line, passwords left out.
    QString commands() const;

private:
    QProcess process_;
    QString log_;
    int port_ = 0;
};

} // namespace tarnwick::test
