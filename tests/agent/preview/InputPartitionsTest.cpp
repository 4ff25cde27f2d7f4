/*
 * Checks the functions that split a step's inputs into taken and skipped files, and upscaleOutput,
 * which chooses the name and format of an enlarged picture. Both suites share a Simulation,
 * holding what earlier steps planned or removed, and a Context, which can declare files to be
 * cloud-only. Tests set these up first and then ask. Both halves of a Partition keep the input
 * order, so the expected lists also check the order.
 */
#include "agent/preview/InputPartitions.h"
#include "agent/preview/UpscaleOutput.h"
#include "platform/files/NativePath.h"
#include "support/FolderTree.h"
#include "support/MediaFixtures.h"
#include "support/PipeRead.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Splits over real files: pictures and videos made here, archives that are
// empty files with archive names, folders with file names.
class InputPartitionsTest : public test::TempFolderTest {
protected:
    // The temporary folder belongs to the base class and therefore exists before the context is
    // built from it. Test files are made beside "home", not inside it.
    InputPartitionsTest() : context(fileURL(temp.folder(u"home"_s))) {}

    QUrl file(const QString& name, const QByteArray& content = {}) const { return fileURL(temp.file(name, content)); }
    QUrl folder(const QString& name) const { return fileURL(temp.folder(name)); }
    QUrl url(const QString& name) const { return fileURL(temp / name); }
    // Makes a real one-second MPEG transport stream, because a ".ts" name alone does not show
    // whether a file is video or source code. A failure is reported with EXPECT, as ASSERT cannot
    // be used in a function that returns a value, so the test goes on after it.
    QUrl stream(const QString& name) const
    {
        const QString path = temp / name;
        EXPECT_TRUE(test::makeWithFfmpeg(path, {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=5:duration=1", "-c:v",
                                                "mpeg2video", "-f", "mpegts"}));
        return fileURL(path);
    }

    Simulation simulation;
    Context context;
};

TEST_F(InputPartitionsTest, ArchivesAreToldByNameAndNeverAFolder)
{
    // Covers folders in each form: a plain one, one on disk with an archive name, and one that is
    // only planned. "later.7z" is planned as a file and is taken although nothing by that name is
    // on disk.
    const QUrl data = folder(u"Data"_s);
    const QUrl report = file(u"report.pdf"_s);
    const QUrl lzo = file(u"data.tar.lzo"_s);
    const QUrl photosZip = folder(u"photos.zip"_s);
    const QUrl lower = file(u"a.zip"_s);
    const QUrl upper = file(u"A.rar"_s);
    const QUrl plannedFolder = withDirectoryFlag(url(u"new.zip"_s), true);
    const QUrl plannedFile = url(u"later.7z"_s);
    const QUrl noExtension = file(u"README"_s);
    simulation.noteCreated(plannedFolder);
    simulation.noteCreated(plannedFile);

    // Compared after the split to show that sorting the inputs leaves the disk as it was.
    const QStringList before = test::tree(temp.path());
    const Partition split =
        partitionArchives(simulation, {data, report, lzo, photosZip, lower, upper, plannedFolder, plannedFile,
                                       noExtension});
    EXPECT_EQ(split.taken, (QList<QUrl>{lzo, lower, upper, plannedFile}));
    EXPECT_EQ(split.skipped, (QList<QUrl>{data, report, photosZip, plannedFolder, noExtension}));
    EXPECT_EQ(test::tree(temp.path()), before);
    EXPECT_EQ(partitionArchives(simulation, {}), Partition{});
}

