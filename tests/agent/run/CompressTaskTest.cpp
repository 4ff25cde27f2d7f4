/*
 * Runs compressTask on real pictures, a video and a PDF in a temporary folder, and checks the copy
 * it leaves beside the source. A run gives either an outcome, with the copy's URL, sizes, note and
 * whether the target was met, or a failure sentence. Folder listings after a run show that a
 * failure leaves no copy and a success leaves just one. Most of the work goes through the standard
 * engine; the last test swaps in its own PDF reducer to see what is passed on and how a thrown
 * error comes back.
 */
#include "agent/run/CompressTask.h"

#include "agent/run/MediaPictures.h"
#include "platform/Error.h"
#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Far above the size of a 160 × 120 picture, so the target is out of play unless a test sets its
// own.
constexpr qint64 kAnySize = 1'000'000'000;

class CompressTaskTest : public tarnwick::test::TempFolderTest {
protected:
    // The file name's extension picks the format. A pngQuality of -1 leaves the encoder's default,
    // while 100 stores a PNG uncompressed, which gives a source that can be made smaller without
    // loss. The write is checked with EXPECT because ASSERT can't be used in a function that
    // returns a value.
    QUrl picture(const QString& name, bool alpha = false, int pngQuality = -1)
    {
        QImageWriter writer(temp / name);
        writer.setQuality(pngQuality);
        EXPECT_TRUE(writer.write(test::grainPicture({160, 120}, alpha))) << writer.errorString().toStdString();
        return fileURL(temp / name);
    }
    StepResult<Compressor::Outcome> compressed(const QUrl& source, qint64 target = kAnySize, bool lock = true,
                                               const CompressEngine& engine = CompressEngine::standard())
    {
        return compressTask(source, CompressSheet::Group::images, target, lock, engine);
    }
    // Sorted by name, so a whole listing can be compared at once. Hidden files are not listed.
    QStringList files() const { return QDir(temp.path()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(CompressTaskTest, AnOpaquePngBecomesAJpegCopyNumberedWhenTheNameIsTaken)
{
    const QUrl source = picture(u"photo.png"_s);
    const StepResult<Compressor::Outcome> first = compressed(source);
    // What follows << is evaluated only when the assertion fails, so failure() isn't dereferenced
    // on success.
    ASSERT_TRUE(first.value()) << first.failure()->toStdString();
    EXPECT_EQ(first.value()->url.fileName(), u"photo (compressed).jpg"_s);
    // Both sizes in the outcome must equal what is on disk, not an estimate made before the copy
    // was written.
    EXPECT_EQ(first.value()->before, QFileInfo(localPath(source)).size());
    EXPECT_EQ(first.value()->after, QFileInfo(localPath(first.value()->url)).size());
    EXPECT_LT(first.value()->after, first.value()->before);
    EXPECT_EQ(QImage(localPath(first.value()->url)).size(), QSize(160, 120));

    const StepResult<Compressor::Outcome> second = compressed(source);
    ASSERT_TRUE(second.value());
    // The copy from the first run holds the plain name, so the number goes after "(compressed)"
    // and before the extension.
    EXPECT_EQ(second.value()->url.fileName(), u"photo (compressed) 2.jpg"_s);
}

TEST_F(CompressTaskTest, APngThatStaysPngKeepsItsExtension)
{
    // Stored without compression, so re-saving it whole under Lock
    // resolution helps.
    const QUrl source = picture(u"Logo.PNG"_s, true, 100);
    const StepResult<Compressor::Outcome> result = compressed(source, kAnySize, true);
    ASSERT_TRUE(result.value()) << result.failure()->toStdString();
    // The extension is kept letter for letter, capitals included, since the format doesn't change.
    EXPECT_EQ(result.value()->url.fileName(), u"Logo (compressed).PNG"_s);
}

TEST_F(CompressTaskTest, DataNoSmallerThanTheSourceWritesNothing)
{
    // Written as the encoder writes it, a lossless picture with alpha comes
    // out no smaller.
    const QUrl source = picture(u"clear.png"_s, true);
    EXPECT_EQ(*compressed(source, kAnySize, true).failure(),
              u"clear.png is lossless and Lock resolution is on, so it can’t get smaller at full size. Turn on "
              u"“Save opaque PNG / TIFF as JPEG” (opaque pictures only), or turn off Lock resolution to scale it "
              u"down."_s);
    // Without Lock resolution only a smaller size could help, which a plan's
    // compress step never asks for.
    EXPECT_EQ(*compressed(source, kAnySize, false).failure(),
              u"clear.png is lossless — only Resolution can make it smaller."_s);
    // Neither failed attempt may leave a copy or a partial file behind.
    EXPECT_EQ(files(), QStringList{u"clear.png"_s});
}

TEST_F(CompressTaskTest, HitTargetSaysWhetherTheCopyIsAtMostTheTarget)
{
    const QUrl source = picture(u"photo.png"_s);
    const StepResult<Compressor::Outcome> generous = compressed(source);
    ASSERT_TRUE(generous.value());
    EXPECT_TRUE(generous.value()->hitTarget);
    // The first copy's own size as the target tests the boundary: a copy exactly as large as the
    // target counts as a hit.
    const StepResult<Compressor::Outcome> exact = compressed(source, generous.value()->after);
    ASSERT_TRUE(exact.value());
    EXPECT_TRUE(exact.value()->hitTarget);
    // No picture fits in one byte. The copy is made all the same and the miss is reported in
    // hitTarget, so missing the target is not a failure.
    const StepResult<Compressor::Outcome> tight = compressed(source, 1);
    ASSERT_TRUE(tight.value());
    EXPECT_FALSE(tight.value()->hitTarget);
}

TEST_F(CompressTaskTest, AnUnreadablePictureFailsWithTheConvertersSentence)
{
    temp.file(u"fake.jpg"_s, "text, not a picture");
    EXPECT_EQ(*compressed(fileURL(temp / u"fake.jpg"_s)).failure(),
              u"Tarnwick can’t read fake.jpg — the file is damaged, still downloading or not really a picture."_s);
    EXPECT_EQ(files(), QStringList{u"fake.jpg"_s});
}

TEST_F(CompressTaskTest, AnEmptyPictureNeverGivesACopy)
{
    temp.file(u"empty.png"_s);
    // Zero bytes already lie under the target of 100, so a check of size alone would be satisfied.
    // The empty file has to fail for not being a picture.
    EXPECT_TRUE(compressed(fileURL(temp / u"empty.png"_s), 100).failure());
    EXPECT_EQ(files(), QStringList{u"empty.png"_s});
}

TEST_F(CompressTaskTest, AVideoBecomesALighterMp4BesideItAtItsFullSize)
{
    const QString clip = temp / u"take.mov"_s;
    // A qp of 0 makes x264 encode without loss, so the source is large for what it shows and a
    // quarter of its size leaves room for a real reduction.
    ASSERT_TRUE(tarnwick::test::makeWithFfmpeg(
        clip, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=320x240:rate=25:duration=1"_s, u"-c:v"_s,
               u"libx264"_s, u"-qp"_s, u"0"_s, u"-pix_fmt"_s, u"yuv420p"_s}));
    const qint64 before = QFileInfo(clip).size();
    const StepResult<Compressor::Outcome> result =
        compressTask(fileURL(clip), CompressSheet::Group::video, before / 4, true, CompressEngine::standard());
    ASSERT_TRUE(result.value()) << result.failure()->toStdString();
    EXPECT_EQ(result.value()->url.fileName(), u"take (compressed).mp4"_s);
    EXPECT_LT(result.value()->after, before);
    EXPECT_EQ(result.value()->after, QFileInfo(localPath(result.value()->url)).size());
    // The unchanged 320 × 240 shows that the bytes were saved without scaling, as lock is true
    // here. The rest of the note is left open.
    EXPECT_TRUE(result.value()->note.startsWith(u"H.264 320 × 240 · "_s)) << result.value()->note.toStdString();
    EXPECT_EQ(files(), (QStringList{u"take (compressed).mp4"_s, u"take.mov"_s}));
}

TEST_F(CompressTaskTest, APdfBecomesALighterPdfWithItsTextKept)
{
    // The block below ends the painter, then the writer, as locals are destroyed in reverse order.
    // That finishes the PDF on disk; measured or compressed earlier, it would be incomplete.
    const QString report = temp / u"report.pdf"_s;
    {
        QPdfWriter writer(report);
        // At 300 dots per inch the picture is drawn one pixel to one unit, 4 by 3 inches. It makes
        // up nearly all of the file, so there is something to shrink while the text stays.
        writer.setResolution(300);
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 100), u"Quarterly words"_s);
        painter.drawImage(QRectF(100, 200, 1200, 900), test::grainPicture({1200, 900}, false));
    }
    const qint64 before = QFileInfo(report).size();
    const StepResult<Compressor::Outcome> result =
        compressTask(fileURL(report), CompressSheet::Group::pdf, before / 3, false, CompressEngine::standard());
    ASSERT_TRUE(result.value()) << result.failure()->toStdString();
    EXPECT_EQ(result.value()->url.fileName(), u"report (compressed).pdf"_s);
    EXPECT_LT(result.value()->after, before);
    EXPECT_TRUE(result.value()->note.endsWith(u" · text and vectors kept"_s)) << result.value()->note.toStdString();
    EXPECT_EQ(files(), (QStringList{u"report (compressed).pdf"_s, u"report.pdf"_s}));
}

