/*
 * Checks how pictures are prepared: measuring their transparency, laying them on a contrasting
 * ground, shrinking them, and judging whether a file has transparency. The first tests work on
 * images in memory and use cacheKey() to tell an untouched image from a copy. The file tests run
 * in a temporary home, because the answer for a placeholder comes from the thumbnail cache. Named
 * pipes stand in for files that must not be read: opening one would block the test.
 */
#include "media/images/PixelPrep.h"

#include "media/images/HeifImages.h"
#include "platform/files/NativePath.h"
#include "platform/thumbnails/CachedThumbnail.h"
#include "support/MediaFixtures.h"
#include "support/TempHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tarnwick::PixelPrep {
namespace {

using namespace Qt::StringLiterals;

// A square of `side` with a disc of `colour` in its middle on a clear ground.
QImage logo(QColor colour, int side = 100)
{
    // With a side of 100 the disc fills the square from (25, 25) that is 50 wide, so (50, 50) is
    // content and (2, 2) is ground. About four fifths of the picture stay clear.
    QImage picture(side, side, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(side / 4, side / 4, side / 2, side / 2));
    return picture;
}

TEST(PixelPrepTest, TransparentGroundsContrastWithTheContent)
{
    const struct {
        QColor content;
        QColor ground;
    } table[] = {
        {Qt::black, Qt::white},
        {Qt::white, Qt::black},
        {QColor(20, 20, 120), Qt::white},
        {QColor(250, 240, 120), Qt::black},
    };
    for (const auto& row : table) {
        // The logo really has clear pixels, so both functions must flatten it alike. The ground
        // follows the content's lightness: dark blue gets white, pale yellow gets black.
        for (const QImage& flat : {flattened(logo(row.content)), flattenedIfTransparent(logo(row.content))}) {
            EXPECT_FALSE(flat.hasAlphaChannel());
            EXPECT_EQ(flat.size(), QSize(100, 100));
            EXPECT_EQ(flat.pixelColor(2, 2), row.ground) << row.content.name().toStdString();
            EXPECT_EQ(flat.pixelColor(50, 50), row.content) << row.content.name().toStdString();
        }
    }
}

TEST(PixelPrepTest, OpaquePicturesKeepTheirContent)
{
    QImage opaque(40, 30, QImage::Format_ARGB32);
    opaque.fill(QColor(200, 10, 10));
    const std::optional<OpacityStats> stats = opacityStats(opaque);
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->transparentShare, 0);
    EXPECT_EQ(flattened(opaque).pixelColor(5, 5), QColor(200, 10, 10));
    // Without an alpha channel there is nothing to measure and nothing to do.
    QImage plain(40, 30, QImage::Format_RGB32);
    plain.fill(Qt::green);
    EXPECT_FALSE(opacityStats(plain));
    // An equal cacheKey means the same pixel data came back, neither copied nor converted.
    // `opaque` has an alpha channel but no clear pixel, so it passes through too, whereas
    // flattened() drops the channel in any case.
    EXPECT_EQ(flattenedIfTransparent(plain).cacheKey(), plain.cacheKey());
    EXPECT_EQ(flattenedIfTransparent(opaque).cacheKey(), opaque.cacheKey());
    EXPECT_FALSE(flattened(opaque).hasAlphaChannel());
}

