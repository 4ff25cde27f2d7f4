/*
 * Opens real files through the player and checks the single answer it gives for each, then
 * duration and playback for those it accepts. The good files are made with ffmpeg, while the bad
 * ones are written or created in place. The tests go through one helper that runs the event loop
 * until the answer arrives, so duration and play are asked for only after a successful open.
 */
#include "platform/audio/MediaAudioPlayer.h"

#include "support/EventLoop.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QElapsedTimer>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick {
namespace {

using namespace tarnwick::test;

class MediaAudioPlayerTest : public testing::Test {
protected:
    // The player's answer for `path`, or none when it gave none in time.
    static std::optional<bool> opened(MediaAudioPlayer& player, const QString& path)
    {
        // Attached before the open call, so that an answer given inside the call would be recorded
        // and fail the check that follows it.
        QSignalSpy answers(&player, &AudioPlayer::opened);
        player.open(QUrl::fromLocalFile(path));
        EXPECT_TRUE(answers.isEmpty()) << "never within the call";
        // An empty result equals neither true nor false, so a timeout fails the caller whichever
        // answer it expects.
        if (!answers.wait(15'000))
            return std::nullopt;
        // One answer only.
        runEventLoop(std::chrono::milliseconds(50));
        EXPECT_EQ(answers.size(), 1);
        return answers.front().front().toBool();
    }

    // GoogleTest builds a new fixture for each test, so file names may repeat between tests.
    TempFolder folder;
};

TEST_F(MediaAudioPlayerTest, ReadsTheDurationsOfAWavAndAShortMp3)
{
    const QString wav = folder / QStringLiteral("tone.wav");
    const QString mp3 = folder / QStringLiteral("blip.mp3");
    ASSERT_TRUE(makeWithFfmpeg(wav, {"-f", "lavfi", "-i", "sine=frequency=440:duration=2"}));
    // MP3 audio is stored in whole frames, so the length need not come out as exactly 0.05 s; the
    // checks below only bound it.
    ASSERT_TRUE(makeWithFfmpeg(mp3, {"-f", "lavfi", "-i", "sine=frequency=880:duration=0.05"}));

    MediaAudioPlayer wavPlayer;
    ASSERT_EQ(opened(wavPlayer, wav), true);
    EXPECT_NEAR(wavPlayer.duration(), 2.0, 0.05);
    EXPECT_FALSE(wavPlayer.isPlaying());
    EXPECT_EQ(wavPlayer.currentTime(), 0);

    MediaAudioPlayer mp3Player;
    ASSERT_EQ(opened(mp3Player, mp3), true);
    EXPECT_GT(mp3Player.duration(), 0);
    EXPECT_LT(mp3Player.duration(), 0.1) << "shorter than the preview's least range";
}

TEST_F(MediaAudioPlayerTest, PlayingWithoutAnOutputDeviceStaysPausedWhereQtWouldCrash)
{
    const QString wav = folder / QStringLiteral("tone.wav");
    ASSERT_TRUE(makeWithFfmpeg(wav, {"-f", "lavfi", "-i", "sine=frequency=440:duration=2"}));
    MediaAudioPlayer player;
    ASSERT_EQ(opened(player, wav), true);
    player.play();
    // Long enough for a delayed start to show, yet far short of the tone's 2 s, so playback cannot
    // have reached its end.
    runEventLoop(std::chrono::milliseconds(300));
    EXPECT_EQ(player.isPlaying(), !QMediaDevices::audioOutputs().isEmpty());
    player.stop();
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(MediaAudioPlayerTest, RefusesADamagedFileATextAFolderAndAMissingOne)
{
    QByteArray noise(4096, '\0');
    // Gives the same bytes on each run: 0, 138, 25 and so on, repeating after 251.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919) % 251);
    // The explicit length of 12 keeps the zero bytes in the header; read as a C string it would
    // end after the fifth byte.
    const QString damaged = folder.file(QStringLiteral("broken.mp3"), QByteArray("RIFF\x10\0\0\0WAVE", 12) + noise);
    const QString words = folder.file(QStringLiteral("notes.flac"), "not audio at all");
    const QString inner = folder.folder(QStringLiteral("album.wav"));
    for (const QString& path : {damaged, words, inner, folder / QStringLiteral("gone.wav")}) {
        MediaAudioPlayer player;
        EXPECT_EQ(opened(player, path), false) << path.toStdString();
    }
}

TEST_F(MediaAudioPlayerTest, AFileOfZerosNamedLikeAudioIsRefusedBeforeQtsPlayerSeesIt)
{
    // What an interrupted download leaves: the file's length in zeros. Qt's
    // backend reads such a file whole on the calling thread, looking for a
    // first frame.
    const QString zeros = folder.file(QStringLiteral("download.mp3"));
    // truncate does not create a file, so it has to exist already. It is extended to 64 << 20 =
    // 67,108,864 bytes, and the added part reads as zeros.
    ASSERT_EQ(::truncate(QFile::encodeName(zeros).constData(), 64 << 20), 0);
    MediaAudioPlayer player;
    EXPECT_EQ(opened(player, zeros), false);
    const auto* qtPlayer = player.findChild<QMediaPlayer*>();
    ASSERT_NE(qtPlayer, nullptr);
    EXPECT_TRUE(qtPlayer->source().isEmpty()) << "handed to Qt's player on the main thread";
}

TEST_F(MediaAudioPlayerTest, AFifoNamedLikeAudioIsRefusedWithoutWaitingForAWriter)
{
    const QString fifo = folder / QStringLiteral("stream.wav");
    // A blocking open of a FIFO for reading waits until someone opens it for writing, which nobody
    // does here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    MediaAudioPlayer player;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(opened(player, fifo), false);
    // Well below the helper's 15 s limit, so an answer that is merely late still fails.
    EXPECT_LT(clock.elapsed(), 5000);
}

} // namespace
} // namespace tarnwick
