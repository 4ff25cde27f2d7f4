/*
 * Feeds single lines of downloader output to an OutputReader and checks the progress it returns
 * and what it remembers. The reader carries state from line to line: announced files move a video
 * from its picture stage to its sound stage, so the order of the take calls matters. A line
 * without a percentage yields no progress.
 */
#include "media/download/DownloadOutput.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoDownload {
namespace {

TEST(DownloadOutputTest, AVideosFirstAnnouncedFileIsThePictureStageAndLaterOnesTheSoundStage)
{
    OutputReader reader(Quality::best);
    // No file is announced yet, and the picture stage already applies: it fills 0 to 0.85, so 50 %
    // gives 0.5 × 0.85 = 0.425.
    EXPECT_EQ(reader.take(u"[download]  50.0% of 10.00MiB"_s), (Progress{0.425, u"Video: 50.0% of 10.00MiB"_s}));
    EXPECT_FALSE(reader.take(u"[download] Destination: /w/a.f137.mp4"_s));
    EXPECT_EQ(reader.take(u"[download] 100% of 10.00MiB"_s), (Progress{0.85, u"Video: 100% of 10.00MiB"_s}));
    EXPECT_FALSE(reader.take(u"[download] Destination: /w/a.f140.m4a"_s));
    const std::optional<Progress> half = reader.take(u"[download]  50.0% of 1.00MiB"_s);
    ASSERT_TRUE(half);
    // Sound fills the next tenth: 0.85 + 0.5 × 0.1, which in doubles lands just under 0.9.
    EXPECT_EQ(half->fraction, 0.8999999999999999);
    EXPECT_EQ(half->detail, u"Sound: 50.0% of 1.00MiB"_s);
    const std::optional<Progress> whole = reader.take(u"[download] 100% of 1.00MiB"_s);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->fraction, 0.95);
}

TEST(DownloadOutputTest, SoundAloneRunsToNinetyFivePercentWithoutAPrefixWhateverIsAnnounced)
{
    OutputReader reader(Quality::audio);
    for (int file = 0; file < 3; ++file)
        reader.take(u"[download] Destination: /w/a.m4a"_s);
    EXPECT_EQ(reader.take(u"[download] 50% of 1.00MiB"_s), (Progress{0.475, u"50% of 1.00MiB"_s}));
}

TEST(DownloadOutputTest, TheLastSixLinesAreKeptTrimmedAndAJavaScriptRuntimeIsRemembered)
{
    OutputReader reader(Quality::best);
    EXPECT_FALSE(reader.sawJavaScriptRuntime());
    reader.take(u"WARNING: no supported JavaScript runtime"_s);
    for (int line = 2; line <= 6; ++line)
        reader.take(u" \t line %1\u00a0 "_s.arg(line));
    reader.take(u"   "_s);
    reader.take(u"ERROR: late"_s);
    // Seven lines with text went in, so the WARNING fell out; the blank one took no place. The
    // runtime flag outlives the dropped line.
    EXPECT_EQ(reader.lastLines(),
              (QStringList{u"line 2"_s, u"line 3"_s, u"line 4"_s, u"line 5"_s, u"line 6"_s, u"ERROR: late"_s}));
    EXPECT_TRUE(reader.sawJavaScriptRuntime());
    // The test is case-sensitive.
    OutputReader other(Quality::best);
    other.take(u"javascript runtime"_s);
    EXPECT_FALSE(other.sawJavaScriptRuntime());
}

} // namespace
} // namespace tarnwick::VideoDownload
