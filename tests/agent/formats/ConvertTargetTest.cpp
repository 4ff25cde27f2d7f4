/*
 * Checks how a file and a requested extension lead to one converter and its format, and how a
 * file's size picks a named bucket. convertTarget returns a variant, so the expected value tells
 * both the converter and the format within it. Where an extension is shared by different kinds of
 * file, the content decides, unless the caller's placeholder test says that the content is not
 * there. The size tests use the same temporary folder with real files, since the sizes are read
 * from disk.
 */
#include "agent/formats/ConvertTarget.h"
#include "agent/planner/AgentSizeBucket.h"
#include "platform/files/NativePath.h"
#include "support/ByteFiles.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace tarnwick::Agent {
namespace {

using MediaConvert::AudioFormat;
using MediaConvert::VideoFormat;

class ConvertTargetTest : public test::TempFolderTest {
protected:
    // The default content matches no format's signature, so files made with it are told by their
    // extension alone.
    QUrl file(const QString& name, const QByteArray& content = "data") const
    {
        return fileURL(temp.file(name, content));
    }
};

TEST_F(ConvertTargetTest, EachKindOfFileGoesToItsOwnConverter)
{
    // A transport stream has the sync byte 0x47 at the start of every 188-byte packet. These 189
    // bytes hold one whole packet and the first byte of the next, so the distance between the two
    // can be checked.
    const QByteArray transportStream = QByteArray(1, 0x47) + QByteArray(187, 0) + QByteArray(1, 0x47);
    // The same target can mean different converters: "m4a" takes the sound out of clip.mov but
    // makes song.flac AAC. A file already in the target format has no target, also under another
    // spelling, as with jpeg to jpg or htm to html. Some pairs are refused although both ends are
    // known: slides become jpg, a docx does not. An .ai file goes to pdf only if its content
    // carries the PDF mark.
    const struct {
        QUrl file;
        const char* target;
        std::optional<ConvertTarget> expected;
    } table[] = {
        {file("photo.jpeg"), "jpg", std::nullopt},
        {file("frame.png"), "jpg", ImageFormat(ImageFormat::jpeg)},
        {file("frame.png"), "pdf", std::nullopt},
        {file("frame.png"), "tif", ImageFormat(ImageFormat::tiff)},
        {file("logo.PSD"), "heif", ImageFormat(ImageFormat::heic)},
        {file("clip.mov"), "mp3", VideoFormat(VideoFormat::mp3)},
        {file("clip.mov"), "m4a", VideoFormat(VideoFormat::audioOnly)},
        {file("clip.mov"), "srt", VideoFormat(VideoFormat::subtitles)},
        {file("clip.mov"), "pdf", std::nullopt},
        {file("stream.ts", transportStream), "mp4", VideoFormat(VideoFormat::mp4H264)},
        {file("song.flac"), "m4a", AudioFormat(AudioFormat::aac)},
        {file("song.flac"), "opus", AudioFormat(AudioFormat::opus)},
        {file("song.flac"), "mp4", std::nullopt},
        {file("film.SRT"), "smi", SubtitleConvert::Format(SubtitleConvert::Format::sami)},
        {file("film.srt"), "sami", std::nullopt},
        {file("film.xml", "<?xml?><tt xmlns=\"x\">"), "vtt", SubtitleConvert::Format(SubtitleConvert::Format::vtt)},
        {file("scene.obj"), "usdz", ModelConvert::Format(ModelConvert::Format::usdz)},
        {file("scene.fbx"), "stl", ModelConvert::Format(ModelConvert::Format::stl)},
        {file("deck.pptx"), "jpg", DocumentConvert::Format(DocumentConvert::Format::jpeg)},
        {file("report.docx"), "jpg", std::nullopt},
        {file("report.docx"), "odt", DocumentConvert::Format(DocumentConvert::Format::odt)},
        {file("report.DOCX"), "docx", std::nullopt},
        {file("art.ai", "%!PS-Adobe %PDF-1.5"), "pdf", DocumentConvert::Format(DocumentConvert::Format::pdf)},
        {file("old.ai", "%!PS-Adobe-3.0"), "pdf", std::nullopt},
        {file("notes.htm"), "html", std::nullopt},
        {file("notes.md"), "", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(convertTarget(row.file, QString::fromUtf8(row.target)), row.expected)
            << row.file.fileName().toStdString() << " → " << row.target;
}

TEST_F(ConvertTargetTest, SharedExtensionsAreToldByContentUnlessAPlaceholder)
{
    // "ts" is also source code, "xml" and "sub" other documents.
    const QUrl code = file("main.ts", "export const x = 1;\n");
    const QUrl plainXml = file("data.xml", "<?xml version=\"1.0\"?><data/>");
    // The line break and the space before the first brace must not hide the frame numbers that
    // mark this format.
    const QUrl microDVD = file("film.sub", "\n {0}{25}Hello\n");
    EXPECT_EQ(convertTarget(code, "mp4"), std::nullopt);
    EXPECT_EQ(convertTarget(plainXml, "srt"), std::nullopt);
    EXPECT_EQ(convertTarget(microDVD, "srt"), ConvertTarget(SubtitleConvert::Format(SubtitleConvert::Format::srt)));

    // Claims that every file is a placeholder, so the same files are now judged without their
    // content. main.ts then passes for video on its extension.
    const PlaceholderTest everything = [](const QUrl&) { return true; };
    EXPECT_EQ(convertTarget(code, "mp4", everything), ConvertTarget(VideoFormat(VideoFormat::mp4H264)));
    // A placeholder's content is not there to tell a subtitle by.
    EXPECT_EQ(convertTarget(microDVD, "srt", everything), std::nullopt);
    // Nothing is on disk here. As a placeholder the .ai file is taken at its extension, without
    // that there is no content to find a PDF in.
    const QUrl notYetThere = fileURL(temp / "missing.ai");
    EXPECT_EQ(convertTarget(notYetThere, "pdf", everything),
              ConvertTarget(DocumentConvert::Format(DocumentConvert::Format::pdf)));
    EXPECT_EQ(convertTarget(notYetThere, "pdf"), std::nullopt);
}

TEST_F(ConvertTargetTest, SizeBucketsAreChosenFirstFitWithInclusiveBounds)
{
    // A missing bound leaves that side open. Exactly 1,000,000 bytes lies on the upper bound of
    // Small and the lower one of Large, and the earlier entry gets it, so the order of the list
    // matters.
    const QList<SizeBucket> buckets{
        {QStringLiteral("Small"), std::nullopt, 1'000'000},
        {QStringLiteral("Large"), 1'000'000, std::nullopt},
    };
    EXPECT_EQ(SizeBucket::matching(file("exact.bin", QByteArray(1'000'000, 'x')), buckets), QStringLiteral("Small"));
    EXPECT_EQ(SizeBucket::matching(file("big.bin", QByteArray(1'000'001, 'x')), buckets), QStringLiteral("Large"));
    EXPECT_EQ(SizeBucket::matching(file("empty.bin", QByteArray()), buckets), QStringLiteral("Small"));
    // A file that is not there has no size. It must not pass for an empty one, which would land in
    // Small.
    EXPECT_EQ(SizeBucket::matching(fileURL(temp / "missing.bin"), buckets), std::nullopt);

    // 50 bytes is over Tiny's 10 and under Huge's 100, and no nearest bucket is chosen.
    const QList<SizeBucket> gap{{QStringLiteral("Tiny"), std::nullopt, 10}, {QStringLiteral("Huge"), 100, std::nullopt}};
    EXPECT_EQ(SizeBucket::matching(file("middle.bin", QByteArray(50, 'x')), gap), std::nullopt);

    // A folder weighs what the files below it take.
    temp.file("shots/a.bin", QByteArray(800'000, 'x'));
    // Either file alone would be Small; only the sum of 1,600,000 bytes makes the folder Large.
    temp.file("shots/b.bin", QByteArray(800'000, 'x'));
    EXPECT_EQ(SizeBucket::matching(fileURL(temp / "shots"), buckets), QStringLiteral("Large"));

    // A name that is not UTF-8 still leads to its file.
    test::ByteFiles bytes(temp / "bytes");
    // The folder has to exist before the write below.
    ASSERT_EQ(makeFolder(nativePath(temp / "bytes")), 0);
    bytes.write(test::kLatin1Name, QByteArray(2'000'000, 'x'));
    EXPECT_EQ(SizeBucket::matching(bytes.at(test::kLatin1Name), buckets), QStringLiteral("Large"));
}

} // namespace
} // namespace tarnwick::Agent
