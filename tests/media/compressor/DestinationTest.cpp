/*
 * Checks that a destination folder is tested for writing before use, and that a refusal names both
 * the file and the folder. The helper turns the outcome into text, empty when the folder is
 * accepted, so the tests can compare whole sentences. The read-only case mounts a volume of its
 * own and is skipped where mounting is not possible.
 */
#include "media/compressor/Destination.h"

#include "media/compressor/CompressError.h"
#include "platform/files/NativePath.h"
#include "support/PrivateMounts.h"
#include "support/TempFolder.h"

#include <QFile>

#include <sys/mount.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

class DestinationTest : public test::TempFolderTest {
protected:
    // Runs before the base class removes the temporary folder, so the volume is off it by then.
    // MNT_DETACH detaches it even if something still uses it.
    ~DestinationTest() override
    {
        if (!mounted.isEmpty())
            ::umount2(QFile::encodeName(mounted).constData(), MNT_DETACH);
    }

    static QString refusal(const QUrl& folder)
    {
        try {
            ensureWritable(folder, u"clip.mov"_s);
        } catch (const CompressError& error) {
            // Checked here so that each refusal is also tested for its reason, not just its
            // wording.
            EXPECT_EQ(error.reason(), CompressError::Reason::failed);
            return error.message();
        }
        return {};
    }

    // Stays empty unless the mount succeeded, so the destructor unmounts nothing it did not mount.
    QString mounted;
};

TEST_F(DestinationTest, AWritableFolderPasses)
{
    EXPECT_EQ(refusal(fileURL(temp.folder(u"Out"_s))), QString());
}

TEST_F(DestinationTest, AMissingFolderIsNamedInTheSentence)
{
    EXPECT_EQ(refusal(fileURL(temp / u"Gone"_s)),
              u"clip.mov: Tarnwick couldn’t save into “Gone” — the folder is missing or read-only. Choose another "
              "destination."_s);
}

TEST_F(DestinationTest, AFolderOnAReadOnlyVolumeIsRefusedEvenToRoot)
{
    // Root may write into any folder its mode forbids, but not onto a
    // volume mounted read-only.
    if (!test::inPrivateMounts())
        GTEST_SKIP() << "this program cannot mount";
    const QString place = temp.folder(u"Card"_s);
    if (::mount("tmpfs", QFile::encodeName(place).constData(), "tmpfs", MS_RDONLY, nullptr) != 0)
        GTEST_SKIP() << "mounting is refused here";
    mounted = place;
    EXPECT_EQ(refusal(fileURL(place)),
              u"clip.mov: Tarnwick couldn’t save into “Card” — the folder is missing or read-only. Choose another "
              "destination."_s);
}

} // namespace
} // namespace tarnwick::Compressor
