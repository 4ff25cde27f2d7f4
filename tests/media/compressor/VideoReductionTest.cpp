/*
 * Drives reduceVideo through its loop of encoding passes and checks the rates and sizes it asks
 * for, the file it publishes and what is left on disk. Most tests make a real source with ffmpeg
 * but swap the encoder for FakePass, which writes a file of a chosen size and records each plan,
 * so the reaction to a result that is too large or too small can be predicted to the bit. A
 * failure has to leave the folder as it was. The last test uses the real encoder.
 */
#include "media/compressor/VideoReduction.h"

#include "media/compressor/CompressError.h"
#include "media/compressor/FileSize.h"
#include "media/convert/MediaProbe.h"
#include "platform/files/NativePath.h"
#include "media/compressor/CompressFailure.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

using MediaProbe::Stream;

// A pass that writes a file of a chosen share of the target, one share a
// pass, and remembers the plans it was given.
struct FakePass {
    // In bytes. The tests hand the same number to reduceVideo, so a share of 1.0 lands exactly on
    // the target.
    qint64 target = 0;
    // Must not be empty, because the last share is read on each pass.
    QList<double> shares;
    // A real video the written bytes start with, padded with a free box;
    // none writes filler alone.
    QByteArray video{};
    QList<VideoPlan> plans{};
    QList<QByteArray> targets{};

    // The returned function holds a pointer to this object, so the FakePass has to outlive the
    // reduction and stay where it is.
    EncodePassFunction function()
    {
        return [this](const EncodeRequest& request, const std::function<void(double)>& progress,
                      const std::function<bool()>&) {
            // The reducer has to clear away or move the previous result before it starts another
            // pass.
            EXPECT_FALSE(QFile::exists(QFile::decodeName(request.target))) << "a pass starts on a free target";
            plans.append(request.plan);
            targets.append(request.target);
            // The plan was appended just above, so the first pass reads index 0. Passes beyond the
            // list repeat the last share, so one pass too many shows up as a wrong count and not
            // as a crash.
            const double share = shares.value(plans.size() - 1, shares.last());
            QFile file(QFile::decodeName(request.target));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            const qint64 size = qint64(double(target) * share);
            QByteArray bytes = video;
            // A box header takes 8 bytes, so a smaller gap gets no header.
            if (!bytes.isEmpty() && size - bytes.size() >= 8) {
                const qint64 box = size - bytes.size();
                // The size goes first, in four big-endian bytes, and counts the header itself. A
                // gap of 1000 bytes gives 00 00 03 E8, then the type, then 992 zero bytes from the
                // padding below.
                for (int shift = 24; shift >= 0; shift -= 8)
                    bytes.append(char((box >> shift) & 0xFF));
                bytes.append("free");
            }
            // The lower bound of 0 covers a video that is already longer than the wanted size; it
            // is then written whole and the file exceeds its share.
            bytes.append(QByteArray(std::max<qint64>(size - bytes.size(), 0), '\0'));
            file.write(bytes);
            progress(0.5);
            progress(1.0);
        };
    }
};

class VideoReductionTest : public test::TempFolderTest {
protected:
    // One second of 1920 × 1080 at 30 fps with sound, stored with little
    // compression so it is heavy and its container states both rates.
    QString heavyClip(const QString& name = u"clip.mov"_s)
    {
        const QString path = temp / name;
        // ffmpeg generates both picture and sound, so the tests need the tool but no stored media.
        EXPECT_TRUE(test::makeWithFfmpeg(
            path, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=1920x1080:rate=30:duration=1"_s, u"-f"_s,
                   u"lavfi"_s, u"-i"_s, u"sine=sample_rate=48000:duration=1"_s, u"-c:v"_s, u"libx264"_s,
                   u"-preset"_s, u"ultrafast"_s, u"-qp"_s, u"4"_s, u"-pix_fmt"_s, u"yuv420p"_s, u"-c:a"_s,
                   u"aac"_s}));
        return path;
    }

    // Passes no destination folder, so the copy lands beside the source, and always asks for H.264
    // in an MP4 container.
    Outcome reduce(const QString& source, FakePass& pass, bool lock = false,
                   const std::function<void(double)>& progress = {})
    {
        return reduceVideo(fileURL(source), pass.target, VideoCodec::h264, std::nullopt, VideoContainer::mp4, lock,
                           progress, {}, pass.function());
    }

    // A light 1920 × 1080 video for a fake pass to write: Lock resolution
    // measures it.
    QByteArray fullSizeVideo()
    {
        const QString path = temp / u"full.mp4"_s;
        EXPECT_TRUE(test::makeWithFfmpeg(path, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"color=size=1920x1080:duration=0.1"_s,
                                                u"-pix_fmt"_s, u"yuv420p"_s}));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Only the bytes are needed. A file left here would turn up in entries().
        file.remove();
        return bytes;
    }

    // Hidden entries are included because the working folder's name starts with a dot; without
    // them a leftover one would go unnoticed. Sorting by name lets the tests compare whole lists.
    QStringList entries() const
    {
        return QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
};

