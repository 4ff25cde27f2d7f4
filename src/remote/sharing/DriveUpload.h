#pragma once

#include "remote/google/GoogleDrive.h"
#include "remote/sharing/ShareStep.h"

#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {
class CancelFlag;
class Clock;
class Defaults;
}

// Sharing through the Drive client: the file is copied into "Transfers" of
// the account's Drive folder, and its link is read once the client has
// uploaded it and marked it with its item id.
namespace tarnwick::ShareService {

// "My Drive" of the account when it has one, else the account folder.
QUrl driveRoot(const GoogleDrive::Account& account);
// "Transfers" in the Drive root, made when missing; none when nothing is
// there after that. Reads the disk.
std::optional<QUrl> transfersFolder(const GoogleDrive::Account& account);

inline constexpr std::chrono::seconds kDriveTimeout{600};
inline constexpr std::chrono::milliseconds kDrivePoll{500};
inline constexpr QLatin1StringView kDriveLinkHostKey{"shareDriveLinkHost"};

struct DriveUpload {
    // The account to send with; none: `noDrive`.
    std::optional<GoogleDrive::Account> account;
    std::chrono::milliseconds timeout = kDriveTimeout;
    std::shared_ptr<CancelFlag> cancel;
    // Every step, on the main thread; a copy step may come after the copy.
    std::function<void(const ShareStep&)> onStep;
    std::shared_ptr<Clock> clock;
    // Where the learned upload speed is kept; the link's host is read
    // there too (kDriveLinkHostKey, the Drive site when unset).
    Defaults* defaults = nullptr;
};

// Copies `file` into the Transfers folder under a free name (" (copy)"
// before the extension when taken) with "Copying <size>…" steps, then polls
// every half second for its item id with "Uploading <size> · ~12s left"
// steps estimated from the learned speed; answers the Drive link and learns
// the speed from how long the id took. Throws ShareError: `noDrive`
// without a Transfers folder, `copyFailed` with the system's reason,
// `cancelled` (the copy is removed), `syncTimedOut` after `timeout` (the
// copy stays for the client to finish). Main thread.
QCoro::Task<QString> uploadToDrive(QUrl file, DriveUpload upload);

} // namespace tarnwick::ShareService
