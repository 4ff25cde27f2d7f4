#include "media/download/DownloadOutput.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoDownload {
namespace {

std::optional<Progress> taken(OutputReader& reader, const QString& line) { return reader.take(line); }

TEST(DownloadOutputTest, AVideosFirstStreamIsPictureAndLaterOnesSound)
{
    OutputReader reader(Quality::best, true);
    EXPECT_FALSE(taken(reader, u"[youtube] abc: Downloading webpage"_s));
    EXPECT_FALSE(taken(reader, u"[download] Destination: /w/a.f137.mp4"_s));
    EXPECT_EQ(taken(reader, u"[download]  50.0% of   10.00MiB at  2.00MiB/s ETA 00:02"_s),
              (Progress{0.425, u"Video: 50.0% of 10.00MiB at 2.00MiB/s ETA 00:02"_s}));
    EXPECT_FALSE(taken(reader, u"[download] Destination: /w/a.f140.m4a"_s));
    EXPECT_EQ(taken(reader, u"[download] 100% of 1.00MiB"_s), (Progress{0.95, u"Sound: 100% of 1.00MiB"_s}));
}

TEST(DownloadOutputTest, SoundAloneRunsToNinetyFivePercentWithoutAPrefix)
{
    OutputReader reader(Quality::audio, false);
    taken(reader, u"[download] Destination: /w/a.m4a"_s);
    EXPECT_EQ(taken(reader, u"[download] 100% of 1.00MiB"_s), (Progress{0.95, u"100% of 1.00MiB"_s}));
    // A title with a percent sign is no progress.
    EXPECT_FALSE(taken(reader, u"[download] /w/50% off.m4a has already been downloaded"_s));
}

TEST(DownloadOutputTest, TheFailureComesFromTheLastErrorLine)
{
    const struct {
        QStringList lines;
        bool ffmpeg;
        QString failure;
    } cases[] = {
        {{u"ERROR: [generic] Unsupported URL: https://x"_s}, true, u"yt-dlp doesn't know this site or kind of link."_s},
        {{u"ERROR: [youtube] a: Sign in to confirm your age"_s}, true, u"The site asks to sign in to show this video."_s},
        {{u"ERROR: [youtube] a: Requested format is not available"_s}, false,
         u"This site has no MP4 stream that can be saved without ffmpeg. In Terminal: sudo apt install ffmpeg"_s},
        {{u"ERROR: Unable to extract title"_s}, true,
         u"ERROR: Unable to extract title — the site may have changed; update yt-dlp."_s},
        {{u"ERROR: first"_s, u"ERROR: disk full"_s, u"cleaning up"_s}, true, u"ERROR: disk full"_s},
        {{u"Killed"_s}, true, u"Killed"_s},
        {{}, true, u"yt-dlp failed"_s},
    };
    for (const auto& c : cases) {
        OutputReader reader(Quality::best, c.ffmpeg);
        for (const QString& line : c.lines)
            reader.take(line);
        EXPECT_EQ(reader.failure(), c.failure) << c.failure.toStdString();
    }
}

} // namespace
} // namespace tarnwick::VideoDownload