// Only folders are left out, as the plan leaves them: a removed folder is
// none, and an item neither on disk nor planned is taken.
TEST_F(InputPartitionsTest, TheFilePartitionSkipsOnlyFolders)
{
    const QUrl a = file(u"a.txt"_s);
    const QUrl shots = folder(u"Shots"_s);
    const QUrl old = folder(u"Old"_s);
    const QUrl planned = withDirectoryFlag(url(u"Planned"_s), true);
    const QUrl nowhere = url(u"nowhere.bin"_s);
    // The folder is still on disk at this point; only the simulation calls it gone, and that is
    // enough for it to pass as a file.
    simulation.noteGone(old);
    simulation.noteCreated(planned);
    const Partition split = partitionFiles(simulation, {a, shots, old, planned, nowhere});
    EXPECT_EQ(split.taken, (QList<QUrl>{a, old, nowhere}));
    EXPECT_EQ(split.skipped, (QList<QUrl>{shots, planned}));
}

TEST_F(InputPartitionsTest, PictureInputsMatchTheirExtensionInAnyCase)
{
    const QUrl raw = file(u"IMG_0001.CR2"_s);
    const QUrl notes = file(u"notes.txt"_s);
    const QUrl pictureFolder = folder(u"pics.png"_s);
    // Never created, so it can only be taken by its extension.
    const QUrl heic = url(u"missing.HEIC"_s);
    const QList<QUrl> inputs{raw, notes, pictureFolder, heic};
    const Partition expected{{raw, heic}, {notes, pictureFolder}};
    // Both functions are held to the same expectation: for these inputs they must agree.
    EXPECT_EQ(partitionKnownKinds(simulation, inputs), expected);
    EXPECT_EQ(partitionConvertInputs(simulation, inputs), expected);
}

TEST_F(InputPartitionsTest, DescribeAndAutoTagTakeWhatTheModelOrTheIndexReads)
{
    const QUrl photo = file(u"photo.jpg"_s);
    const QUrl report = file(u"report.pdf"_s);
    const QUrl notes = file(u"notes.txt"_s);
    const QUrl clip = file(u"clip.mov"_s);
    const QUrl song = file(u"song.mp3"_s);
    const QUrl docs = folder(u"docs.pdf"_s);
    const QList<QUrl> inputs{photo, report, notes, clip, song, docs};
    // The two splits differ only in notes.txt, a document but no picture. The PDF passes both, the
    // song neither, and "docs.pdf" is refused because it is a folder.
    EXPECT_EQ(partitionPicturesAndDocuments(simulation, inputs), (Partition{{photo, report, notes, clip}, {song, docs}}));
    EXPECT_EQ(partitionPictures(simulation, inputs), (Partition{{photo, report, clip}, {notes, song, docs}}));
}

// The engine tests are asked only for files; a file they find no route for
// is skipped.
TEST_F(InputPartitionsTest, EngineTestsSkipFoldersAndFilesTheyRefuse)
{
    const QUrl png = file(u"b.png"_s, test::solidPicture(4, 4, Qt::red, "png"));
    const QUrl jpg = file(u"a.jpg"_s);
    const QUrl notes = file(u"notes.txt"_s);
    const QUrl clip = file(u"clip.mov"_s);
    const QUrl pngFolder = folder(u"scan.png"_s);
    const QUrl pdf = file(u"c.pdf"_s);
    const QUrl heic = file(u"e.HEIC"_s);
    const QUrl mkv = file(u"d.mkv"_s);
    const QUrl pdfFolder = folder(u"b.pdf"_s);
    const QUrl movFolder = folder(u"reel.mov"_s);
    // Three files share the extension "ts": a real stream, a piece of source code, and one whose
    // content is not on this machine. The first two are told apart by their bytes.
    const QUrl take = stream(u"take.ts"_s);
    const QUrl code = file(u"app.ts"_s, "export {};\n");
    const QUrl cloud = file(u"cloud.ts"_s, "not here yet");
    // With its content out of reach, cloud.ts cannot be examined and is taken on its name, both
    // for compressing and as a video.
    context.dataless = [cloud](const QUrl& file) { return file == cloud; };

    const auto toJpg = [&](const QUrl& file) { return isConvertible(file, u"jpg"_s, simulation, context); };
    // Only b.png, which holds a real picture, has a route to JPEG here. a.jpg, already in the
    // target format, is among the skipped.
    EXPECT_EQ(partitionURLs({png, jpg, notes, clip, pngFolder}, toJpg), (Partition{{png}, {jpg, notes, clip, pngFolder}}));

    const auto compressible = [&](const QUrl& file) { return isCompressible(file, simulation, context); };
    // Extensions count in any letter case, as "e.HEIC" shows, but not every video can be
    // compressed: d.mkv is refused.
    EXPECT_EQ(partitionURLs({pdf, pdfFolder, notes, mkv, heic, cloud, code}, compressible),
              (Partition{{pdf, heic, cloud}, {pdfFolder, notes, mkv, code}}));

    const auto video = [&](const QUrl& file) { return isVideoInput(file, simulation, context); };
    EXPECT_EQ(partitionURLs({take, code, cloud, movFolder, clip, png}, video),
              (Partition{{take, cloud, clip}, {code, movFolder, png}}));
}

