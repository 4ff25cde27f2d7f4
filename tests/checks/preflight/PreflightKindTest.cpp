/*
 * Sorts file names and URLs into video, image, audio or no kind, and checks the list filter and
 * the yes-or-no question built on that sorting. Plain names are only paths in a temporary folder,
 * while the ".ts" cases need real content because there the bytes decide. The filter and the
 * question run over the same five files, so their answers must agree.
 */
#include "checks/preflight/PreflightKind.h"
#include "media/audio/AudioExtensions.h"
#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Preflight {
namespace {

class PreflightKindTest : public test::TempFolderTest {};

TEST_F(PreflightKindTest, KindsAreToldByTheLowerCasedExtension)
{
    const struct {
        const char* name;
        std::optional<Kind> kind;
    } table[] = {
        {"clip.MOV", Kind::video}, {"clip.mov.txt", std::nullopt}, {"photo.HEIC", Kind::image},
        {"anim.gif", Kind::image}, {"scan.jp2", Kind::image},     {"mix.m4a", Kind::audio},
        {"tone.w64", Kind::audio}, {"song.mid", std::nullopt},    {"render.exr", Kind::image},
        {"README", std::nullopt},  {"raw.CR2", std::nullopt},     {"take.MXF", Kind::video},
    };
    // None of these files is created, so the extension alone has to decide. Only the last one
    // counts: clip.mov.txt ends in txt and gets no kind.
    for (const auto& row : table)
        EXPECT_EQ(kind(fileURL(temp / QString::fromUtf8(row.name))), row.kind) << row.name;
}

// A ".ts" is a video only when it is a transport stream, read for its sync
// bytes, unless the caller's test says its content is in the cloud.
TEST_F(PreflightKindTest, ATsFileIsAVideoOnlyWithTheSyncBytesOrAsAPlaceholder)
{
    const QString stream = temp / u"take.ts"_s;
    ASSERT_TRUE(test::makeWithFfmpeg(stream, {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=5:duration=1",
                                              "-c:v", "mpeg2video", "-f", "mpegts"}));
    const QUrl text = fileURL(temp.file(u"notes.ts"_s, "export const a = 1;\n"));
    const QUrl cloud = fileURL(temp.file(u"cloud.ts"_s, "not here yet"));

    EXPECT_EQ(kind(fileURL(stream)), Kind::video);
    EXPECT_EQ(kind(text), std::nullopt);
    EXPECT_EQ(kind(cloud), std::nullopt);
    // True for cloud.ts alone, so the same URL turns from no kind into a video, while notes.ts is
    // still judged by its text.
    const PlaceholderTest inCloud = [cloud](const QUrl& file) { return file == cloud; };
    EXPECT_EQ(kind(cloud, inCloud), Kind::video);
    EXPECT_EQ(kind(text, inCloud), std::nullopt);
}

TEST_F(PreflightKindTest, TheCheckableFilesKeepTheirOrderAndDropTheRest)
{
    const QList<QUrl> files{fileURL(temp / u"a.txt"_s), fileURL(temp / u"b.mov"_s), fileURL(temp / u"c.wav"_s),
                            fileURL(temp / u"d"_s), fileURL(temp.file(u"e.ts"_s, "text, no stream"))};
    // a.txt and d have no checkable extension and e.ts holds text, which leaves b.mov and c.wav.
    EXPECT_EQ(checkableFiles(files), (QList<QUrl>{files[1], files[2]}));
    EXPECT_TRUE(checkableFiles({}).isEmpty());
    // The menus' quick question agrees.
    EXPECT_TRUE(anyCheckable(files));
    EXPECT_FALSE(anyCheckable({files[0], files[3], files[4]}));
    EXPECT_FALSE(anyCheckable({}));
}

TEST_F(PreflightKindTest, RawValuesAreTheCaseNames)
{
    EXPECT_EQ(Kind(Kind::audio).rawValue(), u"audio"_s);
    EXPECT_EQ(Kind::fromRawValue(u"video"), Kind::video);
    EXPECT_EQ(Kind::fromRawValue(u"Video"), std::nullopt);
    // Pins the size of the list: adding or dropping an extension fails here until the number
    // follows.
    EXPECT_EQ(MediaConvert::audioExtensions().size(), 23);
}

} // namespace
} // namespace tarnwick::Preflight
