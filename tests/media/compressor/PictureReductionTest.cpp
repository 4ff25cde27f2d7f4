/*
 * Checks the whole reduction of a picture file to a lighter copy: which name and folder the copy
 * gets, when it is refused and whether the byte target counts as hit. Tests write a source into a
 * temporary folder, run the reduction on it, and compare the returned outcome with what is then on
 * disk. Folder listings include hidden entries, so a working folder left behind makes a test fail.
 */
#include "media/compressor/PictureReduction.h"

#include "core/files/FolderPaths.h"
#include "media/compressor/CompressError.h"
#include "media/compressor/CompressFailure.h"
#include "platform/Error.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

// A picture with enough detail that a lower quality makes it smaller.
QImage busyPicture(int width, int height)
{
    // Each colour follows from the coordinates alone, so two pictures of the same size are
    // identical and encode alike.
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * y) % 256, (x ^ y) % 256));
    return picture;
}

// A quality of -1 leaves the choice to Qt's default for the format.
QByteArray encoded(const QImage& picture, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format, quality);
    return bytes;
}

// Someone else writes `name` just before the copy is moved into place.
class NameTakenMeanwhile : public FileSystemFaults {
public:
    explicit NameTakenMeanwhile(QString name) : name_(std::move(name)) {}
    // Returns 0 for each call, so no error is injected: the hook is used only for its moment, just
    // before the rename.
    int error(Call call, const QString&) override
    {
        // The exchange lets only the first rename trigger the write. Testing the call first
        // matters, since another kind of call would otherwise use up the flag before any rename
        // came.
        if (call == Call::rename && !written_.exchange(true)) {
            QFile other(name_);
            if (other.open(QIODevice::WriteOnly))
                other.write("someone else's");
        }
        return 0;
    }

private:
    QString name_;
    std::atomic<bool> written_ = false;
};

class PictureReductionTest : public test::TempFolderTest {
protected:
    // The high quality of 95 leaves a JPEG source plenty to lose, so that a target of half its
    // size makes sense.
    QUrl photo(const QString& relative, const char* format = "jpeg")
    {
        return fileURL(temp.file(relative, encoded(busyPicture(200, 150), format, 95)));
    }
    // Aims at half of the source's present size, so the source must be written before this is
    // called. Without a destination the copy goes beside the source.
    Outcome reduce(const QUrl& source, std::optional<QUrl> destination = std::nullopt, bool lock = false)
    {
        return reducePicture(source, QFileInfo(localPath(source)).size() / 2, true, ImageMethod::compression, lock,
                             destination);
    }
    // Sorted by name so that whole lists can be compared; an empty `folder` means the temporary
    // folder itself.
    QStringList entries(const QString& folder = {}) const
    {
        return QDir(folder.isEmpty() ? temp.path() : temp / folder)
            .entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_F(PictureReductionTest, TheCopyTakesTheFirstFreeNumber)
{
    const QUrl source = photo(u"photo.jpg"_s);
    temp.file(u"photo (compressed).jpg"_s, "taken");
    temp.file(u"photo (compressed) 2.jpg"_s, "taken");
    const Outcome outcome = reduce(source);
    // The first copy has no number and the next is 2, so with both of those taken the search
    // arrives at 3.
    EXPECT_EQ(outcome.url, fileURL(temp / u"photo (compressed) 3.jpg"_s));
    EXPECT_EQ(outcome.before, QFileInfo(localPath(source)).size());
    EXPECT_EQ(outcome.after, QFileInfo(temp / u"photo (compressed) 3.jpg"_s).size());
    EXPECT_LT(outcome.after, outcome.before);
    // Nothing of the private folder is left, and what was there is kept.
    EXPECT_EQ(entries(), (QStringList{u"photo (compressed) 2.jpg"_s, u"photo (compressed) 3.jpg"_s,
                                      u"photo (compressed).jpg"_s, u"photo.jpg"_s}));
    QFile kept(temp / u"photo (compressed).jpg"_s);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "taken");
}

TEST_F(PictureReductionTest, ANameTakenAfterItWasFoundFreeIsKept)
{
    const QUrl source = photo(u"photo.jpg"_s);
    // Must be in place before the reduction starts, because it acts on the first rename that
    // follows.
    const NameTakenMeanwhile other(temp / u"photo (compressed).jpg"_s);
    // The unnumbered name was free when it was looked up and is taken at the move. The move must
    // then fail rather than overwrite, and the copy goes on to number 2.
    EXPECT_EQ(reduce(source).url, fileURL(temp / u"photo (compressed) 2.jpg"_s));
    QFile kept(temp / u"photo (compressed).jpg"_s);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "someone else's");
}

