/*
 * Pins down the text side of a download, without running a program. arguments() builds yt-dlp's
 * command line, with the format expression that formatSelector() gives for a quality. On the way
 * back, progressFromLine() turns an output line into a fraction and a detail, and progressText()
 * makes the shown text from such a pair. The functions are checked by their return values alone,
 * so the tests need no order.
 */
#include "media/download/YtDlpCommand.h"

#include "core/files/FileFormatting.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoDownload {
namespace {

TEST(YtDlpCommandTest, A720pDownloadWithFfmpegAndABrowserHasEveryOptionInOrderAndTheLinkLastAfterDashes)
{
    // Compared as a whole list, because an option's value must directly follow it. The folder with
    // a space stays one element and needs no quotes. In the name pattern, ".200B" cuts the title
    // to 200 bytes, not characters, which keeps long titles within the usual limit for file names.
    const QStringList expected{
        u"--no-playlist"_s, u"--newline"_s, u"--no-colors"_s, u"--no-mtime"_s, u"-f"_s,
        u"bv*[height<=720]+ba/b[height<=720]"_s, u"-S"_s, u"vcodec:h264,lang,quality,res,fps,hdr:12,acodec:aac"_s,
        u"--cookies-from-browser"_s, u"firefox"_s, u"--ffmpeg-location"_s, u"/usr/bin/ffmpeg"_s,
        u"--merge-output-format"_s, u"mp4"_s, u"--remux-video"_s, u"mp4"_s, u"-o"_s,
        u"/work/a b/%(title).200B.%(ext)s"_s, u"--"_s, u"https://youtu.be/x"_s};
    EXPECT_EQ(arguments(u"  https://youtu.be/x\n"_s, Quality::p720, u"/work/a b"_s, u"/usr/bin/ffmpeg"_s, u"firefox"_s),
              expected);
}

TEST(YtDlpCommandTest, SoundWithoutFfmpegIsOneFileOfAacInAFolderOfItsFormatWithoutExtraction)
{
    // Without ffmpeg the pattern puts a file into a folder named after its format, so two streams
    // with the same title and extension can't collide.
    const QStringList expected{
        u"--no-playlist"_s, u"--newline"_s, u"--no-colors"_s, u"--no-mtime"_s, u"-f"_s,
        u"ba[acodec^=mp4a][protocol!*=m3u8]/ba[ext=m4a][protocol!*=m3u8]"_s, u"-S"_s,
        u"vcodec:h264,lang,quality,res,fps,hdr:12,acodec:aac"_s, u"-o"_s, u"/w/%(format_id)s/%(title).200B.%(ext)s"_s,
        u"--"_s, u"https://vimeo.com/1"_s};
    const QStringList made = arguments(u"https://vimeo.com/1"_s, Quality::audio, u"/w"_s, std::nullopt, std::nullopt);
    EXPECT_EQ(made, expected);
    EXPECT_FALSE(made.contains(u"-x"_s));
    const QStringList withFfmpeg = arguments(u"https://vimeo.com/1"_s, Quality::audio, u"/w"_s, u"/f"_s, std::nullopt);
    EXPECT_EQ(withFfmpeg.mid(withFfmpeg.indexOf(u"/f"_s) + 1, 3),
              (QStringList{u"-x"_s, u"--audio-format"_s, u"m4a"_s}));
}

TEST(YtDlpCommandTest, EachQualityAsksForItsFormats)
{
    // "+" has yt-dlp merge two streams, which needs ffmpeg; "," fetches them as two files, and "/"
    // separates fallbacks. The height limit is repeated in each alternative, since a fallback
    // without it could bring a larger picture.
    const struct {
        Quality quality;
        bool ffmpeg;
        QString selector;
    } cases[] = {
        {Quality::best, true, u"bv*+ba/b"_s},
        {Quality::p1080, true, u"bv*[height<=1080]+ba/b[height<=1080]"_s},
        {Quality::audio, true, u"ba[ext=m4a]/ba"_s},
        {Quality::best, false,
         u"(bv[vcodec^=avc1][protocol!*=m3u8],ba[acodec^=mp4a][protocol!*=m3u8])/b[vcodec^=avc1][protocol!*=m3u8]"
         u"/b[ext=mp4][protocol!*=m3u8]"_s},
        {Quality::p720, false,
         u"(bv[vcodec^=avc1][height<=720][protocol!*=m3u8],ba[acodec^=mp4a][protocol!*=m3u8])"
         u"/b[vcodec^=avc1][height<=720][protocol!*=m3u8]/b[ext=mp4][height<=720][protocol!*=m3u8]"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatSelector(c.quality, c.ffmpeg), c.selector) << c.selector.toStdString();
}

TEST(YtDlpCommandTest, OnlyDownloadLinesWithAPercentageTellProgress)
{
    // Shares above 100% are capped at 1. In "1.2.3%" the number that ends at the sign is 2.3,
    // hence 0.023.
    const struct {
        QString line;
        std::optional<Progress> progress;
    } cases[] = {
        {u"[download]  42.3% of ~ 120.50MiB at  3.20MiB/s ETA 00:31"_s,
         Progress{0.423, u"42.3% of ~ 120.50MiB at 3.20MiB/s ETA 00:31"_s}},
        {u"[download] 100% of 5.00MiB in 00:02"_s, Progress{1, u"100% of 5.00MiB in 00:02"_s}},
        {u"[download] 250% of 1MiB"_s, Progress{1, u"250% of 1MiB"_s}},
        // One pass: four spaces become two.
        {u"[download] 5%    x"_s, Progress{0.05, u"5%  x"_s}},
        {u"[download] Destination: /tmp/x/clip.mp4"_s, std::nullopt},
        {u"[download]   0.0% of 10.00MiB at Unknown B/s ETA Unknown"_s,
         Progress{0, u"0.0% of 10.00MiB at Unknown B/s ETA Unknown"_s}},
        // The leftmost number right before a "%" counts.
        {u"[download] 1.2.3% of 50%"_s, Progress{0.023, u"1.2.3% of 50%"_s}},
        {u"[download] part 2 of 3 at 12%"_s, Progress{0.12, u"part 2 of 3 at 12%"_s}},
        {u"[download] 7.% [download]x"_s, std::nullopt},
        // The tags go first: the spaces around one make a pair.
        {u"[download] 5% a [download] b"_s, Progress{0.05, u"5% a b"_s}},
        // Digits of another script make no number.
        {u"[download] \u0665\u0660% of 10%"_s, std::nullopt},
        {u"[download]"_s, std::nullopt},
        {u"[info] 50% done"_s, std::nullopt},
        {u"[Download] 50%"_s, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(progressFromLine(c.line), c.progress) << c.line.toStdString();
}

TEST(YtDlpCommandTest, SizesReadInDecimalOrBinaryUnits)
{
    // "GiB" counts in steps of 1024 and "GB" in steps of 1000: 1.5 × 1024³ = 1,610,612,736. A
    // decimal comma, a doubled dot, plain bytes and a size too large for 64 bits give nothing.
    const struct {
        QString text;
        std::optional<qint64> bytes;
    } cases[] = {
        {u"~ 1.5GiB"_s, 1'610'612'736}, {u"1.5 GB"_s, 1'500'000'000}, {u"12.5MiB"_s, 13'107'200},
        {u"1.2GB"_s, 1'200'000'000},    {u"900KiB"_s, 921'600},       {u"1,5MiB"_s, std::nullopt},
        {u"512B"_s, std::nullopt},      {u"1..2MiB"_s, std::nullopt}, {u"99999999999999GiB"_s, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(byteCount(c.text), c.bytes) << c.text.toStdString();
}

TEST(YtDlpCommandTest, TheProgressTextIsTheSharePlusTheSpeedAndTimeLeftTheDetailTells)
{
    // 3.20 MiB is 3,355,443.2 bytes, cut to whole bytes. formatBytes() writes the expected text,
    // so the test doesn't depend on its format.
    const QString speed = formatBytes(3'355'443) + u"/s"_s;
    // The percentage comes from the fraction, not from the detail, and is rounded down: 0.999
    // shows as 99%. From one minute on, the time is rounded to whole minutes, so 02:30 gives 3 and
    // 1:02:03 gives 62. An unknown speed is left out, and at a fraction of 0 the detail is shown
    // unchanged.
    const struct {
        QString detail;
        double fraction;
        QString text;
    } cases[] = {
        {u"Video: 42.3% of ~ 120.50MiB at 3.20MiB/s ETA 00:31"_s, 0.36, u"36% · "_s + speed + u" · 31 s left"_s},
        {u"x ETA 00:59"_s, 0.999, u"99% · 59 s left"_s},
        {u"x ETA 01:00"_s, 0.5, u"50% · 1 min left"_s},
        {u"x ETA 02:30"_s, 0.5, u"50% · 3 min left"_s},
        {u"x ETA 1:02:03"_s, 0.5, u"50% · 62 min left"_s},
        {u"12.0% of 10.00MiB at Unknown B/s"_s, 0.12, u"12%"_s},
        {u"0.0% of 10.00MiB at Unknown B/s ETA Unknown"_s, 0, u"0.0% of 10.00MiB at Unknown B/s ETA Unknown"_s},
        {u"Starting…"_s, 0, u"Starting…"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(progressText(c.detail, c.fraction), c.text) << c.detail.toStdString();
}

} // namespace
} // namespace tarnwick::VideoDownload
