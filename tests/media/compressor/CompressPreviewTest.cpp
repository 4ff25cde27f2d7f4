/*
 * Checks the size estimate shown before compressing: the bytes expected in total, a note, and how
 * many files stay at their full size. The fixture writes noisy pictures and builds the preview
 * around a counting image loader, so the tests can see when a picture is decoded again and can act
 * in the middle of a decode. Its estimate helper turns the asynchronous call into a blocking one,
 * with an empty optional for a cancelled run.
 */
#include "media/compressor/CompressPreview.h"

#include "core/jobs/CancelFlag.h"
#include "media/compressor/CompressError.h"
#include "media/compressor/ImageReduction.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

using Estimate = CompressPreview::Estimate;

// The fixed seed gives the same pixels on each run, so file sizes can be compared between calls.
// The noise keeps the picture from shrinking to almost nothing, as a flat colour would.
QImage grain(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(5);
    for (int row = 0; row < size.height(); ++row) {
        for (int column = 0; column < size.width(); ++column)
            image.setPixel(column, row, qRgb((column * 2 + random.bounded(40)) % 256, random.bounded(80), 90));
    }
    return image;
}

class CompressPreviewTest : public test::TempFolderTest {
protected:
    // A quality of -1 leaves the choice to the image writer's default; for a JPEG, 98 leaves much
    // to save and 3 almost nothing.
    QUrl picture(const QString& name, int quality = -1)
    {
        QImageWriter writer(temp / name);
        writer.setQuality(quality);
        EXPECT_TRUE(writer.write(grain({120, 90})));
        return fileURL(temp / name);
    }
    static qint64 size(const QUrl& file) { return QFile(localPath(file)).size(); }
    std::optional<Estimate> estimate(CompressPreview::Request request,
                                     std::shared_ptr<CancelFlag> cancel = std::make_shared<CancelFlag>())
    {
        QFuture<std::optional<Estimate>> running = preview.estimate(std::move(request), std::move(cancel));
        running.waitForFinished();
        return running.result();
    }

    // Atomic because the loader may run on another thread than the test. Both members stand before
    // the preview, whose loader uses them: members are destroyed in reverse order, so the preview
    // goes first.
    std::atomic<int> decodes = 0;
    std::function<void()> onDecode;
    CompressPreview preview{[this](const QUrl& url) {
        ++decodes;
        if (onDecode)
            onDecode();
        return ImageConvert::loadImage(url);
    }};
};

TEST_F(CompressPreviewTest, NothingChosenIsNothing)
{
    EXPECT_EQ(estimate({}), Estimate{});
}

TEST_F(CompressPreviewTest, AFileNotMadeSmallerCountsWholeWithItsReason)
{
    const QUrl png = picture(u"shot.png"_s);
    EXPECT_EQ(estimate({.files = {png}, .allowJPEG = false, .share = 0.5}),
              (Estimate{size(png), u"shot.png is lossless — only Resolution can make it smaller."_s, 1}));
    // Re-saved whole by the same encoder it comes out no smaller.
    EXPECT_EQ(estimate({.files = {png}, .allowJPEG = false, .lockResolution = true, .share = 0.5}),
              (Estimate{size(png), CompressError::lockedLossless(u"shot.png"_s).message(), 1}));

    // Saved at a quality lower than any the search tries.
    const QUrl jpeg = picture(u"small.jpg"_s, 3);
    EXPECT_EQ(estimate({.files = {jpeg}, .share = 1}),
              (Estimate{size(jpeg), CompressError::notSmaller(u"small.jpg"_s).message(), 1}));
}

TEST_F(CompressPreviewTest, AReducedAndAnUnreadableFileAddUpWithoutANote)
{
    const QUrl photo = picture(u"photo.jpg"_s, 98);
    const QUrl broken = fileURL(temp.file(u"broken.png"_s, "not a picture at all"));
    // The expected size comes from running the same reduction directly, with half the file's size
    // as the target, because a fixed number would depend on the JPEG encoder in use.
    const ImageConvert::LoadedImage loaded = ImageConvert::loadImage(photo);
    const ImageResult alone = reduceImage(loaded.image, loaded.dpi, photo, size(photo), size(photo) / 2, true,
                                          ImageMethod::compression, false);
    ASSERT_LT(alone.data.size(), size(photo));

    // The unreadable file adds its full size and counts as the one file not reduced. With two
    // files the note is empty, while the single photo below keeps the note of its own reduction.
    EXPECT_EQ(estimate({.files = {photo, broken}, .allowJPEG = true, .share = 0.5}),
              (Estimate{alone.data.size() + size(broken), QString(), 1}));
    EXPECT_EQ(estimate({.files = {photo}, .allowJPEG = true, .share = 0.5}),
              (Estimate{alone.data.size(), alone.note, 0}));
}

TEST_F(CompressPreviewTest, PicturesAreDecodedOncePerSelection)
{
    const QUrl a = picture(u"a.jpg"_s, 95);
    const QUrl b = picture(u"b.jpg"_s, 95);
    const QUrl broken = fileURL(temp.file(u"broken.png"_s, "not a picture"));
    estimate({.files = {a, b, broken}, .share = 0.5});
    EXPECT_EQ(decodes, 3);
    // Another share and method: only the unreadable file is read again.
    estimate({.files = {a, b, broken}, .method = ImageMethod::resolution, .share = 0.3});
    EXPECT_EQ(decodes, 4);
    // A smaller selection drops b, so choosing it again reads it again.
    estimate({.files = {a}, .share = 0.5});
    estimate({.files = {a, b}, .share = 0.5});
    // Four decodes so far, none for a alone because it was still held, and one for b: five. The
    // broken file is no longer in the selection and adds nothing.
    EXPECT_EQ(decodes, 5);
    preview.clear().waitForFinished();
    estimate({.files = {a}, .share = 0.5});
    // Clearing drops a as well, so it is decoded once more. The wait matters: the next estimate
    // must not start before the clearing is done.
    EXPECT_EQ(decodes, 6);
}

TEST_F(CompressPreviewTest, ACancelledEstimateStopsBeforeTheNextFile)
{
    const QUrl a = picture(u"a.jpg"_s, 95);
    const QUrl b = picture(u"b.jpg"_s, 95);
    const auto cancel = std::make_shared<CancelFlag>();
    // The flag is set from inside the first decode, which still returns its picture. The count of
    // 1 then shows that b was never loaded.
    onDecode = [&] { cancel->cancel(); };
    EXPECT_EQ(estimate({.files = {a, b}, .share = 0.5}, cancel), std::nullopt);
    EXPECT_EQ(decodes, 1);
}

} // namespace
} // namespace tarnwick::Compressor
