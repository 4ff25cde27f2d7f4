/*
 * Pins down the fixed facts about each video target: names, extension, kind, export settings and
 * the texts shown for it. A hand-written table is compared row by row with VideoFormat::allCases,
 * so order and count are part of the contract. Further tests cover the raw names, the equality of
 * kinds and the extensions of the audio formats. A fixture installs a pseudo translation that puts
 * looked-up texts in ⟦ ⟧, which shows what goes through translation and what stays as written. The
 * last test covers the removal of temporary files.
 */
#include "media/convert/MediaConvert.h"
#include "media/convert/ConvertError.h"
#include "media/convert/MediaOutput.h"
#include "platform/text/PseudoBundle.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {
namespace {

using Kind = VideoFormat::Kind;

// One expected row for each target. `note` and `detail` are separate texts: the AAC target, for
// one, has a detail but no note.
struct Row {
    VideoFormat format;
    const char* title;
    const char* group;
    const char* ext;
    const char* badge;
    Kind kind;
    ExportProfile profile;
    ExportFileType fileType;
    const char* note;    // nullptr: none
    const char* detail;  // nullptr: none
};

// Has to stay in the order of VideoFormat::allCases, as rows are matched by index. Targets that
// aren't of the Movie kind carry passthrough and mov as their export settings, while audioOnly is
// a Movie with the AAC profile and therefore has real ones.
const Row kRows[] = {
    {VideoFormat::mp4H264, "MP4 H.264", "Video", "mp4", "MP4", VideoFormat::Movie{}, ExportProfile::h264,
     ExportFileType::mp4, nullptr, nullptr},
    {VideoFormat::mp4HEVC, "MP4 HEVC", "Video", "mp4", "MP4", VideoFormat::Movie{}, ExportProfile::hevc,
     ExportFileType::mp4, "Half the size of H.264, 2016+ devices", "Half the size of H.264, 2016+ devices"},
    {VideoFormat::movH264, "MOV H.264", "Video", "mov", "MOV", VideoFormat::Movie{}, ExportProfile::h264,
     ExportFileType::mov, nullptr, nullptr},
    {VideoFormat::movProRes422, "ProRes 422", "Video", "mov", "MOV", VideoFormat::Movie{},
     ExportProfile::proRes422, ExportFileType::mov, "Large files; edit-friendly",
     "Large files; edit-friendly"},
    {VideoFormat::movHEVC, "MOV HEVC", "Video", "mov", "MOV", VideoFormat::Movie{}, ExportProfile::hevc,
     ExportFileType::mov, "Half the size of H.264, 2016+ devices", "Half the size of H.264, 2016+ devices"},
    {VideoFormat::movProRes4444, "ProRes 4444", "Video", "mov", "MOV", VideoFormat::Movie{},
     ExportProfile::proRes4444, ExportFileType::mov, "Large files; edit-friendly",
     "Large files; edit-friendly"},
    {VideoFormat::m4v, "M4V", "Video", "m4v", "M4V", VideoFormat::Movie{}, ExportProfile::h264,
     ExportFileType::m4v, nullptr, nullptr},
    {VideoFormat::gif, "GIF", "Video", "gif", "GIF", VideoFormat::Gif{}, ExportProfile::passthrough,
     ExportFileType::mov, "256 colours, no sound — keep it short", "256 colours, no sound — keep it short"},
    {VideoFormat::audioOnly, "AAC audio", "Sound only", "m4a", "AAC", VideoFormat::Movie{}, ExportProfile::aacAudio,
     ExportFileType::m4a, nullptr, "Sound only — the picture is dropped"},
    {VideoFormat::wav, "WAV audio", "Sound only", "wav", "WAV", VideoFormat::Audio{AudioFormat::wav},
     ExportProfile::passthrough, ExportFileType::mov, nullptr, "Sound only — the picture is dropped"},
    {VideoFormat::aiff, "AIFF audio", "Sound only", "aiff", "AIFF", VideoFormat::Audio{AudioFormat::aiff},
     ExportProfile::passthrough, ExportFileType::mov, nullptr, "Sound only — the picture is dropped"},
    {VideoFormat::mp3, "MP3 audio", "Sound only", "mp3", "MP3", VideoFormat::Audio{AudioFormat::mp3},
     ExportProfile::passthrough, ExportFileType::mov, nullptr, "Sound only — the picture is dropped"},
    {VideoFormat::pngFrames, "PNG frames", "Frames", "png", "PNG", VideoFormat::Frames{u"public.png"_s, u"png"_s},
     ExportProfile::passthrough, ExportFileType::mov, nullptr, "A folder with one image per frame"},
    {VideoFormat::jpegFrames, "JPEG frames", "Frames", "jpg", "JPG", VideoFormat::Frames{u"public.jpeg"_s, u"jpg"_s},
     ExportProfile::passthrough, ExportFileType::mov, nullptr, "A folder with one image per frame"},
    {VideoFormat::tiffFrames, "TIFF frames", "Frames", "tif", "TIF", VideoFormat::Frames{u"public.tiff"_s, u"tif"_s},
     ExportProfile::passthrough, ExportFileType::mov, nullptr, "A folder with one image per frame"},
    {VideoFormat::exrFrames, "EXR frames", "Frames", "exr", "EXR",
     VideoFormat::Frames{u"com.ilm.openexr-image"_s, u"exr"_s}, ExportProfile::passthrough,
     ExportFileType::mov, "For compositing", "A folder with one image per frame — for compositing"},
    {VideoFormat::tgaFrames, "TGA frames", "Frames", "tga", "TGA",
     VideoFormat::Frames{u"com.truevision.tga-image"_s, u"tga"_s}, ExportProfile::passthrough,
     ExportFileType::mov, "For older VFX tools", "A folder with one image per frame — for older VFX tools"},
    {VideoFormat::jp2Frames, "JPEG 2000 frames", "Frames", "jp2", "JP2",
     VideoFormat::Frames{u"public.jpeg-2000"_s, u"jp2"_s}, ExportProfile::passthrough,
     ExportFileType::mov, nullptr, "A folder with one image per frame"},
    {VideoFormat::subtitles, "Subtitles SRT", "Text", "srt", "SRT", VideoFormat::Subtitles{},
     ExportProfile::passthrough, ExportFileType::mov, "The subtitle tracks of the file",
     "Subtitle tracks as SRT — burned-in subtitles can't be taken out"},
};

// Keeps "no text" apart from an empty text: nullptr becomes nullopt, while "" would become an
// empty string and fail against a missing note.
std::optional<QString> text(const char* value)
{
    return value ? std::optional(QString::fromUtf8(value)) : std::nullopt;
}

TEST(VideoFormatTest, EveryCaseCarriesTheRowOfTheTable)
{
    // Fatal, because the loop indexes allCases by the row number and would read past its end if
    // the table were longer. A new target without a row stops here too.
    ASSERT_EQ(std::size(kRows), VideoFormat::allCases.size());
    for (std::size_t index = 0; index < std::size(kRows); ++index) {
        const Row& row = kRows[index];
        SCOPED_TRACE(row.format.rawValue().toStdString());
        // Checks the order; the checks below use the row's own format and would pass in any order.
        EXPECT_EQ(VideoFormat::allCases[index], VideoFormat::Value(row.format));
        EXPECT_EQ(row.format.title(), QString::fromUtf8(row.title));
        EXPECT_EQ(row.format.group(), QString::fromUtf8(row.group));
        EXPECT_EQ(row.format.ext(), QString::fromUtf8(row.ext));
        EXPECT_EQ(row.format.badge(), QString::fromUtf8(row.badge));
        EXPECT_EQ(row.format.kind(), row.kind);
        EXPECT_EQ(row.format.exportPreset(), row.profile);
        EXPECT_EQ(row.format.fileType(), row.fileType);
        EXPECT_EQ(row.format.note(), text(row.note));
        EXPECT_EQ(row.format.detail(), text(row.detail));
    }
}

TEST(VideoFormatTest, RawValuesRoundTripAndOnlyTheExactNameIsAFormat)
{
    // Goes through all the cases, so two targets sharing one raw name would fail, since only one
    // of them could come back.
    for (const VideoFormat::Value format : VideoFormat::allCases)
        EXPECT_EQ(VideoFormat::fromRawValue(VideoFormat(format).rawValue()), format);
    EXPECT_EQ(VideoFormat(VideoFormat::movProRes422).rawValue(), u"movProRes422"_s);
    // The lookup is case-sensitive: "mp4H264" is the name, and neither other spelling is accepted.
    // A container extension such as "avi" isn't a format name either.
    EXPECT_FALSE(VideoFormat::fromRawValue(u"MP4H264"_s));
    EXPECT_FALSE(VideoFormat::fromRawValue(u"mp4h264"_s));
    EXPECT_FALSE(VideoFormat::fromRawValue(u"avi"_s));
    for (const AudioFormat::Value format : AudioFormat::allCases)
        EXPECT_EQ(AudioFormat::fromRawValue(AudioFormat(format).rawValue()), format);
}

TEST(VideoFormatTest, KindsAreEqualOnlyWithTheSamePayload)
{
    // Both are the Audio alternative, so the comparison has to look at the format inside and not
    // just at which alternative is held.
    EXPECT_NE(Kind(VideoFormat::Audio{AudioFormat::wav}), Kind(VideoFormat::Audio{AudioFormat::aiff}));
    // The extension is compared with its case: "png" and "PNG" make two different kinds.
    EXPECT_NE(Kind(VideoFormat::Frames{u"public.png"_s, u"png"_s}), Kind(VideoFormat::Frames{u"public.png"_s, u"PNG"_s}));
    EXPECT_NE(Kind(VideoFormat::Movie{}), Kind(VideoFormat::Gif{}));
}

TEST(VideoFormatTest, EachAudioFormatHasItsExtension)
{
    // aac and alac share "m4a", so an extension can't be turned back into one audio format.
    const std::pair<AudioFormat, const char*> expected[] = {
        {AudioFormat::wav, "wav"}, {AudioFormat::aiff, "aiff"}, {AudioFormat::flac, "flac"},
        {AudioFormat::aac, "m4a"}, {AudioFormat::alac, "m4a"}, {AudioFormat::caf, "caf"},
        {AudioFormat::mp3, "mp3"}, {AudioFormat::ogg, "ogg"},   {AudioFormat::opus, "opus"},
    };
    for (const auto& [format, ext] : expected)
        EXPECT_EQ(fileExtension(format), QString::fromUtf8(ext)) << format.rawValue().toStdString();
    // The sound targets of a video take their extension from the audio format.
    for (const VideoFormat::Value format : VideoFormat::allCases) {
        // Kept in a local because get_if returns a pointer into it, which has to stay valid while
        // the extension is compared.
        const Kind kind = VideoFormat(format).kind();
        if (const auto* audio = std::get_if<VideoFormat::Audio>(&kind)) {
            EXPECT_EQ(fileExtension(audio->format), VideoFormat(format).ext());
        }
    }
}

// Installs the translator for the length of one test. Translators are application-wide, so it has
// to be removed again or later tests in the same process would see bracketed texts.
class MediaTextsInPseudoLanguageTest : public testing::Test {
protected:
    MediaTextsInPseudoLanguageTest() { pseudo.install(); }
    // Runs before the member is destroyed, so the application never holds a translator that is
    // gone.
    ~MediaTextsInPseudoLanguageTest() override { QCoreApplication::removeTranslator(&pseudo); }

