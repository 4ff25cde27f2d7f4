#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick {

// What mounting one share came to: `code` 0 when mounted, else an error
// number by meaning (see NetworkMount::MountError); `path` the local folder
// of the mount when there is one.
struct MountOutcome {
    int code = 0;
    std::optional<QString> path;
    friend bool operator==(const MountOutcome&, const MountOutcome&) = default;
};

// The one thing that mounts shares, so the sheet's flow can be tested with
// outcomes no real server gives on demand. Blocking; any thread but the main
// one.
class ShareMounter {
public:
    virtual ~ShareMounter() = default;
    // `url` is one of the share schemes (smb, cifs, afp, nfs, http, https,
    // webdav); `user` and `password` are given only when not empty.
    virtual MountOutcome mount(const QUrl& url, const std::optional<QString>& user,
                               const std::optional<QString>& password) const = 0;
};

} // namespace tarnwick
