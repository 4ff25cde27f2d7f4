#include "platform/thumbnails/CachedThumbnail.h"

#include "platform/files/NativePath.h"
#include "support/TempHome.h"

#include <QCryptographicHash>
#include <QDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tarnwick::CachedThumbnail {
namespace {

using namespace Qt::StringLiterals;

class CachedThumbnailTest : public test::TempHomeTest {
protected:
    // A thumbnail of one colour in the cache's `size` folder for the file,
    // recording `mtime` when given.
    void cache(const QByteArray& path, const char* size, QSize pixels, QColor colour,
               std::optional<qint64> mtime = std::nullopt)
    {
        const QString folder = qEnvironmentVariable("XDG_CACHE_HOME") + u"/thumbnails/"_s + QLatin1String(size);
        ASSERT_TRUE(QDir().mkpath(folder));
        QImage picture(pixels, QImage::Format_ARGB32);
        picture.fill(colour);
        // Set on the picture: the writer's own text option splits keys at
        // their first colon.
        if (mtime)
            picture.setText(u"Thumb::MTime"_s, QString::number(*mtime));
        const QByteArray name = QCryptographicHash::hash(thumbnailURI(path), QCryptographicHash::Md5).toHex();
        ASSERT_TRUE(picture.save(folder + u'/' + QString::fromLatin1(name) + u".png"_s, "png"));
    }

    static qint64 mtimeOf(const QByteArray& path)
    {
        struct stat status {};
        return ::stat(path.constData(), &status) == 0 ? qint64(status.st_mtim.tv_sec) : -1;
    }
};

TEST_F(CachedThumbnailTest, TheURIEscapesAsTheDesktopsThumbnailersDo)
{
    EXPECT_EQ(thumbnailURI("/home/u/My photo#1 ä;x?.jpg"), "file:///home/u/My%20photo%231%20%C3%A4%3Bx%3F.jpg");
    EXPECT_EQ(thumbnailURI("/a/(b)+c,d=e@f!g$h&i'j*k:l~m_n-o.p"), "file:///a/(b)+c,d=e@f!g$h&i'j*k:l~m_n-o.p");
    EXPECT_EQ(thumbnailURI("/old/caf\xe9 100%.png"), "file:///old/caf%E9%20100%25.png");
}

TEST_F(CachedThumbnailTest, TheLargestCachedThumbnailIsFoundWithoutReadingTheFile)
{
    // A named pipe: reading it would wait for a writer for ever.
    const QByteArray path = nativePath(temp / "cloud only.psd");
    ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
    cache(path, "normal", {128, 96}, Qt::red, mtimeOf(path));
    cache(path, "large", {256, 192}, Qt::green, mtimeOf(path));
    const std::optional<QImage> found = lookUp(fileURL(path), 512);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->size(), QSize(256, 192));
    EXPECT_EQ(found->pixelColor(10, 10), QColor(Qt::green));
    // Fitted inside the side asked for, never enlarged.
    const std::optional<QImage> small = lookUp(fileURL(path), 128);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), QSize(128, 96));
}

TEST_F(CachedThumbnailTest, AStaleOrMissingThumbnailIsNone)
{
    const QByteArray changed = nativePath(temp.file("changed.jpg", "x"));
    cache(changed, "x-large", {512, 512}, Qt::blue, mtimeOf(changed) - 60);
    EXPECT_FALSE(lookUp(fileURL(changed), 512));
    // A thumbnail that records no time is taken as it is.
    const QByteArray untimed = nativePath(temp.file("untimed.jpg", "x"));
    cache(untimed, "x-large", {512, 256}, Qt::blue);
    EXPECT_TRUE(lookUp(fileURL(untimed), 512));
    EXPECT_FALSE(lookUp(fileURL(temp.file("uncached.jpg", "x")), 512));
    EXPECT_FALSE(lookUp(QUrl(u"https://example.com/a.jpg"_s), 512));
}

} // namespace
} // namespace tarnwick::CachedThumbnail