TEST_F(PictureReductionTest, TheExtensionIsTheDatasOrTheSourcesOwnSpelling)
{
    struct Case {
        QString source;
        const char* format;
        QString taken;  // a name already there that must not matter
        QString expected;
    };
    const Case cases[] = {
        // An opaque PNG becomes JPEG, and a PNG copy's name plays no part.
        {u"scan.png"_s, "png", u"scan (compressed).png"_s, u"scan (compressed).jpg"_s},
        {u"IMG.JPG"_s, "jpeg", u"IMG (compressed).jpeg"_s, u"IMG (compressed).JPG"_s},
    };
    for (const Case& c : cases) {
        const QUrl source = photo(c.source, c.format);
        // Takes the name with the extension the copy must not get. If the search went by the stem
        // alone, or by this extension, the expected name would carry a 2.
        temp.file(c.taken, "taken");
        EXPECT_EQ(reduce(source).url, fileURL(temp / c.expected)) << c.source.toStdString();
    }
}

TEST_F(PictureReductionTest, ADestinationFolderIsTheOnlyPlaceSearched)
{
    const QUrl source = photo(u"photo.jpg"_s);
    // The same name beside the source: searching there as well would turn the copy in `out` into
    // number 2.
    temp.file(u"photo (compressed).jpg"_s, "beside the source");
    const QUrl out = fileURL(temp.folder(u"out"_s));
    EXPECT_EQ(reduce(source, out).url, fileURL(temp / u"out/photo (compressed).jpg"_s));
    EXPECT_EQ(entries(u"out"_s), QStringList{u"photo (compressed).jpg"_s});
}

TEST_F(PictureReductionTest, ACopyNoSmallerIsRefusedAndNothingIsWritten)
{
    // A tiny JPEG at a low quality has nothing left to give.
    const QUrl source = fileURL(temp.file(u"tiny.jpg"_s, encoded(QImage(4, 4, QImage::Format_RGB32), "jpeg", 1)));
    const std::optional<CompressError> failure = test::compressFailure([&] { reduce(source); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason(), CompressError::Reason::notSmaller);
    EXPECT_EQ(entries(), QStringList{u"tiny.jpg"_s});

    // Data that cannot be read as a picture ends in an error too, and again the folder holds only
    // the sources. The tiny JPEG is still listed because both halves share one folder.
    EXPECT_THROW(reduce(fileURL(temp.file(u"not.png"_s, "not a picture"))), Error);
    EXPECT_EQ(entries(), (QStringList{u"not.png"_s, u"tiny.jpg"_s}));
}

// A picture turned by its orientation keeps its shown size in the copy, so
// Lock resolution lets the copy stand.
TEST_F(PictureReductionTest, LockResolutionKeepsATurnedPicturesCopy)
{
    // Orientation 6 is a quarter turn: stored as 200 × 150, the picture is shown as 150 × 200.
    // Comparing the stored sides of the one with the shown sides of the other would look like a
    // changed resolution.
    const QUrl source = fileURL(temp.file(u"turned.jpg"_s, test::jpegWithExif(busyPicture(200, 150), 6)));
    const Outcome outcome = reduce(source, std::nullopt, true);
    EXPECT_EQ(outcome.url, fileURL(temp / u"turned (compressed).jpg"_s));
    EXPECT_TRUE(QFile::exists(localPath(outcome.url)));
}

TEST_F(PictureReductionTest, TheTargetIsHitWhenTheCopyIsExactlyAsLarge)
{
    const QUrl source = photo(u"photo.jpg"_s);
    // Aim at the size the last copy came out at until the copy is exactly
    // that size.
    qint64 target = QFileInfo(localPath(source)).size() / 2;
    std::optional<Outcome> exact;
    // Stops as soon as a copy is exactly as large as its target, or after six attempts. If a
    // target of 9000 gave 8900 bytes, the next round would aim at 8900.
    for (int attempt = 0; attempt < 6 && !(exact && exact->after == target); ++attempt) {
        if (exact) {
            target = exact->after;
            // Clears the earlier copy away so that each attempt finds the same free name; the last
            // copy stays.
            ASSERT_TRUE(QFile::remove(localPath(exact->url)));
        }
        exact = reducePicture(source, target, true, ImageMethod::compression, false, std::nullopt);
    }
    // Also catches the case where six attempts never met the target, as the check below would then
    // prove nothing about equality.
    ASSERT_EQ(exact->after, target);
    EXPECT_TRUE(exact->hitTarget);
    // Ten bytes are out of reach, yet the copy is still smaller than the source, so the reduction
    // succeeds and only reports the miss.
    const Outcome missed = reducePicture(source, 10, true, ImageMethod::compression, false, std::nullopt);
    EXPECT_FALSE(missed.hitTarget);
}

} // namespace
} // namespace tarnwick::Compressor
