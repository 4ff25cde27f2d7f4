/*
 * Checks AacFileWriter by writing a sine tone and probing the finished M4A, and by pointing it at
 * places where it must not write. The order is construct, write blocks of interleaved floats, then
 * finish; the file is read after the writer is gone. Trouble with the path is thrown by the
 * constructor, before any sound is handed over.
 */
#include "media/audio/AacFileWriter.h"
#include "media/convert/MediaProbe.h"
#include "platform/Error.h"
#include "platform/files/NativePath.h"
#include "support/SineTone.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

namespace tarnwick {
namespace {

using MediaConvert::AacFileWriter;

struct Shape {
    int channels;
    int bitRate;
};

class AacFileWriterTest : public ::testing::TestWithParam<Shape> {};

// Written in uneven blocks, so coding frames straddle them; the file reads
// back as AAC of the format's channels, as long as what was handed over.
TEST_P(AacFileWriterTest, WritesAnM4AOfWhatItWasGiven)
{
    const Shape shape = GetParam();
    test::TempFolder temp;
    const QString path = temp / QStringLiteral("track.m4a");
    const std::vector<float> samples = test::sineTone(1.5, shape.channels);
    {
        AacFileWriter writer(nativePath(path), {48000, shape.channels, shape.bitRate});
        // A frame is one sample for each channel; write counts in frames while the pointer moves
        // in floats, hence the factor below.
        const qsizetype frames = qsizetype(samples.size()) / shape.channels;
        // AAC codes 1024 samples at a time, and 4801 is four such frames and 705 over, so a
        // remainder must be carried from block to block. The last block is cut to what is left.
        for (qsizetype at = 0; at < frames; at += 4801)
            writer.write(samples.data() + at * shape.channels, std::min<qsizetype>(4801, frames - at));
        writer.finish();
    }
    const std::optional<MediaProbe::Media> media = MediaProbe::probe(nativePath(path));
    ASSERT_TRUE(media);
    const MediaProbe::Stream* sound = media->first(MediaProbe::Stream::Type::audio);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->codec, "aac");
    EXPECT_EQ(sound->sampleRate, 48000);
    EXPECT_EQ(sound->channels, shape.channels);
    // The coder works in whole frames of about 21 ms at 48 kHz, so the length may be off by a
    // little.
    EXPECT_NEAR(media->duration, 1.5, 0.05);
    struct stat entry {};
    ASSERT_EQ(::stat(nativePath(path).constData(), &entry), 0);
    // The mask takes in all permission bits: the owner may read and write, and nobody else has
    // access.
    EXPECT_EQ(entry.st_mode & 07777, 0600u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, AacFileWriterTest,
                         ::testing::Values(Shape{1, 96000}, Shape{2, 128000}));

TEST(AacFileWriterPlaceTest, AFileAlreadyThereIsNeverTouched)
{
    test::TempFolder temp;
    const QString path = temp.file(QStringLiteral("mic.m4a"), "mine");
    EXPECT_THROW(AacFileWriter(nativePath(path), {}), Error);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "mine");
}

TEST(AacFileWriterPlaceTest, AFolderThatIsNotThereIsAnError)
{
    test::TempFolder temp;
    EXPECT_THROW(AacFileWriter(nativePath(temp / QStringLiteral("gone/mic.m4a")), {}), Error);
}

} // namespace
} // namespace tarnwick
