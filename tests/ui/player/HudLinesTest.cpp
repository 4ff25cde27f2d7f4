/*
 * Checks the text lines drawn over the player's picture, built by HudLines::lines() from a player
 * and an optional probe. Their order is fixed and the tests index into it: position and rate, then
 * the file's name, its data windows, its own rate and the decode line when there is something to
 * tell, then three probe lines and the error. Most tests first wait until the frame at the
 * playhead is decoded, since without it the lines about the file are left out.
 */
#include "ui/player/HudLines.h"

#include "PlayerSequences.h"
#include "core/files/FileFormatting.h"
#include "media/player/PlayerFixtures.h"
#include "support/EventLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarnwick {
namespace {

using test::spinUntil;

class HudLinesTest : public test::TempFolderTest {
protected:
    // A player over `first`'s sequence with the frame at the playhead decoded.
    std::unique_ptr<SequencePlayer> decoded(const QString& first, SequencePlayer::FrameLoader loader = &Frame::load)
    {
        // The loader is replaceable so that a test can make frames fail or carry a made-up header.
        // A wait that runs out fails the test but still returns the player, so the caller's own
        // checks run too.
        auto player = std::make_unique<SequencePlayer>(ImageSequence(QUrl::fromLocalFile(first)), std::move(loader));
        EXPECT_TRUE(spinUntil([&] { return player->cache().contains(player->index()); }));
        return player;
    }
    static QStringList texts(const std::vector<HudLine>& lines)
    {
        QStringList shown;
        for (const HudLine& line : lines)
            shown.append(line.text);
        return shown;
    }
};

// Position 30 of a sequence numbered from 1001 is frame 1031. Its timecode is one full second, so
// 30 frames are counted to the second at 29.97, while the rate's text is cut to 29; counting by 29
// would give 00:00:01:01.
TEST_F(HudLinesTest, FirstLineTruncatesTheRateAndAddsTheRateShownWhilePlaying)
{
    auto player = decoded(test::player::greySequence(temp, QStringLiteral("ntsc"), 40, 1001));
    player->setFps(29.97);
    player->seek(30);
    EXPECT_EQ(HudLines::lines(*player, std::nullopt).front().text,
              QStringLiteral("1031  ·  00:00:01:00  ·  29 fps"));
    // Neither a timecode nor a rate can be made from these, so both become dashes, while the frame
    // number, which needs no rate, stays.
    for (double broken : {0.0, -24.0, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()}) {
        player->setFps(broken);
        EXPECT_EQ(HudLines::lines(*player, std::nullopt).front().text, QStringLiteral("1031  ·  —  ·  — fps"))
            << broken;
    }
    player->setFps(30);
    player->play(1);
    // The measured rate is 0 until some frames have been shown, and the part after the rate needs
    // a value.
    ASSERT_TRUE(spinUntil([&] { return player->measuredFPS() > 0; }));
    const QString first = HudLines::lines(*player, std::nullopt).front().text;
    // No events run between building the line and reading measuredFPS() again, so both see the
    // same value.
    EXPECT_TRUE(first.endsWith(QString::asprintf(" fps  ·  %.0f shown", player->measuredFPS()))) << first.toStdString();
    player->stop();
}

TEST_F(HudLinesTest, FrameNotDecodedShowsOnlyTheFirstLineTheProbeAndTheError)
{
    const QString first = test::player::greySequence(temp, QStringLiteral("grey"), 3);
    test::player::ScriptedLoader loads;
    loads.fail(QStringLiteral("frame_0002.png"));
    auto player = decoded(first, loads.loader());
    // Every load that works clears the error, so the frames read ahead of
    // the first land before the seek; only the failing one is asked for then.
    ASSERT_TRUE(spinUntil([&] { return player->loading().isEmpty(); }));
    player->seek(1);
    ASSERT_TRUE(spinUntil([&] { return player->lastError().has_value(); }));
    // With the frame cached, the name and decode lines would come in between and shift the indexes
    // below.
    ASSERT_FALSE(player->cache().contains(1));
    const SequencePlayer::Probe probe{3, 4, {0.5F, 0.5F, 0.5F, 1}};
    const std::vector<HudLine> lines = HudLines::lines(*player, probe);
    // One line for the position, three for the probe and one for the error.
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[0].text, QStringLiteral("2  ·  00:00:00:01  ·  24 fps"));
    // The second field is gapAbove, which sets the probe apart from the lines before it; the third
    // is set for the error.
    EXPECT_EQ(lines[1], (HudLine{QStringLiteral("x 3  y 4"), true, false}));
    EXPECT_EQ(lines[4], (HudLine{*player->lastError(), false, true}));
}

