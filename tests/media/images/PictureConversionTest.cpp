/*
 * Converts real picture files in a temporary folder and checks what comes out. The fixture writes
 * the sources and reduces the returned URLs to file names, so a test can compare the names and
 * their order and then read pixels back. Multi-page sources are joined by the external tiffcp
 * program. The failure test also checks what is left in the folder afterwards.
 */
#include "media/images/PictureConversion.h"

#include "media/images/ImageConvert.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::ImageConvert {
namespace {

class PictureConversionTest : public test::TempFolderTest {
protected:
    QString picture(const QString& name, QColor colour, QSize size = {12, 8})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = temp / name;
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // A TIFF of one page per colour, joined by tiffcp as a scanner's
    // software would write it.
    QString tiffPages(const QString& name, const QList<QColor>& colours)
    {
        QStringList arguments;
        // Page n is 10 + n pixels wide, so the third page (n = 2) has 12 columns. The width
        // identifies a page independently of its colour.
        for (qsizetype page = 0; page < colours.size(); ++page)
            arguments.append(picture(u"page-%1.tif"_s.arg(page), colours[page], {10 + int(page), 6}));
        // tiffcp takes its last argument as the output, so this path must follow all the pages.
        arguments.append(temp / name);
        const auto joined = ProcessRunner::run(u"/usr/bin/tiffcp"_s, arguments, {});
        EXPECT_EQ(joined.status, 0) << joined.errorText().toStdString();
        return temp / name;
    }
    QStringList names(const QList<QUrl>& urls)
    {
        QStringList made;
        for (const QUrl& url : urls)
            made.append(url.fileName());
        return made;
    }
};

TEST_F(PictureConversionTest, AOnePictureFileBecomesOneFileAndATakenNameGetsTheCopyRule)
{
    // The source is a BMP so that shot.png is still free for the first conversion. Each call
    // leaves its file behind, and that pushes the next call on to the following name.
    const QUrl source = fileURL(picture(u"shot.bmp"_s, Qt::red));
    EXPECT_EQ(names(convert(source, ImageFormat::png, std::nullopt, 0.9)), QStringList{u"shot.png"_s});
    EXPECT_EQ(names(convert(source, ImageFormat::png, std::nullopt, 0.9)), QStringList{u"shot (copy).png"_s});
    EXPECT_EQ(names(convert(source, ImageFormat::png, std::nullopt, 0.9)), QStringList{u"shot (copy 2).png"_s});
    const QImage written(temp / u"shot (copy).png"_s);
    EXPECT_EQ(written.size(), QSize(12, 8));
    EXPECT_EQ(written.pixelColor(3, 3), QColor(Qt::red));
}

TEST_F(PictureConversionTest, EveryPageOfATiffBecomesAFileOfItsOwnInPageOrder)
{
    const QUrl source = fileURL(tiffPages(u"scan.tif"_s, {Qt::red, Qt::green, Qt::blue, Qt::yellow}));
    // Stops here if the joined file lacks a page, since the checks below would then say nothing
    // about the conversion.
    ASSERT_EQ(QImageReader(localPath(source)).imageCount(), 4);
    const QList<QUrl> written = convert(source, ImageFormat::png, std::nullopt, 0.9);
    EXPECT_EQ(names(written), (QStringList{u"scan 01.png"_s, u"scan 02.png"_s, u"scan 03.png"_s, u"scan 04.png"_s}));
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (qsizetype page = 0; page < written.size(); ++page) {
        const QImage image(localPath(written[page]));
        EXPECT_EQ(image.width(), 10 + page);
        EXPECT_EQ(image.pixelColor(1, 1), colours[page]);
    }
}

TEST_F(PictureConversionTest, FailuresNameTheFileAndWriteNothing)
{
    temp.file(u"notes.png"_s, "not a picture");
    try {
        convert(fileURL(temp / u"notes.png"_s), ImageFormat::jpeg, std::nullopt, 0.9);
        // Reached only when convert() returns instead of throwing; without it a missing exception
        // would pass unnoticed.
        ADD_FAILURE() << "a text file converted";
    } catch (const ConvertError& error) {
        EXPECT_EQ(error.reason(), ConvertError::Reason::unreadable);
        EXPECT_TRUE(error.message().contains(u"notes.png"_s));
    }
    const QUrl source = fileURL(picture(u"shot.png"_s, Qt::red));
    // A file where the folder should be.
    try {
        convert(source, ImageFormat::jpeg, fileURL(temp / u"notes.png"_s), 0.9);
        ADD_FAILURE() << "wrote into a file";
    } catch (const ConvertError& error) {
        EXPECT_EQ(error.reason(), ConvertError::Reason::folderNotWritable);
    }
    // Both failures must leave just the two sources, which QDir lists by name. A half-written JPEG
    // would show up as a third entry.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files), (QStringList{u"notes.png"_s, u"shot.png"_s}));
}

} // namespace
} // namespace tarnwick::ImageConvert
