#pragma once

#include "core/files/NetworkEndpoint.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

namespace tarnwick {

// The certificate key the user chose to trust for an FTPS server.
struct CertificatePin {
    QString key;
    QString fingerprint;

    friend bool operator==(const CertificatePin&, const CertificatePin&) = default;
};

// A saved server: one small JSON file ending in ".vlserver" in the folder
// "Servers" of the application-data folder. A path that runs through such a
// file is a folder on that server (see ServerLocation.h).
//
// Contract:
// - The file holds one object with the strings "scheme", "host" and "path"
//   (all required), the integer "port" and the string "user" (optional) and
//   "trusted", an object with the strings "key" and "fingerprint". Other
//   keys are ignored; a file that is not such an object is no saved server.
// - Reading never throws; any thread.
struct ServerDisk {
    QString scheme;                 // "ftp", "ftps" or "sftp"
    QString host;
    std::optional<int> port;        // none: the scheme's default
    std::optional<QString> user;    // none: anonymous
    QString path;                   // the base folder; empty: where the server starts
    std::optional<CertificatePin> trusted;

    friend bool operator==(const ServerDisk&, const ServerDisk&) = default;

    // The record a saved-server file's bytes hold; none when they hold none.
    static std::optional<ServerDisk> decode(const QByteArray& json);

    // The record of the saved-server file at `file`, answered from a
    // process-wide cache after the first successful read; none when the file
    // cannot be read or decoded (then it is read again next time).
    static std::optional<ServerDisk> load(const QUrl& file);

    // Every saved server, by ascending file name: the files ending in
    // ".vlserver" in the Servers folder that read and decode, each with its
    // URL. Files that do not are left out; a missing folder gives none. The
    // folder is not created.
    static QList<std::pair<ServerDisk, QUrl>> savedServers();

    // The Servers folder of the application-data folder (path text).
    static QString serversFolder();

    // The saved server an endpoint stands for: none unless its scheme is
    // exactly "ftp", "ftps" or "sftp" and it has a host. An empty user is
    // none, and a path of "/" is the empty path.
    static std::optional<ServerDisk> fromEndpoint(const NetworkMount::Endpoint& endpoint);

    // The file name of this server: its address (NetworkMount::Endpoint)
    // with "://" made a blank, each of / : \ ? * " < > | made "_", and
    // ".vlserver" after it. One server always has one file.
    QString fileName() const;

    // Writes this server to its file in the Servers folder (made when
    // missing), replacing what was there in one atomic step; without a pin
    // of its own it keeps the pin the file held. Answers the file's URL;
    // throws PosixError when the folder cannot be made, JsonFile::WriteError
    // when the file cannot be written. Any thread.
    QUrl save() const;

    // This server, with the pin of its saved file when it has none itself.
    ServerDisk withSavedPin() const;

    // The file's JSON: pretty-printed, keys in sorted order, "port", "user"
    // and "trusted" only when set.
    QByteArray encode() const;

    // Gives the saved server at `file` the pin (none removes it) and writes
    // the file again atomically, dropping it from the cache so the next load
    // reads it anew. A file that cannot be read or decoded is left as it is,
    // without an error; a failed write throws JsonFile::WriteError. Any thread.
    static void setTrusted(const std::optional<CertificatePin>& pin, const QUrl& file);
};

} // namespace tarnwick
