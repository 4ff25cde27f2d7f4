#include "media/compressor/LockResolution.h"

#include "media/compressor/CompressError.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

class LockResolutionTest : public test::TempFolderTest {};

TEST_F(LockResolutionTest, OnUnlessTheStoreHoldsTheFlagOff)
{
    Defaults store(temp / u"defaults.json"_s);
    EXPECT_TRUE(isLockResolutionOn(store));
    store.set(u"reduceLockResolution"_s, u"no"_s);
    EXPECT_TRUE(isLockResolutionOn(store));
    store.set(u"reduceLockResolution"_s, false);
    EXPECT_FALSE(isLockResolutionOn(store));
}

TEST_F(LockResolutionTest, ASmallerOrUnreadableResultIsDeletedAndTheOriginalKept)
{
    const QUrl original = fileURL(temp.file(u"photo.png"_s, "original"));
    const QUrl result = fileURL(temp.file(u"photo (compressed).png"_s, "copy"));
    enforceLockedResolution(original, result, QSize(40, 30), QSize(40, 30));
    EXPECT_TRUE(QFile::exists(localPath(result)));

    try {
        enforceLockedResolution(original, result, QSize(40, 30), QSize(40, 29));
        ADD_FAILURE() << "a lower result held";
    } catch (const CompressError& error) {
        EXPECT_EQ(error.reason(), CompressError::Reason::failed);
        EXPECT_EQ(error.message(), u"photo.png: the result came out 40 × 29 px instead of 40 × 30 px although Lock "
                                   u"resolution is on, so it was deleted and the original was left untouched. Try "
                                   u"again with a larger target size, or turn off Lock resolution if smaller "
                                   u"dimensions are fine."_s);
    }
    EXPECT_FALSE(QFile::exists(localPath(result)));
    EXPECT_TRUE(QFile::exists(localPath(original)));

    // The result being the original itself is never deleted.
    EXPECT_THROW(enforceLockedResolution(original, original, QSize(40, 30), std::nullopt), CompressError);
    EXPECT_TRUE(QFile::exists(localPath(original)));
}

} // namespace
} // namespace tarnwick::Compressor
