#include "platform/formats/PictureReadLimit.h"

#include "support/TempFolder.h"

#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

class PictureReadLimitTest : public test::TempFolderTest {
protected:
    QString picture(const QString& name, QSize size, QImage::Format format = QImage::Format_RGB32)
    {
        QImage image(size, format);
        image.fill(Qt::darkCyan);
        const QString path = temp / name;
        EXPECT_TRUE(image.save(path));
        return path;
    }
};

TEST_F(PictureReadLimitTest, EachReaderIsHeldToItsOwnLimitByItsHeader)
{
    const QString png = picture(u"wide.png"_s, {3000, 2000});    // 24 MB at 32 bits
    const QString grey = picture(u"grey.png"_s, {3000, 2000}, QImage::Format_Grayscale8);  // 6 MB
    const QString jpeg = picture(u"photo.jpg"_s, {4000, 3000});  // 48 MB whole
    const struct {
        QString path;
        QSize scaled;
        int megabytes;
        bool allowed;
    } table[] = {
        {png, {}, 16, false},
        {png, {}, 24, true},
        // PNG decodes the whole picture before scaling.
        {png, {300, 200}, 16, false},
        {grey, {}, 16, true},
        {jpeg, {}, 16, false},
        // JPEG decodes at a reduced scale.
        {jpeg, {400, 300}, 16, true},
        {jpeg, {2000, 1500}, 16, false},
    };
    for (const auto& row : table) {
        QImageReader reader(row.path);
        if (row.scaled.isValid())
            reader.setScaledSize(row.scaled);
        EXPECT_EQ(PictureReadLimit::allows(reader, row.megabytes), row.allowed)
            << row.path.toStdString() << " " << row.scaled.width() << " " << row.megabytes;
    }
}

// A small limit of one reader (a thumbnail's) once held for every read of
// the process, on every thread, until another reader set its own.
TEST_F(PictureReadLimitTest, AReadersLimitLeavesTheNextReadOfALargePictureAlone)
{
    const QString large = picture(u"scan.png"_s, {3000, 2000});
    QImageReader thumbnail(large);
    EXPECT_FALSE(PictureReadLimit::allows(thumbnail, 16));
    EXPECT_EQ(QImageReader::allocationLimit(), PictureReadLimit::kProcessMegabytes);
    QImageReader scan(large);
    const QImage read = scan.read();
    EXPECT_EQ(read.size(), QSize(3000, 2000)) << scan.errorString().toStdString();
}

} // namespace
} // namespace tarnwick