TEST_F(VideoReductionTest, AResultInTheBandEndsAfterOnePass)
{
    const QString source = heavyClip();
    FakePass pass{Compressor::fileSize(fileURL(source)) / 8, {0.9}};
    QList<double> seen;
    const Outcome outcome = reduce(source, pass, false, [&](double fraction) { seen.append(fraction); });
    EXPECT_EQ(pass.plans.size(), 1);
    EXPECT_TRUE(outcome.hitTarget);
    EXPECT_EQ(outcome.after, qint64(double(pass.target) * 0.9));
    EXPECT_EQ(outcome.before, Compressor::fileSize(fileURL(source)));
    // The fake reports 0.5 and 1.0. The first pass is scaled to 70% of the whole, giving 0.35 and
    // 0.7, and the rest is filled in one jump when no further pass is needed.
    EXPECT_EQ(seen, (QList<double>{0.35, 0.7, 1.0}));
    EXPECT_EQ(outcome.url, fileURL(temp / u"clip (compressed).mp4"_s));
    EXPECT_EQ(entries(), (QStringList{u"clip (compressed).mp4"_s, u"clip.mov"_s}));
    EXPECT_EQ(Compressor::fileSize(outcome.url), outcome.after);
}

// The next rate is the old one times target over result times 0.9. A result 1.3 times the target
// cuts the rate to about 0.69 of itself at the same size. At 2.0 times the cut is to 0.45 and the
// picture also drops one rung, unless the lock is on.
TEST_F(VideoReductionTest, TooLargeLowersTheRateAndFarTooLargeStepsTheSizeDown)
{
    const QString source = heavyClip();
    const QByteArray video = fullSizeVideo();
    struct Case {
        double first;
        bool lock;
        QSize second;
    };
    for (const Case& c : {Case{1.3, false, {1920, 1080}}, Case{2.0, false, {1280, 720}}, Case{2.0, true, {1920, 1080}}}) {
        FakePass pass{Compressor::fileSize(fileURL(source)) / 8, {c.first, 1.0}, video};
        reduce(source, pass, c.lock);
        // An assertion that ends the test, because plans[1] is read below.
        ASSERT_EQ(pass.plans.size(), 2) << c.first;
        const VideoPlan& first = pass.plans[0];
        EXPECT_EQ(QSize(first.width, first.height), QSize(1920, 1080));
        // The fake truncates its file size to whole bytes, so the ratio is taken from that
        // truncated size. Using 1 / c.first could miss the expected rate by a bit.
        const double r = double(pass.target) / double(qint64(double(pass.target) * c.first));
        EXPECT_EQ(pass.plans[1].videoBitrate, qint64(double(first.videoBitrate) * r * 0.9)) << c.first;
        EXPECT_EQ(QSize(pass.plans[1].width, pass.plans[1].height), c.second) << c.first;
        EXPECT_EQ(pass.plans[1].audioBitrate, first.audioBitrate);
        // Lets the next case start from the same folder.
        QFile::remove(temp / u"clip (compressed).mp4"_s);
    }
}

