/*
 * Checks the exact texts that sharing failures show to the user. Two separate types are called
 * ShareError, one for the Drive service and one for rclone, so each test brings in its own inside
 * its body. An error is made by a function named after the failure, some of which take details,
 * and message() turns it into text.
 */
#include "remote/rclone/RcloneShareError.h"
#include "remote/sharing/ShareError.h"

#include <QList>

#include <gtest/gtest.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

TEST(ShareError, EveryFailureSaysWhatHappenedAndWhatToDo)
{
    using ShareService::ShareError;
    // The names given to missing arrive already quoted and go into the sentence unchanged, while
    // copyFailed puts the reason it is given after a colon.
    const QList<std::pair<ShareError, QString>> cases{
        {ShareError::copyFailed(u"No space left on device"_s),
         u"Could not copy the file into Google Drive: No space left on device"_s},
        {ShareError::missing(u"“a”"_s),
         u"Nothing was sent: “a” is no longer where it was. Put it back or drop it on the shelf again."_s},
        {ShareError::noDrive(), u"Google Drive is not set up on this computer."_s},
        {ShareError::syncTimedOut(), u"The file was copied but Google Drive has not finished uploading it yet. The "
                                     u"link will work once the upload completes."_s},
        {ShareError::cancelled(), u"Sharing stopped."_s},
    };
    for (const auto& [error, message] : cases)
        EXPECT_EQ(error.message(), message);
}

TEST(ShareError, RcloneFailuresNameTheStorageAndTheAccount)
{
    using Rclone::ShareError;
    // noLink takes two details, the target and the reason. Filling them one after the other could
    // put the reason inside w:%@.txt and leave the real place for it empty.
    const QList<std::pair<ShareError, QString>> cases{
        {ShareError::signInFailed(u"timeout"_s), u"Sign-in didn't finish: timeout"_s},
        {ShareError::uploadFailed(u"denied"_s), u"Upload failed: denied"_s},
        // A detail holding a placeholder is not filled again.
        {ShareError::noLink(u"w:%@.txt"_s, u"no links"_s),
         u"Uploaded to w:%@.txt, but rclone made no share link: no links"_s},
        {ShareError::needsBucket(), u"Set the S3 bucket for the shelf in Settings › Share Shelf."_s},
        {ShareError::signInCancelled(), u"Sign-in cancelled."_s},
    };
    for (const auto& [error, message] : cases)
        EXPECT_EQ(error.message(), message);
}

} // namespace
} // namespace tarnwick::test