TEST(PixelPrepTest, OpacityStatsCountTheSeeThroughShareAndTheVisibleLightness)
{
    QImage half(64, 64, QImage::Format_ARGB32);
    half.fill(Qt::transparent);
    // The temporary painter ends with this statement, so painting is finished before the image is
    // measured. White covers 32 of 64 columns, hence the share of 0.5; the clear half must not
    // pull the luminance below 1.
    QPainter(&half).fillRect(0, 0, 32, 64, Qt::white);
    const std::optional<OpacityStats> stats = opacityStats(half);
    ASSERT_TRUE(stats);
    EXPECT_NEAR(stats->transparentShare, 0.5, 0.02);
    EXPECT_NEAR(stats->luminance, 1.0, 0.01);
    QImage clear(10, 10, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    // With no visible pixel there is nothing to average, and the luminance is 0.
    EXPECT_EQ(opacityStats(clear)->luminance, 0);
}

TEST(PixelPrepTest, PicturesAreOnlyEverMadeSmaller)
{
    // The longer side is brought down to maxSide and the other follows: 333 × 512 / 1000 = 170.5
    // becomes 170. For 5000 × 2 the short side would be 0.2 and is held at 1. A side of exactly
    // 512 is already small enough.
    const struct {
        QSize size;
        int maxSide;
        QSize result;
    } table[] = {
        {{1000, 333}, 512, {512, 170}},
        {{333, 1000}, 512, {170, 512}},
        {{300, 200}, 512, {300, 200}},
        {{512, 100}, 512, {512, 100}},
        {{5000, 2}, 512, {512, 1}},
    };
    for (const auto& row : table) {
        QImage picture(row.size, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QImage smaller = downscaled(picture, row.maxSide);
        EXPECT_EQ(smaller.size(), row.result) << row.size.width() << "x" << row.size.height();
        if (row.result == row.size) {
            EXPECT_EQ(smaller.cacheKey(), picture.cacheKey());
        }
    }
}

class PixelPrepFileTest : public test::TempHomeTest {};

TEST_F(PixelPrepFileTest, FilesAreJudgedOnTheirOwnPixels)
{
    QImage opaqueWithAlpha(300, 200, QImage::Format_ARGB32);
    opaqueWithAlpha.fill(Qt::red);
    QImage oneClearPixel = opaqueWithAlpha;
    // A 3 × 3 hole survives the thumbnail of 128 and the probe of 64.
    QPainter painter(&oneClearPixel);
    // In the default mode a transparent colour would leave the red as it is; Source mode replaces
    // the pixels, alpha included.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(150, 100, 3, 3, Qt::transparent);
    // The painter must let go of the image before it is saved below.
    painter.end();
    const auto saved = [&](const QString& name, const QImage& picture) {
        const QString path = temp / name;
        EXPECT_TRUE(picture.save(path));
        return fileURL(path);
    };
    EXPECT_TRUE(hasTransparency(saved(u"logo.png"_s, logo(Qt::black, 400)), false));
    EXPECT_TRUE(hasTransparency(saved(u"hole.png"_s, oneClearPixel), false));
    EXPECT_FALSE(hasTransparency(saved(u"opaque.png"_s, opaqueWithAlpha), false));
    EXPECT_FALSE(hasTransparency(saved(u"photo.jpg"_s, opaqueWithAlpha), false));
    EXPECT_FALSE(hasTransparency(fileURL(temp.file(u"broken.png"_s, "not a picture")), false));
    EXPECT_FALSE(hasTransparency(fileURL(temp / u"missing.png"_s), false));
    // A pipe is never opened for reading, which would wait for a writer.
    for (const QString& name : {u"pipe.png"_s, u"pipe.heic"_s}) {
        const QByteArray pipe = nativePath(temp / name);
        ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
        EXPECT_FALSE(hasTransparency(fileURL(pipe), false)) << name.toStdString();
    }
}

TEST_F(PixelPrepFileTest, HeifPicturesAreJudgedByTheirAlphaPlane)
{
    QImage opaque(300, 200, QImage::Format_RGB32);
    opaque.fill(Qt::darkCyan);
    const std::optional<QByteArray> clear = HeifImages::encode(logo(Qt::black, 300), HeifImages::Codec::hevc, 90);
    const std::optional<QByteArray> solid = HeifImages::encode(opaque, HeifImages::Codec::hevc, 90);
    if (!clear || !solid)
        GTEST_SKIP() << "this libheif has no HEVC encoder";
    // The upper-case extension must be recognised like the lower-case one.
    EXPECT_TRUE(hasTransparency(fileURL(temp.file(u"logo.HEIC"_s, *clear)), false));
    EXPECT_FALSE(hasTransparency(fileURL(temp.file(u"photo.heic"_s, *solid)), false));
}

TEST_F(PixelPrepFileTest, APlaceholderIsJudgedOnItsCachedThumbnailAlone)
{
    // The placeholder is a pipe, so any read of it would hang the test.
    const QByteArray path = nativePath(temp / u"cloud.png"_s);
    ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
    // Asked before any thumbnail exists, when the answer is false. The same call turns true at the
    // end, once the thumbnail is stored.
    EXPECT_FALSE(hasTransparency(fileURL(path), true));
    const QString folder = qEnvironmentVariable("XDG_CACHE_HOME") + u"/thumbnails/normal"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    // The cache names a thumbnail by the MD5 of the file's URI in hexadecimal. A URI spelt
    // differently by a single character would give another name, and the thumbnail would not be
    // found.
    const QByteArray name =
        QCryptographicHash::hash(CachedThumbnail::thumbnailURI(path), QCryptographicHash::Md5).toHex();
    ASSERT_TRUE(logo(Qt::black, 128).save(folder + u'/' + QString::fromLatin1(name) + u".png"_s));
    EXPECT_TRUE(hasTransparency(fileURL(path), true));
}

} // namespace
} // namespace tarnwick::PixelPrep
