#pragma once

#include "remote/servers/SFTPClient.h"

#include <QString>

#include <optional>

// Trusting an SSH server's key on purpose. The SFTP client never records a
// key by itself: a server whose key is not known yet fails with newHostKey,
// the person compares the fingerprint `scan` shows, and `trust` writes that
// very key, no other, to the known-hosts file ssh reads. A server showing
// another key on the next connection is refused as changed. Blocking;
// background threads only.
namespace tarnwick::SSHHostKeys {

struct Key {
    QString entry;          // the known-hosts line: name, key type, key
    QString fingerprint;    // "SHA256:..."
    QString knownHostsFile; // the first file ssh's setup names for this server
    friend bool operator==(const Key&, const Key&) = default;
};

// The server's key of `keyType` (as RemoteError::newHostKey names it), read
// with ssh-keyscan from the host and port ssh's own setup resolves the
// client's destination to, 10 seconds at most. Throws
// RemoteError::unreachable when the server shows no such key.
Key scan(const SFTPClient& client, const QString& keyType);

// Appends the key's entry to its known-hosts file, making the file (and its
// folder, private) when missing. Throws RemoteError::failed when it cannot.
void trust(const Key& key);

} // namespace tarnwick::SSHHostKeys
