#pragma once

#include "platform/Error.h"

#include <QString>

// The failures of sharing through rclone, each with its sentence for the
// share shelf (localised when made). `label` is the destination's long
// title ("OneDrive / SharePoint").
namespace tarnwick::Rclone {

class ShareError : public Error {
public:
    enum class Kind { noRemote, signInFailed, uploadFailed, noLink, accountGone, noTool, needsBucket, signInCancelled };

    static ShareError noRemote(const QString& label);
    static ShareError signInFailed(const QString& detail);
    static ShareError uploadFailed(const QString& detail);
    // The file arrived at `remotePath`; rclone gave no link for it.
    static ShareError noLink(const QString& remotePath, const QString& detail);
    static ShareError accountGone(const QString& label, const QString& account);
    static ShareError noTool();
    static ShareError needsBucket();
    static ShareError signInCancelled();

    Kind kind() const { return kind_; }

private:
    ShareError(Kind kind, const QString& message) : Error(message), kind_(kind) {}

    Kind kind_;
};

} // namespace tarnwick::Rclone