TEST_F(VideoReductionTest, ALoweredRateStopsAtTheFloor)
{
    const QString source = heavyClip();
    FakePass pass{Compressor::fileSize(fileURL(source)) / 40, {30, 1.0}};
    reduce(source, pass);
    ASSERT_EQ(pass.plans.size(), 2);
    // 80,000 × 30 / 0.9 is about 2,667,000, so the first rate has to be below that for the floor
    // to come into play. A heavier fixture would stop here and not pass without testing anything.
    ASSERT_LT(double(pass.plans[0].videoBitrate) / 30 * 0.9, 80'000) << "the case must reach below the floor";
    EXPECT_EQ(pass.plans[1].videoBitrate, 80'000);
}

// All three results are above the target, yet the last one is still returned as an outcome, with
// the miss told in hitTarget and in the note. The real video is needed because a locked result has
// its pixel size read.
TEST_F(VideoReductionTest, LockResolutionAboveTheTargetAfterThreePassesSaysSo)
{
    const QString source = heavyClip();
    FakePass pass{Compressor::fileSize(fileURL(source)) / 8, {2.0, 1.5, 1.2}, fullSizeVideo()};
    const Outcome outcome = reduce(source, pass, true);
    // No fourth pass, whatever the third gave.
    ASSERT_EQ(pass.plans.size(), 3);
    for (const VideoPlan& plan : pass.plans)
        EXPECT_EQ(QSize(plan.width, plan.height), QSize(1920, 1080));
    EXPECT_FALSE(outcome.hitTarget);
    EXPECT_TRUE(outcome.note.endsWith(u" · kept full resolution — target not reached"_s))
        << outcome.note.toStdString();
    EXPECT_TRUE(outcome.note.startsWith(u"H.264 1920 × 1080 · "_s)) << outcome.note.toStdString();
}

// Each result is twice the target, so each new pass goes down a rung: 1080, 720, 540. Filler bytes
// are enough here, as the pixel size is not read back without the lock.
TEST_F(VideoReductionTest, WithoutLockResolutionThreePassesEndWithoutTheSuffix)
{
    const QString source = heavyClip();
    FakePass pass{Compressor::fileSize(fileURL(source)) / 8, {2.0, 2.0, 2.0}};
    const Outcome outcome = reduce(source, pass);
    ASSERT_EQ(pass.plans.size(), 3);
    EXPECT_EQ(QSize(pass.plans[2].width, pass.plans[2].height), QSize(960, 540));
    EXPECT_FALSE(outcome.hitTarget);
    EXPECT_FALSE(outcome.note.contains(u"kept full resolution"_s));
    EXPECT_TRUE(outcome.note.startsWith(u"H.264 960 × 540 · "_s)) << outcome.note.toStdString();
}

TEST_F(VideoReductionTest, TooSmallRaisesTheRateUntilARaiseStopsPaying)
{
    const QString source = heavyClip();
    struct Case {
        QList<double> shares;
        int passes;
    };
    // 0.52 is less than 1.1 times 0.5: the second raise would not pay.
    for (const Case& c : {Case{{0.5, 0.52}, 2}, Case{{0.5, 0.6, 0.7}, 3}}) {
        FakePass pass{Compressor::fileSize(fileURL(source)) / 40, c.shares};
        const Outcome outcome = reduce(source, pass);
        ASSERT_EQ(pass.plans.size(), c.passes) << c.shares.last();
        const qint64 v0 = pass.plans[0].videoBitrate;
        const double gain = double(pass.target) / double(qint64(double(pass.target) * 0.5));
        EXPECT_EQ(pass.plans[1].videoBitrate, qint64(double(v0) * gain * 0.95));
        // The file kept is the one from the last pass.
        EXPECT_EQ(outcome.after, qint64(double(pass.target) * c.shares.last()));
        QFile::remove(temp / u"clip (compressed).mp4"_s);
    }
}

TEST_F(VideoReductionTest, APlanAtItsCeilingIsNotRaised)
{
    const QString source = heavyClip();
    // So large a target that the plan already sits at 0.4 bits per pixel.
    FakePass pass{Compressor::fileSize(fileURL(source)) * 9 / 10, {0.5}};
    // Guards the fixture: it has to be heavy enough for the target to reach the ceiling of 1920 ×
    // 1080 × 30 × 0.4 = 24,883,200 bit/s with sound on top.
    ASSERT_GE(pass.target * 8, qint64(1920 * 1080 * 30 * 0.4 / 0.97) + 128'000);
    const Outcome outcome = reduce(source, pass);
    EXPECT_EQ(pass.plans.size(), 1);
    EXPECT_EQ(pass.plans[0].videoBitrate, qint64(1920 * 1080 * 30 * 0.4));
    // Half the target is still a hit, since only a result that is too large misses.
    EXPECT_TRUE(outcome.hitTarget);
}

TEST_F(VideoReductionTest, AResultNoSmallerThanTheSourceLeavesNothing)
{
    const QString source = heavyClip();
    const qint64 before = Compressor::fileSize(fileURL(source));
    // The target equals the source size, so the result is on target and still refused: an equal
    // size does not count as smaller.
    FakePass pass{before, {1.0}};
    const std::optional<CompressError> error = test::compressFailure([&] { reduce(source, pass); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason(), CompressError::Reason::notSmaller);
    EXPECT_EQ(entries(), QStringList{u"clip.mov"_s});
}

TEST_F(VideoReductionTest, ACopyTakesTheNextFreeNameAndNeverReplaces)
{
    const QString source = heavyClip();
    temp.file(u"clip (compressed).mp4"_s, "someone else's");
    FakePass pass{Compressor::fileSize(fileURL(source)) / 20, {1.0}};
    const Outcome outcome = reduce(source, pass);
    // The number goes before the extension, and the first one tried is 2.
    EXPECT_EQ(outcome.url, fileURL(temp / u"clip (compressed) 2.mp4"_s));
    QFile kept(temp / u"clip (compressed).mp4"_s);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "someone else's");
    EXPECT_EQ(entries(), (QStringList{u"clip (compressed) 2.mp4"_s, u"clip (compressed).mp4"_s, u"clip.mov"_s}));
}

TEST_F(VideoReductionTest, PassesWriteIntoAPrivateFolderAndAFailureLeavesNothing)
{
    const QString source = heavyClip();
    const qint64 target = Compressor::fileSize(fileURL(source)) / 20;
    // Filled inside the pass, so the path is still known after the exception has ended the
    // reduction.
    QByteArray written;
    const EncodePassFunction failing = [&](const EncodeRequest& request, const std::function<void(double)>&,
                                           const std::function<bool()>&) {
        written = request.target;
        QFile file(QFile::decodeName(request.target));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("partial");
        // Thrown with a partial file on disk, so the clean-up has to work while the exception
        // passes through. The name in the request is the source's, which is why the message starts
        // with clip.mov.
        throw CompressError::failed(request.name, u"encoding failed"_s);
    };
    const std::optional<CompressError> error = test::compressFailure([&] {
        reduceVideo(fileURL(source), target, VideoCodec::h264, std::nullopt, VideoContainer::mp4, false, {}, {},
                    failing);
    });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), u"clip.mov: encoding failed"_s);
    // The working folder is made inside the folder that will receive the copy, which here is the
    // source's own.
    EXPECT_TRUE(written.startsWith(nativePath(temp.path()) + "/.tarnwick-reduce-")) << written.constData();
    EXPECT_EQ(entries(), QStringList{u"clip.mov"_s});
}

TEST_F(VideoReductionTest, ALockedResultThatCannotBeMeasuredIsNeverPublished)
{
    const QString source = heavyClip();
    // The fake's bytes are no video: its pixel size cannot be read.
    FakePass pass{Compressor::fileSize(fileURL(source)) / 8, {1.0}};
    const std::optional<CompressError> error = test::compressFailure([&] { reduce(source, pass, true); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason(), CompressError::Reason::failed);
    EXPECT_TRUE(error->message().startsWith(u"clip.mov: couldn’t read the pixel size"_s))
        << error->message().toStdString();
    EXPECT_EQ(entries(), QStringList{u"clip.mov"_s});
}

// The first three files hold the same filler, so their different messages come from the extension.
// The sound file is real and opens, and fails only for want of a video track.
TEST_F(VideoReductionTest, UnreadableAndSoundOnlyFilesFailBeforeAnyFolderCheckOrPass)
{
    temp.file(u"clip.webm"_s, QByteArray(4096, 'x'));
    temp.file(u"old.avi"_s, QByteArray(4096, 'x'));
    temp.file(u"take.mov"_s, QByteArray(4096, 'x'));
    ASSERT_TRUE(test::makeWithFfmpeg(temp / u"song.m4a"_s, {u"-f"_s, u"lavfi"_s, u"-i"_s,
                                                             u"sine=duration=0.5"_s, u"-c:a"_s, u"aac"_s}));
    struct Case {
        QString file;
        QString start;
    };
    for (const Case& c : {Case{u"clip.webm"_s, u"clip.webm: Tarnwick has no reader for WEBM files"_s},
                          Case{u"old.avi"_s, u"old.avi: Tarnwick reads only some AVI files"_s},
                          Case{u"take.mov"_s, u"take.mov: Tarnwick can’t open this video"_s},
                          Case{u"song.m4a"_s, u"song.m4a: it has sound but no video track"_s}}) {
        bool ran = false;
        const EncodePassFunction pass = [&](const EncodeRequest&, const std::function<void(double)>&,
                                            const std::function<bool()>&) { ran = true; };
        // The destination is missing too: the source's fault comes first.
        const std::optional<CompressError> error = test::compressFailure([&] {
            reduceVideo(fileURL(temp / c.file), 1000, VideoCodec::h264, fileURL(temp / u"Gone"_s),
                        VideoContainer::mp4, false, {}, {}, pass);
        });
        ASSERT_TRUE(error) << c.file.toStdString();
        EXPECT_TRUE(error->message().startsWith(c.start)) << error->message().toStdString();
        EXPECT_FALSE(ran);
    }
}

TEST_F(VideoReductionTest, AMissingDestinationFailsBeforeAnyPass)
{
    const QString source = heavyClip();
    FakePass pass{Compressor::fileSize(fileURL(source)) / 20, {1.0}};
    const std::optional<CompressError> error = test::compressFailure([&] {
        reduceVideo(fileURL(source), pass.target, VideoCodec::h264, fileURL(temp / u"Gone"_s), VideoContainer::mov,
                    false, {}, {}, pass.function());
    });
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->message().startsWith(u"clip.mov: Tarnwick couldn’t save into “Gone”"_s));
    // No recorded plan means the folder was checked before the encoder was called.
    EXPECT_TRUE(pass.plans.isEmpty());
}

TEST_F(VideoReductionTest, AFolderAndAMovContainerNameTheCopy)
{
    const QString source = heavyClip();
    const QString out = temp.folder(u"Out"_s);
    FakePass pass{Compressor::fileSize(fileURL(source)) / 20, {1.0}};
    const Outcome outcome = reduceVideo(fileURL(source), pass.target, VideoCodec::h264, fileURL(out),
                                        VideoContainer::mov, false, {}, {}, pass.function());
    EXPECT_EQ(outcome.url, fileURL(out + u"/clip (compressed).mov"_s));
    // Hidden entries are listed here too, so a working folder left behind in the destination would
    // fail the test.
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{u"clip (compressed).mov"_s});
}

