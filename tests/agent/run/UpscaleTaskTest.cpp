#include "agent/run/UpscaleTask.h"

#include "agent/run/CubicBackend.h"
#include "media/images/ImageConvert.h"
#include "platform/files/NativePath.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using tarnwick::test::cubicBackend;

// A network that gives no output.
class SilentNetwork final : public Upscaler::UpscaleNetwork {
public:
    // The callback is still called, but with an empty matrix, so the step gets an answer that
    // holds no pixels.
    void forward(const cv::Mat&, const std::function<void(const cv::Mat&)>& read) override { read(cv::Mat()); }
};

class UpscaleTaskTest : public test::TempFolderTest {
protected:
    QString picture(const QString& name, const char* format, QSize size = {8, 6})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(200, 90, 30));
        const QString path = temp / name;
        // QImage can save WebP only where Qt's plugin for it is installed, so the project's own
        // encoder writes it. The comparison is case-sensitive: the format has to be given as
        // “webp”. The file closes at the end of the block, before its path is handed out.
        if (QByteArrayView(format) == "webp") {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(ImageConvert::encode(image, ImageFormat::webp, std::nullopt, name, 0.9));
        } else {
            EXPECT_TRUE(image.save(path, format));
        }
        return path;
    }
    // With no folder given, the result lands beside the source.
    StepResult<QUrl> upscaled(const QString& path, int factor = 4, std::optional<QUrl> folder = {})
    {
        return upscaleTask(fileURL(path), factor, Upscaler::Mode::photo, folder, cubicBackend);
    }
    QString written(const StepResult<QUrl>& result)
    {
        // The ASSERT macros cannot be used in a function that returns a value. ADD_FAILURE records
        // the step's own sentence, and the empty name returned makes the caller's comparison fail
        // as well.
        if (!result.value()) {
            ADD_FAILURE() << result.failure()->toStdString();
            return {};
        }
        return result.value()->fileName();
    }
};

TEST_F(UpscaleTaskTest, NamesTheEnlargedPictureAndNeverReplacesOne)
{
    const QString photo = picture(u"photo.jpg"_s, "JPG");
    EXPECT_EQ(written(upscaled(photo)), u"photo@4x.jpg"_s);
    // The same source is enlarged three times. Each taken name moves the result on to the next
    // free one, and the first file stays.
    EXPECT_EQ(written(upscaled(photo)), u"photo@4x (copy).jpg"_s);
    EXPECT_EQ(written(upscaled(photo)), u"photo@4x (copy 2).jpg"_s);
    QImageReader reader(temp / u"photo@4x.jpg"_s);
    EXPECT_EQ(reader.format(), "jpeg");
    // 8 × 6 enlarged four times gives 32 × 24.
    EXPECT_EQ(reader.size(), QSize(32, 24));
    // Only the last suffix is split off; the dot inside “shot.final” belongs to the name.
    EXPECT_EQ(written(upscaled(picture(u"shot.final.jpg"_s, "JPG"))), u"shot.final@4x.jpg"_s);
}

TEST_F(UpscaleTaskTest, WritesTheFormatTheUpscalerChooses)
{
    // PNG and WebP keep their format, TIFF gets the short suffix tif, and BMP is written as PNG.
    EXPECT_EQ(written(upscaled(picture(u"logo.png"_s, "PNG"), 2)), u"logo@2x.png"_s);
    EXPECT_EQ(written(upscaled(picture(u"scan.tiff"_s, "TIFF"), 2)), u"scan@2x.tif"_s);
    EXPECT_EQ(written(upscaled(picture(u"icon.bmp"_s, "BMP"), 2)), u"icon@2x.png"_s);
    EXPECT_EQ(written(upscaled(picture(u"small.webp"_s, "webp"), 2)), u"small@2x.webp"_s);
    // At 16384 pixels WebP can hold no more.
    EXPECT_EQ(written(upscaled(picture(u"wide.webp"_s, "webp", {4096, 2}), 4)), u"wide@4x.png"_s);
    // 4096 × 4 is 16384, one pixel over WebP's limit of 16383 a side, so the step changes to PNG
    // and does not shrink the picture.
    EXPECT_EQ(QImageReader(temp / u"wide@4x.png"_s).size(), QSize(16384, 8));
}

