/*
 * Pairs each failure of sharing with a kind that code can branch on and a finished sentence for
 * the user. Callers go through these factories because the constructor taking both is private,
 * which keeps kind and wording together. The sentence is fixed when the error is made.
 */
#include "remote/rclone/RcloneShareError.h"

#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Rclone {

ShareError ShareError::noRemote(const QString& label)
{
    return {Kind::noRemote, localizedFilled(u"No %@ account in rclone yet. In Terminal: rclone config"_s, {label})};
}

ShareError ShareError::signInFailed(const QString& detail)
{
    return {Kind::signInFailed, localizedFilled(u"Sign-in didn't finish: %@"_s, {detail})};
}

ShareError ShareError::uploadFailed(const QString& detail)
{
    return {Kind::uploadFailed, localizedFilled(u"Upload failed: %@"_s, {detail})};
}

ShareError ShareError::noLink(const QString& remotePath, const QString& detail)
{
    // The values stand in the order of the %@ marks: the path, then the detail. The path is named
    // because the uploaded file is still there.
    return {Kind::noLink,
            localizedFilled(u"Uploaded to %@, but rclone made no share link: %@"_s, {remotePath, detail})};
}

ShareError ShareError::accountGone(const QString& label, const QString& account)
{
    // The sentence promises that nothing was uploaded, so this error fits only before an upload
    // starts.
    return {Kind::accountGone,
            localizedFilled(u"The %@ account “%@” is no longer in rclone, so nothing was uploaded. Pick an account in "
                            u"Settings › Share Shelf."_s,
                            {label, account})};
}

ShareError ShareError::noTool()
{
    // Debian's package is the one the tool folders find.
    return {Kind::noTool, localized(u"rclone is not installed. In Terminal: sudo apt install rclone"_s)};
}

ShareError ShareError::needsBucket()
{
    return {Kind::needsBucket, localized(u"Set the S3 bucket for the shelf in Settings › Share Shelf."_s)};
}

ShareError ShareError::signInCancelled() { return {Kind::signInCancelled, localized(u"Sign-in cancelled."_s)}; }

} // namespace tarnwick::Rclone