TEST_F(VideoReductionTest, AMatroskaFileWithoutStreamRatesIsMeasuredByItsSize)
{
    const QString source = temp / u"clip.mkv"_s;
    ASSERT_TRUE(test::makeWithFfmpeg(source, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=640x360:rate=25:duration=1"_s,
                                              u"-c:v"_s, u"libx264"_s, u"-qp"_s, u"0"_s, u"-pix_fmt"_s, u"yuv420p"_s}));
    const std::optional<MediaProbe::Media> media = MediaProbe::probe(nativePath(source));
    ASSERT_TRUE(media && media->hasVideo());
    // If ffmpeg began to state a rate here, the fallback below would no longer be what is tested.
    ASSERT_EQ(media->first(Stream::Type::video)->bitRate, 0) << "the fixture must state no stream rate";
    const qint64 before = Compressor::fileSize(fileURL(source));
    FakePass pass{before / 20, {1.0}};
    const Outcome outcome = reduce(source, pass);
    // The whole file counts as video: 1,000,000 bytes over one second would read as 8.0 Mbit/s.
    const qint64 measured = qint64(double(before) * 8 / media->duration);
    EXPECT_TRUE(outcome.note.endsWith(u" · source "_s + QString::number(double(measured) / 1e6, 'f', 1)
                                      + u" Mbit/s"_s))
        << outcome.note.toStdString();
}

