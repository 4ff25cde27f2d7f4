/*
 * Probes real media files made with ffmpeg and checks what is read from their streams, then checks
 * how readableMedia turns a file it cannot take into a ConvertError. probe() answers with an empty
 * optional for a file it cannot read, while readableMedia throws with a reason and a message meant
 * for the user. Paths go to probe() as native bytes and to readableMedia as URLs, so both ways of
 * naming a file are covered.
 */
#include "media/convert/ConvertError.h"
#include "media/convert/MediaProbe.h"
#include "media/convert/MediaSource.h"
#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QElapsedTimer>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaProbe {
namespace {

using Type = Stream::Type;

class MediaProbeTest : public test::TempFolderTest {
protected:
    // A clip made by the ffmpeg program; an empty path when it fails.
    QString clip(const QString& name, const QStringList& arguments)
    {
        const QString path = temp / name;
        // The empty path makes the probe that follows fail, so a clip that could not be made ends
        // its test at the first ASSERT.
        return test::makeWithFfmpeg(path, arguments) ? path : QString();
    }

    static const QStringList& pictureAndSound()
    {
        // Built once and handed out by reference; a test that wants more options copies the list
        // first. The sine source is mono, so "-ac 2" is what makes the two channels checked later.
        static const QStringList arguments{u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=320x240:rate=25:duration=1"_s,
                                           u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=frequency=440:sample_rate=48000:duration=1"_s,
                                           u"-ac"_s, u"2"_s, u"-c:v"_s, u"libx264"_s, u"-pix_fmt"_s, u"yuv420p"_s,
                                           u"-c:a"_s, u"aac"_s, u"-b:a"_s, u"128k"_s};
        return arguments;
    }
};

TEST_F(MediaProbeTest, EveryStreamOfAClipIsRead)
{
    const QString path = clip(u"clip.mp4"_s, pictureAndSound());
    const std::optional<Media> media = probe(nativePath(path));
    ASSERT_TRUE(media);
    // Loose on purpose: AAC is stored in blocks of 1024 samples, and one second at 48000 Hz is
    // 46.875 of them, so the sound does not end exactly at the second.
    EXPECT_NEAR(media->duration, 1.0, 0.1);
    EXPECT_GT(media->bitRate, 0);
    ASSERT_EQ(media->streams.size(), 2);
    const Stream* video = media->first(Type::video);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->codec, "h264");
    EXPECT_EQ(video->fourCC, QByteArray("avc1"));
    EXPECT_EQ(video->size, QSize(320, 240));
    EXPECT_DOUBLE_EQ(video->fps, 25);
    EXPECT_GT(video->bitRate, 0);
    const Stream* audio = media->first(Type::audio);
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->codec, "aac");
    EXPECT_EQ(audio->fourCC, QByteArray("mp4a"));
    EXPECT_EQ(audio->sampleRate, 48000);
    EXPECT_EQ(audio->channels, 2);
    // The encoder only aims at the 128k asked for, so the measured rate may stray from it.
    EXPECT_NEAR(audio->bitRate, 128000, 20000);
    EXPECT_NEAR(audio->duration, 1.0, 0.1);
    EXPECT_TRUE(audio->size.isEmpty());
    EXPECT_TRUE(media->isExportable());
}

TEST_F(MediaProbeTest, AQuarterTurnedClipIsMeasuredUpright)
{
    // One second at one frame a second is a single frame, which keeps the full-size picture cheap
    // to encode.
    const QString stored = clip(u"stored.mp4"_s, {u"-f"_s, u"lavfi"_s, u"-i"_s,
                                                  u"testsrc2=size=1920x1080:rate=1:duration=1"_s, u"-pix_fmt"_s,
                                                  u"yuv420p"_s});
    const QString turned = clip(u"phone.mp4"_s, {u"-i"_s, stored, u"-c"_s, u"copy"_s, u"-metadata:s:v:0"_s,
                                                 u"rotate=90"_s});
    const std::optional<Media> media = probe(nativePath(turned));
    ASSERT_TRUE(media);
    ASSERT_TRUE(media->hasVideo());
    EXPECT_EQ(media->first(Type::video)->size, QSize(1080, 1920));
    // The unturned clip is the counterpart: its size must not be swapped, which shows that the
    // turn comes from the metadata and not from the shape of the picture.
    EXPECT_EQ(probe(nativePath(stored))->first(Type::video)->size, QSize(1920, 1080));
}

