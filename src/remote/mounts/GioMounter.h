#pragma once

#include "remote/mounts/ShareMounter.h"

#include <QString>

#include <optional>

namespace tarnwick {

// Shares mounted without root through the desktop's GIO and its GVfs
// daemons. The password goes to the mount operation that answers the
// daemon's question, and to nothing else: not the URL, an argument or a
// file, and GVfs is told never to save it. There is no dialog of the
// system's own: a share that wants a password none was given for, or
// refuses the one given, comes back as refused (EACCES), which the sheet
// asks about. The share's local folder is its mount's FUSE path.
//
// Each call runs a GLib main context of its own on the calling thread (a
// worker, never the GUI thread) until the daemon answers or `timeout`
// seconds have passed.
class GioMounter final : public ShareMounter {
public:
    int timeout = 60;

    MountOutcome mount(const QUrl& url, const std::optional<QString>& user,
                       const std::optional<QString>& password) const override;

    // Unmounts the GIO mount whose local folder holds `path`. Answers 0 or
    // the error number of the failure, as `mount` does; 0 once the mount's
    // folder has also left GVfs's FUSE folder (or `timeout` has passed).
    int unmount(const QString& path) const;

    // GVfs's scheme for a share's: smb and cifs smb, afp, nfs, http and
    // webdav dav, https and webdavs davs; none for the others.
    static std::optional<QString> gioScheme(const QString& scheme);
    // The error number a G_IO_ERROR code stands for by meaning.
    static int errorNumber(int gioErrorCode);
};

} // namespace tarnwick
