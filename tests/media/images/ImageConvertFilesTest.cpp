/*
 * Checks which files the image converter picks from a list and what name it gives each result.
 * Output names depend on what the folder holds, so the naming test adds entries step by step and
 * their order matters.
 */
#include "media/images/ImageConvertFiles.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::ImageConvert {
namespace {

class ImageConvertFilesTest : public test::TempFolderTest {
protected:
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }
};

TEST_F(ImageConvertFilesTest, ImagesKeepTheConvertersPicturesInOrder)
{
    const QList<QUrl> files{url(u"a.txt"_s), url(u"IMG_0001.CR2"_s), url(u"b.JPG"_s), url(u"c"_s),
                            url(u"d.svg"_s), url(u"e.heics"_s),      url(u"f.mov"_s)};
    // The match ignores case and includes raw, vector and sequence pictures; text, video and a
    // name without an extension drop out.
    EXPECT_EQ(images(files), (QList<QUrl>{files[1], files[2], files[4], files[5]}));
    EXPECT_TRUE(images({}).isEmpty());
}

// Only entries on disk take a name; a dangling link is one.
TEST_F(ImageConvertFilesTest, OutputURLsTakeTheCopyRuleWhenTheNameIsOnDisk)
{
    const QUrl folder = fileURL(temp.folder(u"out"_s));
    EXPECT_EQ(outputURL(url(u"src/photo.heic"_s), ImageFormat::jpeg, folder), url(u"out/photo.jpg"_s));

    temp.file(u"out/photo.png"_s);
    EXPECT_EQ(outputURL(url(u"src/photo.heic"_s), ImageFormat::png, folder), url(u"out/photo (copy).png"_s));
    // The link's target does not exist, so a check that follows links would call the name free and
    // miss the entry.
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(temp / u"out/photo (copy).png"_s).constData()), 0);
    EXPECT_EQ(outputURL(url(u"src/photo.heic"_s), ImageFormat::png, folder), url(u"out/photo (copy 2).png"_s));
    // Just the last extension is replaced, so the dot inside my.photo stays.
    EXPECT_EQ(outputURL(url(u"src/my.photo.tif"_s), ImageFormat::tiff, folder), url(u"out/my.photo.tif"_s));
}

} // namespace
} // namespace tarnwick::ImageConvert
