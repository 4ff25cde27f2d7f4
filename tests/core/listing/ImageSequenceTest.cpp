/*
 * Checks how a file name is read as a numbered frame and how the frames belonging to it are
 * gathered. The name is split first, then siblings with the same prefix, padding and extension
 * supply the frame numbers, from which paths, the display name and the count of gaps are derived.
 * Siblings are either passed in as URLs, which need not exist on disk, or listed from the folder
 * of the opened file; the tests near the end use real temporary folders for the listing.
 */
#include "core/listing/ImageSequence.h"
#include "support/ByteFiles.h"
#include "support/TempFolder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <limits>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

QUrl fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// Builds the URLs of a run of frames, padding each number to four digits, so 7 becomes 0007. The
// default of -1 skips nothing as long as the run starts at zero or above.
QList<QUrl> shots(const QString& folder, const QString& pattern, int first, int last,
                  int skipped = -1)
{
    QList<QUrl> urls;
    for (int number = first; number <= last; ++number) {
        if (number != skipped)
            urls.append(fileUrl(folder + u'/' + pattern.arg(number, 4, 10, QLatin1Char('0'))));
    }
    return urls;
}

} // namespace

// The number must stand right before the last dot and have at least two digits. Padding is the
// count of digits as written, so "render_00001." gives number 1, padding 5 and an empty extension.
TEST(ImageSequenceTest, FrameNamesSplitIntoPrefixNumberPaddingAndExtension)
{
    using Name = ImageSequence::FrameName;
    const struct {
        QString name;
        std::optional<Name> parts;
    } cases[] = {
        {"shot_0001.exr", Name{"shot_", 1, 4, "exr"}},
        {"shot.1001.exr", Name{"shot.", 1001, 4, "exr"}},
        {"0042.png", Name{"", 42, 4, "png"}},
        {"IMG_12.JPG", Name{"IMG_", 12, 2, "JPG"}},
        {"render_00001.", Name{"render_", 1, 5, ""}},
        {"a7.png", std::nullopt},                   // one digit
        {"notes.txt", std::nullopt},
        {".0001", std::nullopt},                    // only a dot and digits
        {"noextension0001", std::nullopt},
        {"frame_١٢.png", std::nullopt},             // numerals, but not ASCII digits
        {"big_99999999999999999999.exr", std::nullopt}, // does not fit
    };
    for (const auto& step : cases)
        EXPECT_EQ(ImageSequence::parseFrameName(step.name), step.parts) << step.name.toStdString();
}

TEST(ImageSequenceTest, ASequenceIsGatheredFromItsSiblings)
{
    const QString folder = "/renders";
    // Frames 1 to 100 without 50, which makes 99 files.
    QList<QUrl> siblings = shots(folder, "shot_%1.exr", 1, 100, 50);
    siblings.append(fileUrl(folder + "/shot_001.exr"));   // another padding
    siblings.append(fileUrl(folder + "/take_0003.exr"));  // another prefix
    siblings.append(fileUrl(folder + "/shot_0200.png"));  // another extension

    const ImageSequence sequence(fileUrl(folder + "/shot_0007.exr"), siblings);
    EXPECT_EQ(sequence.frames.size(), 99);
    EXPECT_EQ(sequence.frames.first(), 1);
    EXPECT_EQ(sequence.frames.last(), 100);
    EXPECT_EQ(sequence.displayName(), "shot_[0001-0100].exr");
    // The range 1 to 100 spans 100 numbers and 99 are there, so one is missing.
    EXPECT_EQ(sequence.missingCount(), 1);
    EXPECT_EQ(sequence.fps, 24);
    EXPECT_EQ(sequence.url(42), fileUrl(folder + "/shot_0042.exr"));
    EXPECT_EQ(sequence.url(123456), fileUrl(folder + "/shot_123456.exr")); // all its digits
}

TEST(ImageSequenceTest, ExtensionsMatchWithoutCaseAndFramesKeepTheOpenedSpelling)
{
    const QList<QUrl> siblings{fileUrl("/r/shot_0001.exr"), fileUrl("/r/shot_0002.EXR")};
    const ImageSequence sequence(fileUrl("/r/shot_0001.exr"), siblings);
    EXPECT_EQ(sequence.frames, (QList<qint64>{1, 2}));
    // Paths are put together from the parts of the opened name, not taken from the siblings, hence
    // the lower-case extension for frame 2.
    EXPECT_EQ(sequence.url(2), fileUrl("/r/shot_0002.exr"));
}

