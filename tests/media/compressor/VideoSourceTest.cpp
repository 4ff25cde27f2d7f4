/*
 * Holds the compressor's judgement of a source file to fixed tables: the text shown when a video
 * cannot be opened, and the pair of bitrates taken for one that can. Each table row is a struct,
 * and a single test body per table runs once for every row, so a new case is a new row and needs
 * no new test. Nothing here opens a media file; the inputs are paths, sizes and hand-made streams.
 */
#include "media/compressor/VideoSource.h"

#include "platform/files/NativePath.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

struct UnreadableCase {
    const char* file;
    bool audioOnly;
    // Compared whole, so a change of wording, dash or apostrophe in the application has to be made
    // here too.
    QString message;
};

class UnreadableVideoCases : public testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableVideoCases, SaysWhyAndNamesTheFile)
{
    const UnreadableCase& c = GetParam();
    // No file is made at this path; the name and the flag are the only things that differ between
    // rows.
    const CompressError error = unreadableVideoError(fileURL(QString::fromUtf8(c.file)), c.audioOnly);
    EXPECT_EQ(error.reason(), CompressError::Reason::failed);
    EXPECT_EQ(error.message(), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UnreadableVideoCases,
    testing::Values(
        UnreadableCase{"/tmp/clip.WebM", false,
                       u"clip.WebM: Tarnwick has no reader for WEBM files, so it can’t be reduced here. Save it as "
                       "MP4 in HandBrake or VLC first, then reduce the MP4."_s},
        UnreadableCase{"/tmp/old.avi", false,
                       u"old.avi: Tarnwick reads only some AVI files, and not this one — its video codec isn’t "
                       "supported. Save it as MP4 in HandBrake or VLC first, then reduce the MP4."_s},
        UnreadableCase{"/tmp/take.mov", false,
                       u"take.mov: Tarnwick can’t open this video — the file is damaged, still being copied, or "
                       "its codec isn’t supported. If it plays in VLC, save it from there as MP4 and reduce the "
                       "MP4."_s},
        // Sound alone wins over any extension.
        UnreadableCase{"/tmp/song.mkv", true,
                       u"song.mkv: it has sound but no video track, and Reduce Size makes videos smaller. To "
                       "shrink the sound, use Convert and save it as AAC or MP3."_s}));

// Sets just the two fields the bitrate rows vary; the rest keep their defaults.
MediaProbe::Stream stream(MediaProbe::Stream::Type type, qint64 bitRate)
{
    MediaProbe::Stream made;
    made.type = type;
    made.bitRate = bitRate;
    return made;
}

struct BitrateCase {
    const char* what;
    qint64 video;
    std::optional<qint64> audio;  // none: no sound stream
    qint64 bytes;
    double seconds;
    SourceBitrates expected;
};

class SourceBitrateCases : public testing::TestWithParam<BitrateCase> {};

TEST_P(SourceBitrateCases, TheStatedRateElseTheFilesAverageLessTheSound)
{
    const BitrateCase& c = GetParam();
    const MediaProbe::Stream video = stream(MediaProbe::Stream::Type::video, c.video);
    const MediaProbe::Stream audio = stream(MediaProbe::Stream::Type::audio, c.audio.value_or(0));
    // An absent sound stream is passed as a null pointer. The zero that value_or put into `audio`
    // then goes unused, so "no sound" and "sound of unknown rate" stay apart.
    const SourceBitrates rates = sourceBitrates(video, c.audio ? &audio : nullptr, c.bytes, c.seconds);
    EXPECT_EQ(rates, c.expected) << c.what << ": " << rates.video << " / " << rates.audio;
}

// The average is bytes times eight over seconds: 10'000'000 * 8 / 10 = 8'000'000. Less 128'000 of
// sound that leaves 7'872'000. Sound of 9'000'000 would leave less than nothing, and a duration of
// 0 gives no average, so the video rate is 0 in both.
INSTANTIATE_TEST_SUITE_P(
    Rates, SourceBitrateCases,
    testing::Values(BitrateCase{"stated rates", 3'000'000, 128'000, 10'000'000, 10, {3'000'000, 128'000}},
                    BitrateCase{"no stated video rate", 0, 128'000, 10'000'000, 10, {7'872'000, 128'000}},
                    BitrateCase{"no sound stream", 0, std::nullopt, 10'000'000, 10, {8'000'000, 0}},
                    BitrateCase{"sound above the average", 0, 9'000'000, 10'000'000, 10, {0, 9'000'000}},
                    BitrateCase{"no duration", 0, 128'000, 10'000'000, 0, {0, 128'000}}));

} // namespace
} // namespace tarnwick::Compressor
