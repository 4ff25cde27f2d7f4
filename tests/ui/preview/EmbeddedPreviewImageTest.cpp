/*
 * Checks how the embedded preview view reads the picture stored inside an EPS file. The fixture
 * writes small EPS files whose preview width identifies them, so a test can tell from the image's
 * width which file is shown. Reads end after setUrl returns, so the tests spin the event loop
 * until isReading() is false before they look at the result.
 */
#include "ui/preview/EmbeddedPreviewImage.h"

#include "platform/files/NativePath.h"

#include "support/EventLoop.h"
#include "support/HeldCall.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

const QByteArray kHeader = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 2 1\n";

class EmbeddedPreviewImageTest : public TempHomeTest {
protected:
    QUrl eps(const QString& name, int width)
    {
        // One row of 8-bit samples takes two hex digits a pixel, so width 4 gives FFFFFFFF.
        QByteArray hex;
        for (int x = 0; x < width; ++x)
            hex += "FF";
        return fileURL(temp.file(name, kHeader + "%%BeginPreview: " + QByteArray::number(width) + " 1 8 1\n%" + hex
                                           + "\n%%EndPreview\n"));
    }
};

TEST_F(EmbeddedPreviewImageTest, NoPreviewShowsTheIconForGood)
{
    EmbeddedPreviewImage view;
    view.setUrl(fileURL(temp.file(u"plain.eps"_qs, kHeader + "newpath\n")));
    EXPECT_TRUE(spinUntil([&] { return !view.isReading(); }));
    EXPECT_FALSE(view.image());
    EXPECT_FALSE(view.grab().isNull());
}

TEST_F(EmbeddedPreviewImageTest, ThePictureStaysUntilTheNextFileIsRead)
{
    EmbeddedPreviewImage view;
    view.setUrl(eps(u"a.eps"_qs, 4));
    EXPECT_TRUE(spinUntil([&] { return !view.isReading(); }));
    ASSERT_TRUE(view.image());
    EXPECT_EQ(view.image()->width(), 4);
    // The next file's read is held, so it has not ended when it is looked at.
    const QUrl next = eps(u"b.eps"_qs, 6);
    // The hold has to be in place before setUrl, or the read could finish before the old picture
    // is checked.
    HeldCall held(FileSystemFaults::Call::read, next.toLocalFile(), 1);
    view.setUrl(next);
    EXPECT_TRUE(view.isReading());
    ASSERT_TRUE(view.image());
    EXPECT_EQ(view.image()->width(), 4);
    held.release();
    EXPECT_TRUE(spinUntil([&] { return !view.isReading(); }));
    EXPECT_EQ(view.image()->width(), 6);
    view.setUrl(fileURL(temp.file(u"c.eps"_qs, kHeader)));
    EXPECT_TRUE(spinUntil([&] { return !view.isReading(); }));
    EXPECT_FALSE(view.image());
}

TEST_F(EmbeddedPreviewImageTest, ALateReadOfALargeFileIsDropped)
{
    // A large file with its preview at the end takes longer to read.
    QByteArray large = kHeader + QByteArray(64 * 1024 * 1024, '%') + "\n%%BeginPreview: 9 1 8 1\n%";
    // Eighteen hex digits make nine pixels, so a width of 9 instead of 3 would show that the large
    // file won.
    large += QByteArray(18, 'F') + "\n%%EndPreview\n";
    const QUrl big = fileURL(temp.file(u"large.eps"_qs, large));
    EmbeddedPreviewImage view;
    view.setUrl(big);
    view.setUrl(eps(u"small.eps"_qs, 3));
    EXPECT_TRUE(spinUntil([&] { return !view.isReading(); }));
    // The reading flag may clear as soon as the small file is done, so this wait gives the large
    // one time to arrive.
    runEventLoop(std::chrono::milliseconds(1500));
    ASSERT_TRUE(view.image());
    EXPECT_EQ(view.image()->width(), 3);
}

} // namespace
} // namespace tarnwick::test
