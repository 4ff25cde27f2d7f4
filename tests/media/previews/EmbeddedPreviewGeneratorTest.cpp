/*
 * Checks that pictures stored inside EPS and C4D files become their thumbnails, and that other
 * files, or files with no such picture, get the answer of the generator next in the chain. Small
 * files are written by hand, then read through a thumbnail cache or by calling the generator
 * directly.
 */
#include "media/previews/EmbeddedPreviewGenerator.h"

#include "core/files/ThumbnailCache.h"

#include "support/TempFolder.h"

#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QImage>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

// JPEG is lossy, so tests should compare its colours with some tolerance.
QByteArray jpeg(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 95);
    return bytes;
}

class EmbeddedPreviewGeneratorTest : public TempFolderTest {
protected:
    std::optional<QImage> thumbnail(const QString& path, double size)
    {
        return QCoro::waitFor(cache.thumbnail(FileItem(QUrl::fromLocalFile(path)), size));
    }

    // Declared before the cache, whose initialiser passes it on as the fallback.
    std::shared_ptr<const ThumbnailGenerator> system = ThumbnailGenerator::system();
    ThumbnailCache cache{std::make_shared<EmbeddedPreviewGenerator>(system)};
};

TEST_F(EmbeddedPreviewGeneratorTest, StoredPicturesAreTheThumbnailsOfTheirFiles)
{
    const QByteArray header = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 2 1\n";
    const QString eps =
        temp.file(u"drawing.EPS"_qs, header + "%%BeginPreview: 2 1 8 1\n%FF00\n%%EndPreview\nshowpage\n");
    // Filler bytes put the picture in the middle of the file, so it has to be found there. Both
    // names also have upper-case extensions.
    const QString scene = temp.file(u"SCENE.C4D"_qs, "QC4DC4D6" + QByteArray(64, 'x') + jpeg({1000, 500}, Qt::red));

    const std::optional<QImage> drawing = thumbnail(eps, 64);
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->size(), QSize(2, 1));
    // The stored preview counts ink: FF is black, 00 white.
    EXPECT_EQ(qGray(drawing->pixel(0, 0)), 0);
    EXPECT_EQ(qGray(drawing->pixel(1, 0)), 255);

    // A large stored picture is fitted into the thumbnail's edge.
    const ThumbnailGenerator::Result fitted = EmbeddedPreviewGenerator(system).generate(scene, 200);
    ASSERT_EQ(fitted.outcome, ThumbnailGenerator::Outcome::thumbnail);
    // 1000 by 500 fitted to an edge of 200 keeps its proportions: 200 by 100.
    EXPECT_EQ(fitted.image.size(), QSize(200, 100));
    EXPECT_GT(fitted.image.pixelColor(100, 50).red(), 200);
    EXPECT_TRUE(thumbnail(scene, 128));
}

TEST_F(EmbeddedPreviewGeneratorTest, OtherFilesAndFilesWithoutAPictureGoToTheNextSource)
{
    QImage picture(300, 150, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString png = temp / u"photo.png"_qs;
    ASSERT_TRUE(picture.save(png));
    const QString bare =
        temp.file(u"bare.eps"_qs, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 2 1\n0 0 moveto 2 1 lineto stroke\n");
    const QString empty = temp.file(u"empty.blend"_qs);

    // The system's own answer is the yardstick, so the test holds whether or not it can draw these
    // files.
    for (const QString& path : {png, bare, empty}) {
        const ThumbnailGenerator::Result alone = system->generate(path, 128);
        const ThumbnailGenerator::Result chained = EmbeddedPreviewGenerator(system).generate(path, 128);
        EXPECT_EQ(chained.outcome, alone.outcome) << path.toStdString();
        EXPECT_EQ(chained.image, alone.image) << path.toStdString();
    }
    const std::optional<QImage> photo = thumbnail(png, 64);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->pixelColor(10, 10), QColor(Qt::blue));
}

} // namespace
} // namespace tarnwick::test