TEST_F(UpscaleTaskTest, AFolderThatCannotTakeThePictureIsSaidBeforeTheWork)
{
    const QString photo = picture(u"photo.jpg"_s, "JPG");
    int enlarged = 0;
    // Counts how often a network is asked for, which shows whether the costly part was ever
    // reached.
    const auto counting = [&](const QString& network) {
        ++enlarged;
        return cubicBackend(network);
    };
    // One destination is an ordinary file and the other does not exist. Both get the same
    // sentence, and the missing folder must not be created along the way.
    const QString plain = temp.file(u"Exports"_s, "a file");
    for (const QString& folder : {plain, temp / u"Missing"_s}) {
        const StepResult<QUrl> result =
            upscaleTask(fileURL(photo), 4, Upscaler::Mode::photo, fileURL(folder), counting);
        ASSERT_TRUE(result.failure());
        EXPECT_EQ(*result.failure(), u"“%1” is read-only — choose another destination."_s.arg(QFileInfo(folder).fileName()));
    }
    EXPECT_EQ(enlarged, 0);
    EXPECT_FALSE(QFile::exists(temp / u"Missing"_s));
}

TEST_F(UpscaleTaskTest, TheUpscalersSentencesComeBackAsTheFailure)
{
    const QString photo = picture(u"photo.jpg"_s, "JPG");
    // No factory is passed, so the step searches for a model and finds none.
    const StepResult<QUrl> builtIn = upscaleTask(fileURL(photo), 4, Upscaler::Mode::photo, std::nullopt);
    EXPECT_EQ(*builtIn.failure(), u"The upscaling model isn't in this copy of Tarnwick."_s);
    const QString broken = temp.file(u"broken.png"_s, "not a picture");
    EXPECT_EQ(*upscaled(broken).failure(), u"Couldn't read “broken.png” as a picture."_s);
    // The picture is readable and the network loads, so only the empty output can cause this
    // general sentence.
    const StepResult<QUrl> empty = upscaleTask(fileURL(photo), 2, Upscaler::Mode::photo, std::nullopt,
                                               [](const QString&) { return std::make_shared<SilentNetwork>(); });
    EXPECT_EQ(*empty.failure(), u"Upscaling “photo.jpg” failed."_s);
    // 1000 × 16 is 16000 and 800 × 16 is 12800, the size the sentence quotes.
    const QString big = picture(u"big.png"_s, "PNG", {1000, 800});
    EXPECT_EQ(*upscaled(big, 16).failure(),
              u"“big.png” would become 16000 × 12800 — too large. Try ×2, or a smaller picture."_s);
}

TEST_F(UpscaleTaskTest, TheInstalledNetworkRunsTheStepEndToEnd)
{
    test::ScopedEnvironment environment;
    const QString models = temp.folder(u"models"_s);
    // The tiny model is copied under the file name the search expects, in the folder the variable
    // below points to.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARNWICK_TEST_SOURCE_DIR "/../media/upscaler/data/tiny-x4.onnx"),
                            models + u"/RealESRGANx4.onnx"_s));
    environment.set("VELLORAN_MODELS", models.toUtf8());
    const QString photo = picture(u"photo.png"_s, "PNG", {300, 40});
    const StepResult<QUrl> result = upscaleTask(fileURL(photo), 4, Upscaler::Mode::photo, std::nullopt);
    EXPECT_EQ(written(result), u"photo@4x.png"_s);
    const QImage enlarged(temp / u"photo@4x.png"_s);
    EXPECT_EQ(enlarged.size(), QSize(1200, 160));
    // The point lies well inside the picture, at about 175, 25 of the source. As the source has a
    // single colour, the enlarged pixel must match it exactly.
    EXPECT_EQ(enlarged.pixelColor(700, 100), QColor(200, 90, 30));
}

} // namespace
} // namespace tarnwick::Agent
