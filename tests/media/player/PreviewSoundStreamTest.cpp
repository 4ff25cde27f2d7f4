#include "media/player/PreviewSoundStream.h"

#include "support/EventLoop.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

// The preview's sound read ahead for the output: a file of three seconds
// whose every frame holds its own number in both channels, so the samples
// handed over tell where they came from.
namespace tarnwick {
namespace {

constexpr int kRate = 48000;
constexpr qint64 kFrames = 3 * kRate;

std::shared_ptr<const PreviewSound> numberedSound()
{
    auto sound = std::make_shared<PreviewSound>(kRate, 2);
    EXPECT_TRUE(sound->isValid());
    std::vector<float> samples(size_t(kFrames) * 2);
    for (qint64 frame = 0; frame < kFrames; ++frame)
        samples[size_t(frame) * 2] = samples[size_t(frame) * 2 + 1] = float(frame);
    QFile file(sound->path());
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(samples.data()), qint64(samples.size() * sizeof(float)));
    return sound;
}

// Everything the stream hands over until its reader has ended and it is
// empty, read in pieces of `piece` bytes (not whole frames).
QByteArray drained(PreviewSoundStream& stream, qint64 piece)
{
    QByteArray all;
    test::spinUntil([&] {
        for (QByteArray got = stream.read(piece); !got.isEmpty(); got = stream.read(piece))
            all += got;
        return stream.readerEnded() && stream.bytesAvailable() == 0;
    });
    return all;
}

TEST(PreviewSoundStream, TheSamplesFollowOnFromTheFirstFrameToTheEnd)
{
    const std::shared_ptr<const PreviewSound> sound = numberedSound();
    const struct {
        qint64 first;
        qint64 frames;
    } cases[] = {{0, kFrames}, {48000, kFrames - 48000}, {kFrames - 1, 1}, {kFrames, 0}, {kFrames + 500, 0},
                 {-20, kFrames}};
    for (const auto& each : cases) {
        PreviewSoundStream stream(sound, each.first);
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        const QByteArray all = drained(stream, 1001);
        ASSERT_EQ(all.size(), each.frames * sound->frameBytes()) << each.first;
        const auto* samples = reinterpret_cast<const float*>(all.constData());
        const qint64 start = std::max<qint64>(0, each.first);
        bool inOrder = true;
        for (qint64 frame = 0; frame < each.frames && inOrder; ++frame)
            inOrder = samples[frame * 2] == float(start + frame) && samples[frame * 2 + 1] == float(start + frame);
        EXPECT_TRUE(inOrder) << each.first;
    }
}

TEST(PreviewSoundStream, OnlyASecondAndAHalfIsReadAhead)
{
    const std::shared_ptr<const PreviewSound> sound = numberedSound();
    PreviewSoundStream stream(sound, 0);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    ASSERT_TRUE(test::spinUntil([&] { return stream.bytesAvailable() > stream.aheadBytes() / 2; }));
    test::spinUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_LE(stream.bytesAvailable(), stream.aheadBytes());
    EXPECT_FALSE(stream.readerEnded()) << "three seconds are not read at once";
    EXPECT_EQ(stream.aheadBytes(), qint64(1.5 * kRate) * 8);
    // Reading on lets the reader go on to the end.
    EXPECT_EQ(drained(stream, 4096).size(), kFrames * 8);
}

} // namespace
} // namespace tarnwick