    PseudoBundle pseudo;
};

TEST_F(MediaTextsInPseudoLanguageTest, OnlyTheTitlesFromTheSoundTargetsOnAndTheErrorsAreLookedUp)
{
    for (const VideoFormat::Value value : VideoFormat::allCases) {
        const VideoFormat format(value);
        // The eight from mp4H264 to gif keep their technical names.
        const bool technical = value <= VideoFormat::gif;
        // `technical` relies on the order of the enum: a target inserted before gif counts as
        // technical and must have an untranslated title, while one after it must be looked up.
        EXPECT_EQ(format.title().startsWith(u"⟦"_s), !technical)
            << format.rawValue().toStdString();
        EXPECT_FALSE(format.group().startsWith(u"⟦"_s));
        // A missing detail counts as an empty string, which has no bracket and so passes.
        EXPECT_FALSE(format.detail().value_or(QString()).startsWith(u"⟦"_s));
    }
    // The file name ends up inside the brackets: the whole sentence is looked up and the name is
    // filled in.
    EXPECT_EQ(ConvertError::missing(u"a.mov"_s).message(),
              u"⟦a.mov isn’t there any more — it was moved, renamed or deleted.⟧"_s);
    // A failure is just the file name and the given reason, joined without a lookup, so a reason
    // that should be translated has to arrive translated.
    EXPECT_EQ(ConvertError::failed(u"a.mov"_s, u"no frames could be read"_s).message(),
              u"a.mov: no frames could be read"_s);
}

TEST(VideoFormatTest, RemovingATemporaryFileIgnoresWhatIsNotThere)
{
    test::TempFolder temp;
    const QString file = temp.file(u"intermediate.caf"_s, "sound");
    // Called three times on purpose: with the file there, with it already gone, and with no file
    // at all. Cleanup code can therefore call it without checking first whether an intermediate
    // was ever made.
    removeTemporary(QUrl::fromLocalFile(file));
    EXPECT_FALSE(QFile::exists(file));
    removeTemporary(QUrl::fromLocalFile(file));
    removeTemporary(std::nullopt);
}

} // namespace
} // namespace tarnwick::MediaConvert