TEST_F(CompressTaskTest, OtherGroupsGoToTheirReducerAndItsSentenceComesBackAlone)
{
    const QUrl clip = fileURL(temp.file(u"clip.mov"_s, "video"));
    // The bytes aren't a video, so the standard reducer refuses them. Only the start of the
    // sentence is compared.
    EXPECT_TRUE(compressTask(clip, CompressSheet::Group::video, 10, true, CompressEngine::standard())
                    .failure()
                    ->startsWith(u"clip.mov: Tarnwick can’t open this video"_s));
    // A copy of the standard engine with the PDF reducer alone replaced, so the call can be
    // watched without a real PDF.
    CompressEngine engine = CompressEngine::standard();
    QList<qint64> targets;
    engine.pdf = [&](const QUrl&, qint64 target, bool lock) -> Compressor::Outcome {
        targets.append(target);
        EXPECT_FALSE(lock);
        // The message of a thrown Error becomes the failure as it is, with no file name put in
        // front.
        throw Error(u"The PDF is damaged."_s);
    };
    const QUrl report = fileURL(temp.file(u"report.pdf"_s, "%PDF"));
    EXPECT_EQ(*compressTask(report, CompressSheet::Group::pdf, 1234, false, engine).failure(),
              u"The PDF is damaged."_s);
    // One entry shows that the reducer was called once, with the target unchanged and no second
    // try after the error.
    EXPECT_EQ(targets, QList<qint64>{1234});
}

} // namespace
} // namespace tarnwick::Agent