// The check takes sounds too, and has no folder test of its own.
TEST_F(InputPartitionsTest, ACheckTakesPicturesVideosAndSounds)
{
    const QUrl wav = file(u"a.wav"_s);
    const QUrl mov = file(u"b.mov"_s);
    const QUrl png = file(u"c.png"_s);
    const QUrl txt = file(u"d.txt"_s);
    const QUrl stuff = folder(u"Stuff"_s);
    const QUrl album = folder(u"album.wav"_s);
    // "album.wav" is a folder and is still taken, since the check goes by the name. "Stuff" has no
    // extension to match. Code that must not pass folders on has to sort them out itself.
    const Partition split = partitionURLs({wav, mov, png, txt, stuff, album},
                                          [&](const QUrl& file) { return context.isCheckableFile(file); });
    EXPECT_EQ(split, (Partition{{wav, mov, png, album}, {txt, stuff}}));
}

// The ".ts" test reads a file's first bytes; a named pipe so named is
// refused at once instead of waited on.
TEST_F(InputPartitionsTest, ANamedPipeNamedAsAStreamIsSkippedWithoutWaiting)
{
    // Opening a named pipe for reading normally blocks until some other process opens it for
    // writing. A test of the first bytes that did so would hang the preview for good.
    const QString pipe = temp / u"pipe.ts"_s;
    ASSERT_TRUE(test::makePipe(pipe));
    const QUrl piped = fileURL(pipe);
    const QList<QUrl> inputs{piped};
    const Partition none{{}, {piped}};
    // Each of the three engine tests is tried separately, as each has to refuse the pipe by
    // itself. The expected value is compared with the answer obtained without waiting.
    EXPECT_EQ(test::answeredWithoutWaiting(pipe, [&] {
                  return partitionURLs(inputs, [&](const QUrl& file) { return isVideoInput(file, simulation, context); });
              }),
              none);
    EXPECT_EQ(test::answeredWithoutWaiting(pipe, [&] {
                  return partitionURLs(inputs, [&](const QUrl& file) { return isCompressible(file, simulation, context); });
              }),
              none);
    EXPECT_EQ(test::answeredWithoutWaiting(pipe, [&] {
                  return partitionURLs(inputs, [&](const QUrl& file) { return isConvertible(file, u"mp4"_s, simulation, context); });
              }),
              none);
    // Asked of the context directly, as the check has no engine test in front of it that could
    // turn the pipe away.
    EXPECT_EQ(test::answeredWithoutWaiting(pipe, [&] { return context.isCheckableFile(piped); }), false);
}

// Adds pictures of a chosen size, since the enlarged width and height can decide the output
// format.
class UpscaleOutputTest : public InputPartitionsTest {
protected:
    QUrl picture(const QString& name, int width, int height, const char* format) const
    {
        return file(name, test::solidPicture(width, height, Qt::darkCyan, format));
    }
    // The preview built here carries nothing but the step and the destination. Without a
    // destination the output goes next to the picture.
    std::optional<QUrl> output(const QUrl& picture, int factor, std::optional<QUrl> destination = {}) const
    {
        Preview preview(Step(Tool::upscale));
        preview.destination = std::move(destination);
        return upscaleOutput(picture, factor, context, preview);
    }
};

