/*
 * Writes resized copies of real pictures into a temporary folder and checks their names, formats,
 * dimensions and contents. The rest provokes failures: a full disk, a name taken during the write,
 * an unreadable source and a folder without write permission. After each of these the folder
 * listing must show no leftovers, and files that already existed must be untouched. WriteHook
 * injects the write faults, while `entries` exposes anything left behind, hidden files included.
 */
#include "agent/resize/ResizeCopies.h"
#include "media/images/ImageConvert.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "support/ByteFiles.h"
#include "support/RealRefusals.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick::Agent {
namespace {

using ImageConvert::ConvertError;

// Every write into a file is answered by `onWrite` (its error number).
class WriteHook : public FileSystemFaults {
public:
    // Constructing the hook is enough to put it in force; the tests never pass it to the code they
    // call, so it acts for as long as the object is in scope.
    explicit WriteHook(std::function<int(const QString&)> onWrite) : onWrite_(std::move(onWrite)) {}
    // A nonzero number makes the write fail with that error; 0 lets it go ahead. Calls of other
    // kinds are not disturbed.
    int error(Call call, const QString& path) override { return call == Call::write ? onWrite_(path) : 0; }

private:
    std::function<int(const QString&)> onWrite_;
};

class ResizeCopiesTest : public test::TempFolderTest {
protected:
    // Red grows with x and green with y. The integer division stays below 255: at width 40 the
    // last column has 39 * 255 / 40 = 248.
    static QImage gradient(int width, int height)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgba(x * 255 / width, y * 255 / height, 128, 255));
        }
        return image;
    }

    // A picture file in `format`, written by the image converter so HEIC,
    // AVIF and WebP are real too; none where this machine cannot write it.
    std::optional<QUrl> picture(const QString& name, ImageFormat format, int width = 40, int height = 20) const
    {
        // A refusal by the encoder becomes an empty result, leaving it to each test whether that
        // format may be missing.
        try {
            return fileURL(temp.file(name, ImageConvert::encode(gradient(width, height), format, std::nullopt, name, 0.92)));
        } catch (const ConvertError&) {
            return std::nullopt;
        }
    }

    QStringList entries() const
    {
        // Hidden entries are included so that a forgotten temporary file would show, and System
        // because QDir lists dangling links only with it.
        return QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                           QDir::Name);
    }
};

TEST_F(ResizeCopiesTest, TheNextFreeNumberIsTakenAndNothingIsReplaced)
{
    const std::optional<QUrl> source = picture("a.jpg", ImageFormat::jpeg, 2000, 1000);
    ASSERT_TRUE(source);
    temp.file("a 1080w.jpg", "first copy");
    // A dangling link holds its name too.
    ASSERT_EQ(::symlink("nowhere", nativePath(temp / "a 1080w 2.jpg").constData()), 0);

    // The plain name and number 2 are both taken, so the copy gets number 3. The width goes from
    // 2000 to 1080, a scale of 0.54, which turns the height of 1000 into 540.
    const QUrl written = resizeImage(*source, {1080, 0, 0});
    EXPECT_EQ(written, fileURL(temp / "a 1080w 3.jpg"));
    const ImageConvert::LoadedImage copy = ImageConvert::loadImage(written);
    EXPECT_EQ(copy.image.size(), QSize(1080, 540));
    EXPECT_EQ(readWholeFile(nativePath(temp / "a 1080w.jpg"), test::kTestFileBytes).content, "first copy");
    EXPECT_EQ(entries(), QStringList({"a 1080w 2.jpg", "a 1080w 3.jpg", "a 1080w.jpg", "a.jpg"}));
}

