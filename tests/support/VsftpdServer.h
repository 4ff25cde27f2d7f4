#pragma once

#include "support/BindMount.h"
#include "support/TempFolder.h"
#include "support/TlsServers.h"

#include <QProcess>
#include <QString>

#include <memory>
#include <optional>

namespace tarnwick::test {

// vsftpd on 127.0.0.1 for as long as the object lives, with its own
// configuration in the scratch folder, serving `root` to one throw-away
// user (`user()`, any password) who may read, write, append, rename and
// delete there. With a certificate it requires TLS for the login and for
// every data connection, explicit (AUTH TLS) or implicit (TLS from the
// first byte); without one it speaks only plain FTP. It needs root and this
// program's private mount namespace (support/PrivateMounts.h): for its life
// a private /etc/passwd holding the user and a PAM service that lets it in
// are mounted over the machine's, which stay untouched. `problem()` says
// why it did not start; tests then skip.
class VsftpdServer {
public:
    struct Options {
        std::optional<TestCertificate> certificate;
        bool implicitTLS = false;
        int port = 0; // 0: a free one
    };

    VsftpdServer(const TempFolder& scratch, const QString& root, const Options& options);
    ~VsftpdServer();
    VsftpdServer(const VsftpdServer&) = delete;
    VsftpdServer& operator=(const VsftpdServer&) = delete;

    const QString& problem() const { return problem_; }
    int port() const { return port_; }
    static QString user() { return QStringLiteral("tarnwick-ftp"); }
    // What vsftpd logged of the protocol so far: every command and answer,
    // passwords left out.
    QString log() const;

private:
    QProcess process_;
    QString log_;
    QString problem_;
    int port_ = 0;
    std::unique_ptr<BindMount> passwd_;
    std::unique_ptr<BindMount> pam_;
};

} // namespace tarnwick::test
