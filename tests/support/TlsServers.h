#pragma once

#include "support/TempFolder.h"

#include <QProcess>
#include <QString>

#include <memory>

namespace tarnwick::test {

// A self-signed certificate and key made by `openssl req -x509` for
// "localhost", with the pin key and fingerprint openssl itself gives for it.
struct TestCertificate {
    QString certificate; // PEM file
    QString key;         // PEM file
    QString pinKey;      // Base64 SHA-256 of the DER public key
    QString fingerprint; // "AB:CD:…", upper case

    static TestCertificate make(const TempFolder& folder, const QString& name);
};

// A TLS server on 127.0.0.1 for as long as the object lives: implicit TLS
// from the first byte (`openssl s_server`), or an FTP server that switches
// to TLS on AUTH TLS (pyftpdlib's TLS handler). `port` is 0 when it did not
// start.
class TlsServer {
public:
    static std::unique_ptr<TlsServer> implicitTLS(const TestCertificate& certificate, int port = 0);
    // On `port`, else on a free one.
    static std::unique_ptr<TlsServer> explicitFTPS(const TestCertificate& certificate, const TempFolder& folder,
                                                   int port = 0);
    ~TlsServer();

    int port() const { return port_; }

private:
    bool start(const QString& program, const QStringList& arguments);

    QProcess process_;
    int port_ = 0;
};

// A free port on 127.0.0.1 at the moment of asking.
int freeLoopbackPort();

} // namespace tarnwick::test
