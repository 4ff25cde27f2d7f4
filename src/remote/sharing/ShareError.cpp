/*
 * Builds the share failures, pairing a kind for code to test with a finished sentence for the
 * user. The sentence is translated at that moment, so a later change of language does not reach an
 * error already made.
 */
#include "remote/sharing/ShareError.h"

#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"

using namespace Qt::StringLiterals;

namespace tarnwick::ShareService {

ShareError ShareError::copyFailed(const QString& detail)
{
    return {Kind::copyFailed, detail, localizedFilled(u"Could not copy the file into Google Drive: %@"_s, {detail})};
}

ShareError ShareError::packFailed(const QString& detail)
{
    // Another sentence follows the detail directly, so the detail should bring its own closing
    // punctuation.
    return {Kind::packFailed, detail,
            localizedFilled(u"Could not pack the files for sending, nothing was sent: %@ Check that every file is "
                            u"still in place and try again."_s,
                            {detail})};
}

ShareError ShareError::missing(const QString& names)
{
    return {Kind::missing, names,
            localizedFilled(u"Nothing was sent: %@ is no longer where it was. Put it back or drop it on the shelf "
                            u"again."_s,
                            {names})};
}

ShareError ShareError::noDrive()
{
    // There is no Drive volume on Linux: what is missing is the Drive
    // client's account folder.
    return {Kind::noDrive, {}, localized(u"Google Drive is not set up on this computer."_s)};
}

ShareError ShareError::syncTimedOut()
{
    // The sentence promises a working link later, which holds only because uploadToDrive leaves
    // the copy in place on a timeout.
    return {Kind::syncTimedOut, {},
            localized(u"The file was copied but Google Drive has not finished uploading it yet. The link will work "
                      u"once the upload completes."_s)};
}

ShareError ShareError::cancelled() { return {Kind::cancelled, {}, localized(u"Sharing stopped."_s)}; }

} // namespace tarnwick::ShareService