// WebP holds at most 16383 pixels a side; the enlarged size decides.
TEST_F(UpscaleOutputTest, TheEnlargedSizeDecidesWhetherWebPStays)
{
    // Doubling 4000 gives 8000, which fits, so small stays WebP. Doubling 8192 gives 16384, one
    // pixel too many, and 5000 times 4 gives 20000, so both become PNG. The height counts as well,
    // but here the width is always the longer side.
    const QUrl small = picture(u"small.webp"_s, 4000, 3000, "webp");
    const QUrl wide = picture(u"wide.webp"_s, 8192, 4000, "webp");
    const QUrl mid = picture(u"mid.webp"_s, 5000, 3000, "webp");
    const QUrl photo = picture(u"photo.jpg"_s, 300, 200, "jpeg");
    const QUrl scan = picture(u"scan.tif"_s, 30, 20, "tiff");
    // BMP is not kept even at a small size and turns into PNG, whereas JPEG and TIFF keep the
    // extension the file came with, "jpg" and "tif".
    const QUrl logo = picture(u"logo.bmp"_s, 30, 20, "bmp");
    EXPECT_EQ(output(small, 2), url(u"small@2x.webp"_s));
    EXPECT_EQ(output(wide, 2), url(u"wide@2x.png"_s));
    EXPECT_EQ(output(mid, 4), url(u"mid@4x.png"_s));
    EXPECT_EQ(output(photo, 4), url(u"photo@4x.jpg"_s));
    EXPECT_EQ(output(scan, 3), url(u"scan@3x.tif"_s));
    EXPECT_EQ(output(logo, 2), url(u"logo@2x.png"_s));
}

// Without a readable size (a cloud-only picture, a camera RAW file) the
// picture's own format decides: WebP, JPEG, PNG and TIFF stay.
TEST_F(UpscaleOutputTest, WithoutASizeTheFormatFollowsThePicture)
{
    const QUrl wide = picture(u"wide.webp"_s, 8192, 4000, "webp");
    const QUrl raw = file(u"IMG_0001.CR2"_s, "II*\0not a real raw");
    const QUrl unreadable = file(u"broken.png"_s, "not a png");
    // The same picture as in the test above, where its known size forced PNG. Declared cloud-only,
    // it is not measured and stays WebP.
    context.dataless = [wide](const QUrl& file) { return file == wide; };
    EXPECT_EQ(output(wide, 2), url(u"wide@2x.webp"_s));
    // A RAW file cannot be written back in its own format, so it becomes PNG. The broken PNG has
    // no readable size either and keeps its format.
    EXPECT_EQ(output(raw, 2), url(u"IMG_0001@2x.png"_s));
    EXPECT_EQ(output(unreadable, 8), url(u"broken@8x.png"_s));
}

TEST_F(UpscaleOutputTest, APsdGoesToThePreviewsDestinationAsPngAndATakenNameGetsACopyName)
{
    // The length is passed explicitly because the data contains zero bytes; built from the bare
    // literal, the array would end at the first of them.
    QByteArray psd("8BPS\x00\x01\0\0\0\0\0\0\x00\x03\0\0\x03\x84\0\0\x04\xB0\x00\x08\x00\x03", 26);
    const QUrl layers = file(u"art/layers.psd"_s, psd);
    const QUrl out = folder(u"Out"_s);
    EXPECT_EQ(output(layers, 2, out), url(u"Out/layers@2x.png"_s));

    // Puts a file in the way of the name just chosen. The next call must step aside to "(copy)",
    // while the call without a destination looks beside the picture, where the plain name is still
    // free.
    file(u"Out/layers@2x.png"_s);
    EXPECT_EQ(output(layers, 2, out), url(u"Out/layers@2x (copy).png"_s));
    EXPECT_EQ(output(layers, 2), url(u"art/layers@2x.png"_s));
}

} // namespace
} // namespace tarnwick::Agent
