#pragma once

#include "remote/rclone/Rclone.h"
#include "remote/sharing/ShareStep.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {
class CancelFlag;
}

// A shared file's way through rclone: the account it goes with, a name on
// the remote that nothing holds yet, the upload with its progress, and the
// public link rclone makes for it.
//
// Contract:
// - rclone gets an argument list, never a shell; the remote name comes from
//   rclone's own list of remotes, and the file name and folder setting are
//   checked as names before they reach it.
// - Every run has a deadline and stops when the cancel flag is set; a set
//   flag ends an upload as ShareService's `cancelled`, whatever rclone did
//   meanwhile. A file that arrived stays on the remote.
// - The blocking calls run on a worker, never on the main thread.
namespace tarnwick::Rclone {

// rclone, or `noTool` when none of `folders` holds it.
QUrl requireTool(const QStringList& folders = toolFolders());
// `needsBucket` for an S3 destination whose folder setting, trimmed of "/"
// and spaces, is empty; nothing for any other type.
void requireBucket(const QString& type, const QString& folder);

// The remote of `type` to upload with: the one named `saved`, else the
// first. `accountGone` when `saved` is set, the type has remotes and none
// has that name; `noRemote` when the type has none. `label` names the
// destination in both.
Remote remote(const QList<Remote>& remotes, const QString& type, const QString& saved, const QString& label);

// "remote:folder/name", the folder trimmed of "/" and spaces at both ends
// (inner slashes kept); "remote:name" without a folder.
QString remotePath(const QString& remote, const QString& folder, const QString& name);
QStringList copyArguments(const QUrl& file, const QString& to);
// S3 links expire after seven days; the other storages have no expiry.
QStringList linkArguments(const QString& remotePath, const QString& type);

inline constexpr std::chrono::seconds kShortRunDeadline{60};
inline constexpr std::chrono::hours kUploadDeadline{24};

// Whether something is at `remotePath`: "lsf" succeeds and prints a name.
// A run that fails or cannot start counts as nothing there.
bool exists(const QString& remotePath, const QUrl& tool, const std::function<bool()>& isCancelled);
// `name`, or the first of "name 2.ext", "name 3.ext", … that `exists`
// finds free in the folder; after 50 taken names the next one unprobed.
QString freeName(const QString& name, const QUrl& tool, const QString& remote, const QString& folder,
                 const std::function<bool()>& isCancelled);

struct Upload {
    QUrl file;
    QUrl tool;
    QString remote;
    QString type;
    QString folder;
    std::shared_ptr<CancelFlag> cancel;
    // Called on the uploading thread and on rclone's reading thread.
    std::function<void(const ShareStep&)> onStep;
};

// Copies the file under a free name and answers rclone's link for it.
// Steps: "Uploading <size> to <remote>…" from 0 up to at most 0.99 as
// rclone's statistics say, then "Making a link…" at 1. Throws
// `uploadFailed` with the telling line of a failed copy, `noLink` when no
// link came, ShareService's `cancelled`, and the runner's LaunchError.
// Blocking.
QString upload(const Upload& upload);

} // namespace tarnwick::Rclone