TEST(ImageSequenceTest, ANameThatIsNoFrameIsASinglePicture)
{
    // The opened "frame_9.png" has a single digit and so is no frame. Its neighbour "frame_10.png"
    // would be one, but must not be drawn in.
    const QList<QUrl> siblings{fileUrl("/r/frame_9.png"), fileUrl("/r/frame_10.png")};
    const struct {
        QString path;
        QString displayName;
    } cases[] = {
        {"/r/frame_9.png", "frame_9.png"},
        {"/r/README", "README"}, // no dot is added to a name without extension
        {"/r/trailing.", "trailing."},
    };
    for (const auto& step : cases) {
        const ImageSequence single(fileUrl(step.path), siblings);
        // Padding 0 marks a single picture. It holds the one frame 0, whose URL is the opened file
        // itself.
        EXPECT_EQ(single.padding, 0);
        EXPECT_EQ(single.frames, QList<qint64>{0});
        EXPECT_EQ(single.url(0), fileUrl(step.path)) << step.path.toStdString();
        EXPECT_EQ(single.displayName(), step.displayName);
    }
}

TEST(ImageSequenceTest, MissingFramesAreCountedBetweenTheFirstAndTheLast)
{
    // The result is the span from first to last less the distinct numbers present: 1 to 8 spans 8,
    // five are there, so 3 are missing; 10 to 30 spans 21, three are there, so 18. From 0 to the
    // largest qint64 the span itself no longer fits the type, although the count of missing
    // numbers does.
    const struct {
        QList<qint64> frames;
        qint64 missing;
    } cases[] = {
        {{}, 0},
        {{7}, 0},
        {{1, 2, 3, 5, 8}, 3},
        {{10, 20, 30}, 18},
        {{1, 1, 2}, 0}, // the same number twice counts once
        {{0, std::numeric_limits<qint64>::max()}, std::numeric_limits<qint64>::max() - 1},
        {{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()},
         std::numeric_limits<qint64>::max() - 1}, // the span saturates
    };
    for (const auto& step : cases)
        EXPECT_EQ(ImageSequence::missingCount(step.frames), step.missing);
}

TEST(ImageSequenceTest, WithoutSiblingsTheFolderIsListed)
{
    TempFolder temp;
    // Hidden files are listed too.
    for (const char* name : {".f_0001.tif", ".f_0002.tif", ".f_0003.tif", ".f_0004.tiff",
                             "f_0005.tif", "other.txt"})
        temp.file(name);
    // Only three files match: ".f_0004.tiff" differs in its extension and "f_0005.tif" lacks the
    // leading dot that belongs to the prefix.
    const ImageSequence listed(fileUrl(temp / ".f_0002.tif"));
    EXPECT_EQ(listed.frames, (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(listed.folder, fileUrl(temp.path()));

    // A folder that cannot be listed leaves the file's own frame.
    const ImageSequence alone(fileUrl(temp / "gone/f_0005.tif"));
    EXPECT_EQ(alone.frames, QList<qint64>{5});
    // A list of siblings that does not hold the file does the same.
    EXPECT_EQ(ImageSequence(fileUrl("/r/f_0009.tif"), QList<QUrl>{}).frames, QList<qint64>{9});
}

// Frames of a folder whose name is not UTF-8, some named in bytes that are
// not either: the listing of the folder finds them all by their bytes.
TEST(ImageSequenceTest, FramesAreFoundByTheirBytesInAFolderWhoseNameIsNotUtf8)
{
    TempFolder temp;
    const ByteFiles files(temp.path());
    files.makeFolder(kLatin1Folder);
    // The last name has a plain "e" where the others have the byte 0xE9, so it is another prefix
    // and frame 4 must stay out.
    for (const char* name : {"/\xe9_0001.tif", "/\xe9_0002.tif", "/\xe9_0003.tif", "/e_0004.tif"})
        files.write(kLatin1Folder + QByteArray(name), "");

    const ImageSequence listed(files.at(kLatin1Folder + QByteArray("/\xe9_0002.tif")));
    EXPECT_EQ(listed.frames, (QList<qint64>{1, 2, 3}));
    // Compares native paths, since the path rebuilt for frame 3 from the opened frame 2 must give
    // back the exact bytes on disk.
    EXPECT_EQ(nativePath(listed.url(3)), files.native(kLatin1Folder + QByteArray("/\xe9_0003.tif")));
}