TEST_F(MediaProbeTest, SilentAndSoundOnlyFilesSayWhatTheyLack)
{
    const QString silent = clip(u"silent.mov"_s, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=64x36:duration=1"_s,
                                                  u"-pix_fmt"_s, u"yuv420p"_s});
    const QString sound = clip(u"tone.m4a"_s, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=duration=1:sample_rate=44100"_s,
                                               u"-c:a"_s, u"aac"_s});
    const QString wave = clip(u"tone.wav"_s, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=duration=1:sample_rate=22050"_s});
    const std::optional<Media> withoutSound = probe(nativePath(silent));
    ASSERT_TRUE(withoutSound);
    EXPECT_TRUE(withoutSound->hasVideo());
    EXPECT_FALSE(withoutSound->hasAudio());
    // The same checks hold for a compressed and an uncompressed sound file. One channel is what
    // the sine source gives when nothing else is asked for.
    for (const QString& path : {sound, wave}) {
        const std::optional<Media> media = probe(nativePath(path));
        ASSERT_TRUE(media) << path.toStdString();
        EXPECT_FALSE(media->hasVideo());
        ASSERT_TRUE(media->hasAudio());
        EXPECT_EQ(media->first(Type::audio)->channels, 1);
        EXPECT_NEAR(media->duration, 1.0, 0.1);
    }
    EXPECT_EQ(probe(nativePath(wave))->first(Type::audio)->sampleRate, 22050);
    // Uncompressed sound has an exact rate: 22050 samples × 16 bits × 1 channel = 352800 bits a
    // second.
    EXPECT_EQ(probe(nativePath(wave))->first(Type::audio)->bitRate, 22050 * 16);
}

TEST_F(MediaProbeTest, ACommonEncryptionClipIsNotExportable)
{
    // A copy, so the options added here do not reach the shared list that other tests use.
    QStringList arguments = pictureAndSound();
    arguments << u"-encryption_scheme"_s << u"cenc-aes-ctr"_s << u"-encryption_key"_s
              << u"76a6c65c5ea762046bd749a2e632ccbb"_s << u"-encryption_kid"_s << u"a7e61c373e219033c21091fa607bf3b8"_s;
    const QString path = clip(u"protected.mp4"_s, arguments);
    const std::optional<Media> media = probe(nativePath(path));
    // Encryption does not keep the probe from reading the streams. Success here says nothing about
    // whether the clip can be converted; isExportable() has to be asked as well.
    ASSERT_TRUE(media);
    ASSERT_TRUE(media->hasVideo());
    EXPECT_TRUE(media->first(Type::video)->encrypted);
    EXPECT_FALSE(media->isExportable());
}

TEST_F(MediaProbeTest, ANameThatIsNotUtf8IsRead)
{
    const QString made = clip(u"made.mp4"_s, pictureAndSound());
    // The byte E9 followed by a space is not valid UTF-8, so the path is put together as bytes; a
    // QString could not carry it unchanged. The space also ends the hex escape, which would
    // otherwise take in a following letter from a to f.
    const QByteArray odd = nativePath(temp.path()) + "/caf\xe9 take.mp4";
    // The clip is made under a plain name and renamed afterwards, because the helper takes its
    // path as a QString.
    ASSERT_EQ(::rename(nativePath(made).constData(), odd.constData()), 0);
    const std::optional<Media> media = probe(odd);
    ASSERT_TRUE(media);
    EXPECT_TRUE(media->hasVideo());
    // The odd byte has to survive the way through the URL and back to a path as well.
    EXPECT_NO_THROW(MediaConvert::readableMedia(fileURL(odd)));
    // The temporary folder cannot name what is not UTF-8.
    ::unlink(odd.constData());
}

