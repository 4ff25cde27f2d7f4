#pragma once

#include <QUrl>

namespace tarnwick::SavedServers {

// Forgets the saved server of `serverFile`: an SFTP server's shared
// connection is closed in the background (not waited for), the file goes
// to the Trash (a refusal is ignored), and its password leaves this run's
// memory and the Secret Service. Never throws. Main thread: the Secret
// Service is asked from its event loop.
void forget(const QUrl& serverFile);

} // namespace tarnwick::SavedServers