TEST_F(ResizeCopiesTest, EveryKeptFormatStaysAndTheRestBecomePNG)
{
    // The third column is the expected name. The extension is kept as written, so .HEIC stays in
    // capitals and .tif does not become .tiff.
    const struct {
        const char* name;
        ImageFormat format;
        const char* copy;
    } table[] = {
        {"p.jpg", ImageFormat::jpeg, "p 20w.jpg"},   {"p.png", ImageFormat::png, "p 20w.png"},
        {"scan.tif", ImageFormat::tiff, "scan 20w.tif"}, {"p.webp", ImageFormat::webp, "p 20w.webp"},
        {"IMG_0042.HEIC", ImageFormat::heic, "IMG_0042 20w.HEIC"}, {"p.avif", ImageFormat::avif, "p 20w.avif"},
        {"p.bmp", ImageFormat::bmp, "p 20w.bmp"},
    };
    for (const auto& row : table) {
        const std::optional<QUrl> source = picture(row.name, row.format);
        if (!source) {
            // Only where this machine's libheif has no encoder for it.
            EXPECT_TRUE(row.format == ImageFormat::heic || row.format == ImageFormat::avif) << row.name;
            continue;
        }
        // The source is 40 × 20, so a width of 20 halves it to 20 × 10.
        const QUrl written = resizeImage(*source, {20, 0, 0});
        EXPECT_EQ(written, fileURL(temp / row.copy)) << row.name;
        EXPECT_EQ(ImageFormat::fromURL(written), row.format);
        EXPECT_EQ(ImageConvert::loadImage(written).image.size(), QSize(20, 10)) << row.name;
    }

    // An icon, which no copy keeps, is read and written as PNG.
    ASSERT_TRUE(gradient(40, 20).save(temp / "icon.ico", "ico"));
    // A long side of 10 gives the suffix “10px”; the extension changes along with the format.
    const QUrl fromIcon = resizeImage(fileURL(temp / "icon.ico"), {0, 0, 10});
    EXPECT_EQ(fromIcon, fileURL(temp / "icon 10px.png"));
    // Compares the eight bytes of the PNG signature, so the contents are proven to be PNG and not
    // just the name. The length is given explicitly for the same eight bytes.
    const QByteArray head = readWholeFile(nativePath(fromIcon), test::kTestFileBytes).content.left(8);
    EXPECT_EQ(head, QByteArray("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(ResizeCopiesTest, AFailedWriteLeavesNothingBehind)
{
    const std::optional<QUrl> source = picture("a.png", ImageFormat::png);
    ASSERT_TRUE(source);
    const QStringList before = entries();
    {
        // The inner block ends the fault before the folder is listed again.
        const WriteHook full([](const QString&) { return ENOSPC; });
        try {
            resizeImage(*source, {20, 0, 0});
            ADD_FAILURE() << "written";
        } catch (const ConvertError& error) {
            EXPECT_EQ(error.reason(), ConvertError::Reason::writeFailed);
            // The message must name the copy, not the source, and give the system's reason for the
            // error.
            EXPECT_EQ(error.message(), ConvertError::writeFailed("a 20w.png", errorReason(ENOSPC)).message());
        }
    }
    EXPECT_EQ(entries(), before);
}

TEST_F(ResizeCopiesTest, ANameTakenMeanwhileIsNeverReplaced)
{
    const std::optional<QUrl> source = picture("a.png", ImageFormat::png);
    ASSERT_TRUE(source);
    // Another writer takes the chosen name while the copy is being written.
    const WriteHook race([&](const QString&) {
        // NewOnly refuses an existing file, so this also shows that the copy is not being written
        // under its final name at that moment. Returning 0 lets the write itself succeed; the
        // error can then come only from claiming the name.
        QFile theirs(temp / "a 20w.png");
        theirs.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        theirs.write("theirs");
        return 0;
    });
    EXPECT_THROW(resizeImage(*source, {20, 0, 0}), ConvertError);
    EXPECT_EQ(readWholeFile(nativePath(temp / "a 20w.png"), test::kTestFileBytes).content, "theirs");
    // Besides the source and the other writer's file nothing may remain, so the copy's own partial
    // file has to be gone.
    EXPECT_EQ(entries(), QStringList({"a 20w.png", "a.png"}));
}

TEST_F(ResizeCopiesTest, AnUnreadablePictureGivesTheLoadersErrorAndWritesNothing)
{
    const QUrl fake = fileURL(temp.file("fake.jpg", "not a picture"));
    try {
        resizeImage(fake, {20, 0, 0});
        ADD_FAILURE() << "written";
    } catch (const ConvertError& error) {
        // The loader's message passes through unchanged, without being turned into a write error.
        EXPECT_EQ(error.message(), ConvertError::unreadable("fake.jpg").message());
    }
    EXPECT_EQ(entries(), QStringList({"fake.jpg"}));
}

TEST_F(ResizeCopiesTest, AFolderTheUserCannotWriteRefusesAndKeepsNothing)
{
    const std::optional<QUrl> source = picture("a.png", ImageFormat::png);
    ASSERT_TRUE(source);
    // Other users may enter and read but not write. The source can therefore still be loaded, and
    // the refusal comes from creating the copy.
    ASSERT_EQ(::chmod(QFile::encodeName(temp.path()).constData(), 0755), 0);
    // The outcome is brought back as bytes, either “written” or the error's message. An empty
    // result means the user could not be switched, and the test is skipped.
    const std::optional<QByteArray> said = test::runAsNobody([&]() -> QByteArray {
        try {
            resizeImage(*source, {20, 0, 0});
            return "written";
        } catch (const Error& error) {
            return error.message().toUtf8();
        }
    });
    if (!said)
        GTEST_SKIP() << "cannot become an ordinary user here";
    EXPECT_EQ(QString::fromUtf8(*said), ConvertError::writeFailed("a 20w.png", errorReason(EACCES)).message());
    EXPECT_EQ(entries(), QStringList({"a.png"}));
}

TEST_F(ResizeCopiesTest, NamesThatAreNotUtf8LeadToTheirCopies)
{
    // The byte E9 on its own is é in Latin-1 but not valid UTF-8, so this name cannot pass through
    // ordinary text conversion unharmed.
    test::ByteFiles bytes(temp / "b");
    ASSERT_EQ(makeFolder(nativePath(temp / "b")), 0);
    bytes.write("caf\xe9.png", ImageConvert::encode(gradient(40, 20), ImageFormat::png, std::nullopt, "x", 0.92));
    const QUrl written = resizeImage(bytes.at("caf\xe9.png"), {0, 10, 0});
    // Native bytes are compared, since the odd byte has to reappear unchanged in the copy's name.
    EXPECT_EQ(nativePath(written), bytes.native("caf\xe9 10h.png"));
    EXPECT_EQ(ImageConvert::loadImage(written).image.size(), QSize(20, 10));
}

} // namespace
} // namespace tarnwick::Agent
