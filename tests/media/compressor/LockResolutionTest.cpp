/*
 * Covers the stored flag that turns the lock on or off, and the check made on a finished result.
 * The check takes the result, the original and the pixel size of both, and either returns quietly
 * or throws a CompressError. Besides the wording, the tests look at which files are still on disk:
 * a result that falls short is removed, but the original has to survive, whatever name it goes by.
 */
#include "media/compressor/LockResolution.h"

#include "media/compressor/CompressError.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "support/TempFolder.h"

#include <QFile>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

class LockResolutionTest : public test::TempFolderTest {};

// The lock is on when nothing is stored and stays on for a value of the wrong type: the string
// "no" isn't a boolean, whereas a real false turns it off.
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
    // Plain words will do as content, because both pixel sizes are passed in: the original's
    // first, then the result's.
    const QUrl original = fileURL(temp.file(u"photo.png"_s, "original"));
    const QUrl result = fileURL(temp.file(u"photo (compressed).png"_s, "copy"));
    enforceLockedResolution(result, original, QSize(40, 30), QSize(40, 30));
    EXPECT_TRUE(QFile::exists(localPath(result)));

    try {
        enforceLockedResolution(result, original, QSize(40, 30), QSize(40, 29));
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
    // The result size was unknown, which counts as not held and throws, yet the file stays because
    // it is the original.
    EXPECT_TRUE(QFile::exists(localPath(original)));
}

TEST_F(LockResolutionTest, TheSizesInTheMessagesAndAResultThatCouldNotBeMeasured)
{
    const QUrl original = fileURL(temp.file(u"big.jpg"_s, "original"));
    const QUrl result = fileURL(temp.file(u"big (compressed).jpg"_s, "copy"));
    enforceLockedResolution(result, original, QSize(4000, 3000), QSize(4000, 3000));
    // A larger result holds too.
    enforceLockedResolution(result, original, QSize(4000, 3000), QSize(4100, 3100));
    // The file has to be there still for the next call, which is expected to delete it.
    EXPECT_TRUE(QFile::exists(localPath(result)));

    try {
        // One column more doesn't make up for one row less: 2999 against 3000 is enough to fail.
        enforceLockedResolution(result, original, QSize(4000, 3000), QSize(4001, 2999));
        ADD_FAILURE() << "a lower result held";
    } catch (const CompressError& error) {
        EXPECT_TRUE(error.message().startsWith(u"big.jpg: the result came out 4001 × 2999 px instead of 4000 × "
                                               u"3000 px although"_s))
            << error.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(localPath(result)));

    // The result written onto the original with a size that cannot be read:
    // kept, but the first message.
    try {
        enforceLockedResolution(original, original, std::nullopt, std::nullopt);
        ADD_FAILURE() << "an unmeasured result held";
    } catch (const CompressError& error) {
        EXPECT_EQ(error.message(), u"big.jpg: couldn’t read the pixel size of the result to confirm that Lock "
                                   u"resolution held, so the result was deleted and the original was left "
                                   u"untouched. Try again; if it keeps happening, turn off Lock resolution."_s);
    }
    EXPECT_TRUE(QFile::exists(localPath(original)));
}

// Another name for the original's own file must never be unlinked: through
// a linked folder that would delete the original itself.
TEST_F(LockResolutionTest, AnotherNameOfTheOriginalIsNeverDeleted)
{
    const QUrl original = fileURL(temp.file(u"real/photo.png"_s, "original"));
    ASSERT_TRUE(QFile::link(temp / u"real"_s, temp / u"linked"_s));
    // A hard link is a second name for the same file. Resolving symbolic links can't reveal it, so
    // comparing paths isn't enough; what counts is the file behind them.
    ASSERT_EQ(::link(QFile::encodeName(temp / u"real/photo.png"_s).constData(),
                     QFile::encodeName(temp / u"real/hard.png"_s).constData()),
              0);
    const QList<QUrl> sameFile{fileURL(temp / u"linked/photo.png"_s), fileURL(temp / u"real/hard.png"_s)};
    for (const QUrl& result : sameFile) {
        // At 20 × 15 a separate file would be deleted. Here the error still has to come, but
        // without the deletion.
        EXPECT_THROW(enforceLockedResolution(result, original, QSize(40, 30), QSize(20, 15)), CompressError);
        EXPECT_TRUE(QFile::exists(localPath(result))) << localPath(result).toStdString();
        EXPECT_TRUE(QFile::exists(localPath(original)));
    }
}

} // namespace
} // namespace tarnwick::Compressor
