#pragma once

#include "core/files/ServerDisk.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tarnwick {

// The certificate an FTPS server shows, read with the openssl program, so
// that the user can compare it with what the server's owner gave and pin
// its key (CertificatePin: `key` is this `pinKey`, `fingerprint` this
// `fingerprint`). Only the key is compared on later connections; the
// fingerprint is for the user's eyes.
struct ServerCertificate {
    QString subject;
    QString issuer;
    QString notBefore;
    QString notAfter;
    QString fingerprint; // SHA-256, upper case, pairs of hex digits with ":"
    QString pinKey;      // Base64 of the SHA-256 of the public key's DER bytes

    friend bool operator==(const ServerCertificate&, const ServerCertificate&) = default;

    CertificatePin pin() const { return {pinKey, fingerprint}; }

    // Reads the certificate of `host`: `openssl s_client` (port 990 with
    // implicit TLS, else 21, when none is given), stopped once `timeout`
    // seconds have passed, then `openssl x509` over its certificate block,
    // stopped `timeout` + 5 seconds after the start. Blocks: background
    // threads only. Throws ProcessRunner::LaunchError when openssl cannot
    // start, RemoteError::unreachable when no certificate came, and
    // RemoteError::failed when its fields cannot be read.
    static ServerCertificate read(const QString& host, std::optional<int> port, bool implicitTLS,
                                  const QString& openssl, double timeout);

    // The arguments of the first run: "s_client", "-connect", host:port
    // (an IPv6 host in brackets), "-starttls" "ftp" without implicit TLS,
    // and "-servername" host when the host starts with a letter. A host
    // never stands where openssl looks for an option: it only follows
    // "-connect" joined to its port, and "-servername".
    static QStringList clientArguments(const QString& host, int port, bool implicitTLS);
    // The text from "-----BEGIN label-----" to the first "-----END label-----"
    // after it, both included; none when either is missing.
    static std::optional<QString> pemBlock(const QString& text, const QString& label);
    // Base64 of the SHA-256 digest of the "PUBLIC KEY" block's bytes; none
    // without a block or when its body is not Base64.
    static std::optional<QString> pinKeyIn(const QString& text);
    // The value after the first "=" of the first line that starts with
    // `prefix` (letter case ignored), trimmed of blanks.
    static std::optional<QString> field(const QString& prefix, const QString& text);
    // The certificate of `openssl x509`'s output; none when a field, the
    // fingerprint or the key is missing.
    static std::optional<ServerCertificate> parse(const QString& text);

    // Five lines: "Issued to: …", "Issued by: …", "Valid: … – …",
    // "SHA-256 fingerprint:" and the fingerprint.
    QString summary() const;
};

} // namespace tarnwick