TEST_F(HudLinesTest, PlainPictureShowsItsNameAndDecodeButNoDataLine)
{
    auto player = decoded(test::player::greySequence(temp, QStringLiteral("grey"), 3));
    const std::vector<HudLine> lines = HudLines::lines(*player, std::nullopt);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[1].text, QStringLiteral("frame_0001.png"));
    const FramePtr frame = player->cache().value(0);
    // The decode time is in seconds, hence the factor 1000. Cache count and size are read without
    // running events after the lines were built, so frames still being read ahead can't make them
    // differ.
    EXPECT_EQ(lines[2].text, QString::asprintf("decode %.0f ms · cache %d/3 · ", frame->decodeTime() * 1000,
                                               int(player->cache().size()))
                                 + formatBytes(player->cacheBytes()));
}

TEST_F(HudLinesTest, OpenExrFramesShowTheirWindowsAndTheLayersChannels)
{
    auto player = decoded(test::player::exrSequence(temp, QStringLiteral("shots"), true));
    // The library keeps the channels sorted by name.
    EXPECT_EQ(HudLines::lines(*player, std::nullopt)[2].text,
              QStringLiteral("data 8×4 at 2,3 · display 8×4 · A,B,G,R"));
    player->setLayer(QStringLiteral("diffuse"));
    // The lines describe the decoded frame, so the one for the new layer has to be in the cache
    // before they are read.
    ASSERT_TRUE(spinUntil([&] { return player->cache().contains(0); }));
    const QStringList shown = texts(HudLines::lines(*player, std::nullopt));
    // The windows belong to the file and stay; the layer has no alpha, so A is gone.
    EXPECT_EQ(shown[2], QStringLiteral("data 8×4 at 2,3 · display 8×4 · B,G,R"));
    // No rate in these files' headers: no line for it.
    EXPECT_TRUE(shown[3].startsWith(QStringLiteral("decode "))) << shown[3].toStdString();
}

TEST_F(HudLinesTest, FileRateOfTheHeaderHasThreeDigits)
{
    const QString first = test::player::greySequence(temp, QStringLiteral("grey"), 2);
    // Three significant digits: 23.976 rounds to 24.0 and loses its zero, 59.94 rounds to 59.9.
    for (const auto& [rate, text] : {std::pair{23.976, "file fps 24"}, std::pair{59.94, "file fps 59.9"}}) {
        SCOPED_TRACE(text);
        auto header = std::make_shared<EXRImage>();
        header->width = header->height = 1;
        header->dataWindow = header->displayWindow = {0, 0, 1, 1};
        header->channels = {{QStringLiteral("Y")}};
        header->framesPerSecond = rate;
        // The PNG files give just the sequence its names; this loader reads none of them and
        // returns a single black pixel with the header above. Its decode time of 0.002 seconds is
        // the "2 ms" expected below.
        auto player = decoded(first, [header](const QUrl& url, const QString&) {
            return std::make_shared<const Frame>(1, 1, std::vector<float>{0, 0, 0, 1}, url, 0.002, header);
        });
        const QStringList shown = texts(HudLines::lines(*player, std::nullopt));
        ASSERT_EQ(shown.size(), 5);
        EXPECT_EQ(shown[2], QStringLiteral("data 1×1 at 0,0 · display 1×1 · Y"));
        EXPECT_EQ(shown[3], QString::fromUtf8(text));
        EXPECT_TRUE(shown[4].startsWith(QStringLiteral("decode 2 ms · cache "))) << shown[4].toStdString();
    }
}

TEST_F(HudLinesTest, ProbeShowsPlaceValuesAndDisplayBytes)
{
    auto player = decoded(test::player::greySequence(temp, QStringLiteral("grey"), 1));
    struct Case {
        std::vector<float> rgba;
        const char* values;
        const char* bytes;
    };
    // The values are shown as they are, the bytes clamped to 0…1 and sRGB-encoded: 1.5 gives 255,
    // −0.25 gives 0, 0.5 encodes to 0.7354 and × 255 rounds to 188, BC in hex. Near black the
    // curve is linear: 0.001 × 12.92 × 255 = 3.3, so 3. Alpha has no part in it: 0.5 at alpha 0.5
    // is still 188.
    const Case cases[] = {
        {{1.5F, -0.25F, 0.5F, 1}, "R 1.5000  G -0.2500  B 0.5000  A 1.0000", "8-bit 255 0 188  #FF00BC"},
        {{0.5F, 0.5F, 0.5F, 0.5F}, "R 0.5000  G 0.5000  B 0.5000  A 0.5000", "8-bit 188 188 188  #BCBCBC"},
        {{0, 0.001F, 0.18F, 0}, "R 0.0000  G 0.0010  B 0.1800  A 0.0000", "8-bit 0 3 118  #000376"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        const std::vector<HudLine> lines = HudLines::lines(*player, SequencePlayer::Probe{7, 0, c.rgba});
        // The position, the name and the decode line come first, so the probe starts at index 3.
        ASSERT_EQ(lines.size(), 6U);
        EXPECT_EQ(lines[3], (HudLine{QStringLiteral("x 7  y 0"), true, false}));
        EXPECT_EQ(lines[4].text, QString::fromUtf8(c.values));
        EXPECT_EQ(lines[5].text, QString::fromUtf8(c.bytes));
    }
}

} // namespace
} // namespace tarnwick
