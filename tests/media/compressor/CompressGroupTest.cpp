/*
 * Checks how files are sorted into the compressor's groups: by extension in either letter case,
 * and by more than the extension where that is ambiguous, as with .ts. The fixture supplies a
 * temporary folder. The table and filter tests only build paths in it and create no files, while
 * the .ts test writes two real ones.
 */
#include "media/compressor/CompressGroup.h"
#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

using CompressSheet::Group;

class CompressGroupTest : public test::TempFolderTest {};

TEST_F(CompressGroupTest, GroupsFollowTheExtensionInOrder)
{
    // An empty group means the file is not offered for compression, which holds for near relatives
    // of accepted types too: .doc beside .docx, .mkv beside .mov.
    const struct {
        const char* name;
        std::optional<Group> group;
    } table[] = {
        {"a.PDF", Group::pdf},     {"a.docx", Group::office}, {"a.xlsx", Group::office}, {"a.doc", std::nullopt},
        {"a.jpeg", Group::images}, {"a.PNG", Group::images},  {"a.tif", Group::images},  {"a.webp", Group::images},
        {"a.bmp", Group::images},  {"a.heif", Group::images}, {"a.gif", std::nullopt},   {"a.psd", std::nullopt},
        {"a.mov", Group::video},   {"a.MP4", Group::video},   {"a.mkv", std::nullopt},   {"a.webm", std::nullopt},
        {"a.txt", std::nullopt},   {"a", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(group(fileURL(temp / QString::fromUtf8(row.name))), row.group) << row.name;
}

TEST_F(CompressGroupTest, ReducibleKeepsTheFilesOfAGroupInTheirOrder)
{
    const auto url = [&](const QString& name) { return fileURL(temp / name); };
    // The kept files are of two groups and stay in input order, neither gathered by group nor
    // sorted by name: b.png still comes before a.png.
    EXPECT_EQ(compressibleFiles({url(u"slides.ppt"_s), url(u"b.png"_s), url(u"clip.webm"_s), url(u"Report.PDF"_s),
                         url(u"a.png"_s), url(u"photo.HEIF"_s)}),
              (QList<QUrl>{url(u"b.png"_s), url(u"Report.PDF"_s), url(u"a.png"_s), url(u"photo.HEIF"_s)}));
    EXPECT_TRUE(compressibleFiles({url(u"slides.ppt"_s), url(u"clip.mkv"_s)}).isEmpty());
}

TEST_F(CompressGroupTest, ATsFileIsAVideoOnlyWhenItIsAStreamOrInTheCloud)
{
    const QString stream = temp / u"take.ts"_s;
    ASSERT_TRUE(test::makeWithFfmpeg(stream, {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=5:duration=1",
                                              "-c:v", "mpeg2video", "-f", "mpegts"}));
    const QUrl text = fileURL(temp.file(u"app.ts"_s, "export {};\n"));
    EXPECT_EQ(group(fileURL(stream)), Group::video);
    EXPECT_EQ(group(text), std::nullopt);
    // A yes from the predicate is enough by itself: the same text file that had no group above now
    // counts as a video.
    EXPECT_EQ(group(text, [&](const QUrl& file) { return file == text; }), Group::video);
}

} // namespace
} // namespace tarnwick::Compressor
