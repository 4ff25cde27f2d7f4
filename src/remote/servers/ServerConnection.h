#pragma once

#include "core/files/ServerDisk.h"
#include "remote/servers/RemoteClient.h"

#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// A saved server and a client ready to talk to it. Blocking; background
// threads only (a Secret Service look-up waits for the main thread).
namespace tarnwick::ServerBrowser {

struct Connection {
    ServerDisk disk;
    std::shared_ptr<const RemoteClient> client; // a new one for each connection
};

// The server saved in `serverFile` with a client for it. The password is
// the one kept for the file, or, for an FTP or FTPS server with a user, the
// Secret Service's, asked once a run (connections that race that first
// look-up wait for it). An SFTP server gets only a kept one, else ssh's
// keys and agent. Throws RemoteError::failed("This server is no longer in
// the list.") when the file holds no saved server.
Connection connection(const QUrl& serverFile);

// How an operation on servers reaches one: `connection` unless a caller
// hands it another way (a test's recording client).
using Connect = std::function<Connection(const QUrl& serverFile)>;

// SFTPClient for "sftp" (timeout 15), else FTPClient, secure for "ftps",
// with the server's pin (timeout 20).
std::shared_ptr<const RemoteClient> makeClient(const ServerDisk& disk, const std::optional<QString>& password);

// The Secret Service's password for the server; none without a user, for
// "anonymous", when there is none, it is not UTF-8, the main thread gives
// no answer within 10 seconds, or when called on the main thread itself
// (which would wait for itself).
std::optional<QString> keychainPassword(const ServerDisk& disk);

} // namespace tarnwick::ServerBrowser