TEST_F(MediaProbeTest, HostileFilesAreRefusedAtOnce)
{
    const QString empty = temp.file(u"empty.mp4"_s);
    const QString zeros = temp.file(u"zeros.mp4"_s, QByteArray(256 * 1024, '\0'));
    const QString fifo = temp / u"pipe.mov"_s;
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does so here.
    ASSERT_EQ(::mkfifo(nativePath(fifo).constData(), 0600), 0);
    const QString folder = temp.folder(u"folder.mp4"_s);
    QElapsedTimer timer;
    timer.start();
    for (const QString& path : {empty, zeros, fifo, folder})
        EXPECT_FALSE(probe(nativePath(path))) << path.toStdString();
    // Nothing waits for a writer of the pipe, nor for the probe's deadline.
    EXPECT_LT(timer.elapsed(), 5000);
}

// What the converters say of a source they cannot take.
struct Refusal {
    const char* name;
    QByteArray content;
    MediaConvert::ConvertError::Reason reason;
    // Null where only the reason is compared.
    const char* message;
};

TEST_F(MediaProbeTest, AnUnreadableSourceIsToldByItsExtension)
{
    using Reason = MediaConvert::ConvertError::Reason;
    // The extension decides the answer. MKV and WebM give foreignContainer, AVI gives failed with
    // a text of its own, and MOV, with the same zero bytes as the AVI, counts as damaged. The
    // upper-case MKV shows that the case of the extension does not matter.
    const Refusal refusals[] = {
        {"clip.MKV", "not a film", Reason::foreignContainer,
         "clip.MKV: Tarnwick has no reader for MKV files like this one, so it can’t be converted here. Open it in VLC "
         "and save it as MP4 (video) or WAV (sound) first."},
        {"clip.webm", QByteArray(), Reason::foreignContainer, nullptr},
        {"clip.avi", QByteArray(4096, '\0'), Reason::failed,
         "clip.avi: Tarnwick reads only some AVI files, and not this one — its video codec isn’t supported. Re-save "
         "it as MP4 in HandBrake or VLC first."},
        {"clip.mov", QByteArray(4096, '\0'), Reason::unreadable,
         "Tarnwick can’t open clip.mov — the file is damaged or still being written."},
    };
    for (const Refusal& refusal : refusals) {
        const QString path = temp.file(QString::fromUtf8(refusal.name), refusal.content);
        try {
            MediaConvert::readableMedia(QUrl::fromLocalFile(path));
            // Reached only when nothing was thrown; without it a source wrongly accepted would
            // pass unnoticed.
            ADD_FAILURE() << refusal.name << " was read";
        } catch (const MediaConvert::ConvertError& error) {
            EXPECT_EQ(error.reason(), refusal.reason) << refusal.name;
            if (refusal.message) {
                EXPECT_EQ(error.message(), QString::fromUtf8(refusal.message));
            }
        }
    }
    try {
        MediaConvert::readableMedia(QUrl::fromLocalFile(temp / u"gone.mp4"_s));
        ADD_FAILURE() << "a missing file was read";
    } catch (const MediaConvert::ConvertError& error) {
        // A file that is gone has its own reason, apart from unreadable, so the user is not told
        // that it is damaged.
        EXPECT_EQ(error.reason(), Reason::missing);
        EXPECT_EQ(error.message(), u"gone.mp4 isn’t there any more — it was moved, renamed or deleted."_s);
    }
}

TEST_F(MediaProbeTest, AForeignContainerThatCanBeReadIsAccepted)
{
    const QString path = clip(u"clip.mkv"_s, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=64x36:duration=1"_s,
                                              u"-c:v"_s, u"libx264"_s, u"-pix_fmt"_s, u"yuv420p"_s});
    const MediaProbe::Media media = MediaConvert::readableMedia(QUrl::fromLocalFile(path));
    ASSERT_TRUE(media.hasVideo());
    // Matroska keeps no four-character code.
    EXPECT_FALSE(media.first(Type::video)->fourCC);
    EXPECT_EQ(media.first(Type::video)->codec, "h264");
    // The extension is on the foreign list and the clip was still accepted above, so the list
    // alone refuses nothing; the content has to be unreadable too.
    EXPECT_TRUE(MediaConvert::foreignVideoExtensions().contains(u"mkv"_s));
    // Pins the length of the list: whoever adds or removes an extension has to change this number
    // too.
    EXPECT_EQ(MediaConvert::foreignVideoExtensions().size(), 9);
}

} // namespace
} // namespace tarnwick::MediaProbe