TEST(VideoReductionNoteTest, SummarisesThePlanWithPointsWhateverTheLocale)
{
    // A default-constructed QLocale is the current default, kept here so it can be put back.
    const QLocale previous;
    // German writes a decimal comma, so a note formatted through the default locale would say 1,2
    // and fail.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const VideoPlan plan{1280, 720, 1'165'333, 128'000, u"fair"_s};
    EXPECT_EQ(reductionNote(plan, VideoCodec::h264, {12'000'000, 128'000}, false),
              u"H.264 1280 × 720 · 1.2 Mbit/s · fair quality · source 12.0 Mbit/s"_s);
    // A source rate of 0 means it is not known, and that part of the note is dropped.
    EXPECT_EQ(reductionNote(plan, VideoCodec::hevc, {0, 128'000}, true),
              u"HEVC 1280 × 720 · 1.2 Mbit/s · fair quality · kept full resolution — target not reached"_s);
    // The default locale is shared by the whole process. The checks above are EXPECT and not
    // ASSERT, so a failure cannot return early and leave German set for later tests.
    QLocale::setDefault(previous);
}

TEST_F(VideoReductionTest, ARealReductionOfTwoSecondsIsSmallerAndPlayable)
{
    const QString source = temp / u"clip.mp4"_s;
    ASSERT_TRUE(test::makeWithFfmpeg(
        source, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=1280x720:rate=25:duration=2"_s, u"-f"_s, u"lavfi"_s,
                 u"-i"_s, u"sine=sample_rate=44100:duration=2"_s, u"-c:v"_s, u"libx264"_s, u"-preset"_s,
                 u"ultrafast"_s, u"-qp"_s, u"10"_s, u"-pix_fmt"_s, u"yuv420p"_s, u"-c:a"_s, u"aac"_s}));
    const qint64 before = Compressor::fileSize(fileURL(source));
    const qint64 target = before / 8;
    QList<double> seen;
    // No pass function is given, so the default encoder does the work.
    const Outcome outcome = reduceVideo(fileURL(source), target, VideoCodec::h264, std::nullopt, VideoContainer::mp4,
                                        true, [&](double fraction) { seen.append(fraction); }, {});
    EXPECT_EQ(outcome.url, fileURL(temp / u"clip (compressed).mp4"_s));
    EXPECT_LT(outcome.after, before);
    EXPECT_EQ(outcome.after, Compressor::fileSize(outcome.url));
    // A result up to 8% above the target still counts as a hit: for 100,000 bytes the limit is
    // 108,000. The test checks that the flag agrees with the size and does not demand a hit, as a
    // real encoder's output size is not exact.
    EXPECT_EQ(outcome.hitTarget, outcome.after <= qint64(double(target) * 1.08));
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.last(), 1.0);
    const std::optional<MediaProbe::Media> made = MediaProbe::probe(nativePath(outcome.url));
    ASSERT_TRUE(made && made->hasVideo() && made->hasAudio());
    // The lock was on, so the picture keeps its size even at an eighth of the bytes.
    EXPECT_EQ(made->first(Stream::Type::video)->size, QSize(1280, 720));
    EXPECT_EQ(made->first(Stream::Type::audio)->sampleRate, 44100);
    EXPECT_TRUE(outcome.note.startsWith(u"H.264 1280 × 720 · "_s)) << outcome.note.toStdString();
    EXPECT_EQ(entries(), (QStringList{u"clip (compressed).mp4"_s, u"clip.mp4"_s}));
}

} // namespace
} // namespace tarnwick::Compressor
