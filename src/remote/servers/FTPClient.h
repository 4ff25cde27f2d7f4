#pragma once

#include "core/files/ServerDisk.h"
#include "remote/servers/RemoteClient.h"
#include "remote/servers/RemoteError.h"

#include <QStringList>

#include <optional>

namespace tarnwick {

// FTP and FTPS through libcurl in this process, one transfer handle per
// operation, so the password goes to libcurl alone: never onto a command
// line, into a file, the environment or a log. FTPS is explicit TLS on the
// normal port (TLS required) or implicit TLS on port 990; with a pin, the
// server's public key must be the pinned one and nothing else is checked.
//
// Every run gives up after `timeout` seconds connecting and after 60
// seconds below one byte a second; listings and command runs also have a
// total deadline and listings a size cap, since a server's reply is not
// to be trusted.
struct FTPClient final : RemoteClient {
    QString host;                 // an address with ":" is an IPv6 literal
    std::optional<int> port;      // none: the scheme's own
    std::optional<QString> user;  // none or empty: anonymous, no credentials sent
    std::optional<QString> password;
    bool secure = false;
    std::optional<CertificatePin> pin;
    int timeout = 20;             // seconds to connect

    QList<RemoteEntry> list(const QString& folder) const override;
    using RemoteClient::download;
    void download(const QString& remote, const QUrl& local, bool resume, const Progress& progress,
                  const StopTest& isCancelled) const override;
    void upload(const QUrl& local, const QString& remote, std::optional<qint64> resumeFrom, const Progress& progress,
                const StopTest& isCancelled) const override;
    void makeFolder(const QString& path) const override;
    void remove(const QList<Item>& items) const override;
    void rename(const QString& from, const QString& to) const override;

    // The host, bracketed when it holds ":", and ":port" when there is one;
    // it also keys what is remembered of the server's MLSD support.
    QString authority() const;
    // "ftps://" only with implicit TLS (port 990), else "ftp://"; an
    // absolute path starts with "%2F" (from the server's root), each piece
    // percent-encoded except letters, marks and digits of any script and
    // "-._~!$&'()*+,=:@"; a folder ends in "/".
    QString url(const QString& path, bool directory) const;
    // The error a libcurl result stands for; `message` is libcurl's own
    // text, empty when it gave none. A changed pin reads the server's
    // certificate to show what it is now.
    RemoteError failure(int code, const QString& message, bool cancelled) const;
    // Sends FTP commands after logging in, in batches (see chunked);
    // a failing batch is thrown and the later ones are not sent.
    void runCommands(const QStringList& commands) const;
};

// Cuts `lines` into runs of at most `maxCount` lines and at most `maxBytes`
// of UTF-8 each; a line longer than that goes alone.
QList<QStringList> chunked(const QStringList& lines, int maxCount, qint64 maxBytes);

} // namespace tarnwick
