/*
 * Tests the register of folder reads that lets other code wait until a volume is no longer being
 * read. A VolumeReads::Reading counts as a read for as long as the object lives, and
 * waitUntilNoneIn() returns true once no read is left on the volume of the given folder, or false
 * when its time runs out. The first test checks which volume a path counts towards, the second how
 * a waiting thread is released.
 */
#include "platform/mounts/VolumeReads.h"

#include "support/EventLoop.h"
#include "support/RealRefusals.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>

#include <unistd.h>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

TEST(VolumeReadsTest, AReadHoldsTheVolumeItsFolderLiesOnHoweverItIsReached)
{
    const test::TempFolder temp;
    const QString image = temp.folder(u"Image/Projects/deep"_s);
    temp.file(u"Image/album.zip"_s, "PK");
    ASSERT_EQ(::symlink(QFile::encodeName(temp / u"Image"_s).constData(), QFile::encodeName(temp / u"Link"_s).constData()), 0);
    // May be null where no second volume is available. Its row then uses an empty path, which
    // holds nothing either, so the expected answer stays false.
    const std::unique_ptr<QTemporaryDir> elsewhere = test::folderOnAnotherVolume(temp.path());
    const struct {
        QString reading;
        bool holds;
    } table[] = {
        {temp / u"Image"_s, true},
        {image, true},
        // A place inside an archive lies on the archive's volume.
        {temp / u"Image/album.zip/inner/folder"_s, true},
        // Reached through a link, which no path's text shows.
        {temp / u"Link/Projects"_s, true},
        // A folder gone since lies where its parent does.
        {temp / u"Image/removed/below"_s, true},
        {elsewhere ? elsewhere->path() : QString(), false},
        {QString(), false},
    };
    for (const auto& row : table) {
        // The object needs a name: an unnamed temporary would end the read before the check. It
        // ends with each pass of the loop, so rows don't affect one another.
        const VolumeReads::Reading reading(row.reading);
        // No time to wait: answered by what is read now alone.
        EXPECT_EQ(!VolumeReads::waitUntilNoneIn(temp / u"Image"_s, 0ms), row.holds) << row.reading.toStdString();
    }
    EXPECT_TRUE(VolumeReads::waitUntilNoneIn(temp / u"Image"_s, 0ms)) << "every read ended";
    if (elsewhere) {
        const VolumeReads::Reading there(elsewhere->path());
        EXPECT_FALSE(VolumeReads::waitUntilNoneIn(elsewhere->path(), 0ms));
        EXPECT_TRUE(VolumeReads::waitUntilNoneIn(temp.path(), 0ms)) << "another volume is not held";
    }
}

TEST(VolumeReadsTest, AWaitEndsWhenTheLastReadThereEndsOrAtItsLimit)
{
    const test::TempFolder temp;
    // Pointers let the test end each read at a chosen moment.
    auto first = std::make_unique<VolumeReads::Reading>(temp.path());
    auto second = std::make_unique<VolumeReads::Reading>(temp.path());
    EXPECT_FALSE(VolumeReads::waitUntilNoneIn(temp.path(), 20ms)) << "held, the wait ends at its limit";
    EXPECT_EQ(VolumeReads::waiting(), 0);

    // The wait has its own limit, so the thread ends even if an assertion fails while the reads
    // are held; the future's destructor blocks until then.
    std::future<bool> waited =
        std::async(std::launch::async, [&] { return VolumeReads::waitUntilNoneIn(temp.path(), test::kEventWait); });
    // Without this, the reads could end before the thread starts waiting, and the test would pass
    // without a wakeup.
    ASSERT_TRUE(test::spinUntil([] { return VolumeReads::waiting() == 1; }));
    first.reset();
    // The same folder read twice is held until both reads end.
    EXPECT_FALSE(VolumeReads::waitUntilNoneIn(temp.path(), 0ms));
    // The zero-time check has left the count again, and ending the first read did not release the
    // thread.
    EXPECT_EQ(VolumeReads::waiting(), 1);
    second.reset();
    ASSERT_EQ(waited.wait_for(test::kEventWait), std::future_status::ready);
    EXPECT_TRUE(waited.get());
    EXPECT_EQ(VolumeReads::waiting(), 0);
}

} // namespace
} // namespace tarnwick
