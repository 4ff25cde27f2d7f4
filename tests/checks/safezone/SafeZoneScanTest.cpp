/*
 * Runs the safe-zone scan against small videos, stills and logo files made on the spot, and checks
 * the frames it marks, the findings it words and the snapshot it pictures. The suite builds its
 * media once with ffmpeg in a shared temporary folder, and the tests add files of their own to it.
 * Most tests fill a Request and pass it through `run` to the synchronous `scanNow`. The tests on
 * batching and stopping hand in Steps whose functions note the call and then do the real work, so
 * order and counts become visible. The last test goes through the `scan` entry points instead.
 */
#include "checks/safezone/SafeZoneScan.h"

#include "SafeZoneCases.h"

#include "checks/safezone/SafeZoneGeometry.h"
#include "core/jobs/CancelFlag.h"
#include "media/images/HeifImages.h"
#include "media/video/VideoFrames.h"
#include "platform/files/NativePath.h"
#include "platform/threads/WorkPool.h"
#include "support/MediaFixtures.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>

using namespace tarnwick;
using namespace tarnwick::SafeZoneScan;
using namespace Qt::StringLiterals;

namespace {

// drawtext opens its font by path, so the titles in the fixture videos depend on this file being
// present.
const QString kFont = u"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"_s;

// A drawtext filter: `words` in white on a black box at (x, y) pixels
// while `when` holds (an ffmpeg expression; always when empty).
QString title(const QString& words, const QString& x, const QString& y, const QString& when = {})
{
    // The four values are put in by one `arg` call, so a percent sign in `words` is not taken for
    // a later placeholder. The words stand between single quotes in ffmpeg's syntax and so must
    // not hold one themselves. `x` and `y` may be expressions in `w`, `h`, `text_w` and `text_h`,
    // which ffmpeg works out.
    QString filter = u"drawtext=fontfile=%1:text='%2':fontsize=44:fontcolor=white:box=1:boxcolor=black:"
                     "boxborderw=24:x=%3:y=%4"_s.arg(kFont, words, x, y);
    // The expression is quoted because its commas, as in `between(t,3,4)`, would otherwise end the
    // filter and start the next one in the chain.
    if (!when.isEmpty())
        filter += u":enable='%1'"_s.arg(when);
    return filter;
}

// H.264 with a key frame every second, so a frame anywhere is a short
// decode away.
QStringList encoded()
{
    return {"-c:v", "libx264", "-preset", "ultrafast", "-g", "25", "-pix_fmt", "yuv420p"};
}

// Margins are fractions of the picture, so this zone runs from 0.1 to 0.9 both ways: 128 to 1152
// across and 72 to 648 down in a 1280x720 frame. No action margin is set.
PreflightProfile::SafeZone platformZone()
{
    PreflightProfile::SafeZone zone;
    zone.name = u"Test zone"_s;
    zone.top = zone.bottom = zone.left = zone.right = 0.1;
    return zone;
}

// The tests share one folder, so a file name used by one test must not clash with another's.
// `missing.mp4` and `nothing.png` stand for absent files and must not be created by anyone.
class SafeZoneScanTest : public testing::Test {
protected:
    // gtest calls this once before the first test of the suite. The order matters where one file
    // is made from another: `side.mp4` before `phone.mp4`, `logo.png` before `logo.mp4`,
    // `titles.mp4` before `broken.mp4`. A failed ASSERT returns at once and leaves the files after
    // it unmade.
    static void SetUpTestSuite()
    {
        folder = new test::TempFolder;
        const test::TempFolder& f = *folder;
        // Ten seconds of moving grain (the recogniser reads lines into
        // testsrc's pattern): a title inside the zone, but in 3–4 s one at
        // the bottom edge instead.
        ASSERT_TRUE(test::makeWithFfmpeg(
            f / u"titles.mp4"_s,
            QStringList{"-f", "lavfi", "-i", "color=c=0x183050:size=1280x720:rate=25:duration=10", "-vf",
                        u"noise=alls=12:allf=t,"_s +
                        title(u"Welcome to the evening show"_s, u"(w-text_w)/2"_s, u"h*0.45"_s,
                              u"not(between(t,3,4))"_s) +
                            u","_s +
                            title(u"Breaking news tonight"_s, u"(w-text_w)/2"_s, u"h-text_h-6"_s,
                                  u"between(t,3,4)"_s)} +
                encoded()));
        // Five seconds with the frames of 2.2–2.8 s left out.
        ASSERT_TRUE(test::makeWithFfmpeg(f / u"gap.mp4"_s,
                                         QStringList{"-f", "lavfi", "-i", "testsrc=size=640x360:rate=25:duration=5",
                                                     "-vf", "select='not(between(t,2.2,2.8))'", "-vsync", "vfr"} +
                                             encoded()));
        // Half a second, and a minute.
        for (const auto& [name, seconds] : {std::pair{u"short.mp4"_s, u"0.5"_s}, std::pair{u"minute.mp4"_s, u"60"_s}})
            ASSERT_TRUE(test::makeWithFfmpeg(
                f / name, QStringList{"-f", "lavfi", "-i", u"testsrc=size=320x180:rate=25:duration="_s + seconds} +
                              encoded()));
        // Two shots, cut at 2.7 s.
        ASSERT_TRUE(test::makeWithFfmpeg(
            f / u"cut.mp4"_s,
            QStringList{"-f", "lavfi", "-i", "testsrc=size=640x360:rate=25:duration=2.7", "-f", "lavfi", "-i",
                        "smptebars=size=640x360:rate=25:duration=1.3", "-filter_complex",
                        "[0:v][1:v]concat=n=2:v=1[v]", "-map", "[v]"} +
                encoded()));
        // A phone video stored on its side with a quarter turn to show.
        // (the turn is written on a copy: an encode does not keep it).
        ASSERT_TRUE(test::makeWithFfmpeg(
            f / u"side.mp4"_s,
            QStringList{"-f", "lavfi", "-i", "color=c=0x183050:size=720x1280:rate=25:duration=2", "-vf",
                        title(u"Hello phone"_s, u"(w-text_w)/2"_s, u"h*0.5"_s) + u",transpose=2"_s} +
                encoded()));
        // The stream copy leaves the pixels as stored, 1280x720 after the quarter turn to the
        // left, and adds just the tag that asks for a turn to the right. A reader that ignores the
        // tag sees the words running up the side.
        ASSERT_TRUE(test::makeWithFfmpeg(
            f / u"phone.mp4"_s, {"-i", f / u"side.mp4"_s, "-c", "copy", "-metadata:s:v:0", "rotate=90"}));
        // The logo pasted at the top-left corner, outside the zone.
        test::logoPicture().save(f / u"logo.png"_s);
        ASSERT_TRUE(test::makeWithFfmpeg(
            f / u"logo.mp4"_s,
            QStringList{"-f", "lavfi", "-i", "testsrc=size=1280x720:rate=25:duration=3", "-i", f / u"logo.png"_s,
                        "-filter_complex", "[0:v][1:v]overlay=x=16:y=16"} +
                encoded()));
        // The titles video with its pictures' bytes zeroed: nothing decodes.
        QFile video(f / u"titles.mp4"_s);
        ASSERT_TRUE(video.open(QIODevice::ReadOnly));
        const QByteArray bytes = video.readAll();
        // An MP4 box starts with a four-byte big-endian size, then its four-letter type. The name
        // found here therefore lies four bytes into the box, and the size is read from just before
        // it.
        const qsizetype media = bytes.indexOf("mdat");
        ASSERT_GT(media, 0);
        const auto* size = reinterpret_cast<const uchar*>(bytes.constData() + media - 4);
        // The size counts from the start of the box, header included, hence `media - 4` as the
        // base. The top byte is widened before its shift because 128 or more shifted by 24 does
        // not fit an int.
        const qsizetype end = media - 4 + ((qsizetype(size[0]) << 24) | (size[1] << 16) | (size[2] << 8) | size[3]);
        ASSERT_LE(end, bytes.size());
        // The eight header bytes stay and just the contents become zeros, so the file keeps its
        // length and the boxes after it keep their places. With the name at 44 and a size of 1000,
        // the box spans 40 to 1040; the first 48 bytes are kept and 1040 - 44 - 4 = 992 zeros
        // follow.
        const QByteArray broken = bytes.left(media + 4) + QByteArray(end - media - 4, '\0') + bytes.mid(end);
        f.file(u"broken.mp4"_s, broken);
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    static QUrl url(const QString& name) { return QUrl::fromLocalFile(*folder / name); }

    // The stop answers false throughout, so an empty result here means that the scan found nothing
    // to read, not that it was stopped.
    static std::optional<Outcome> run(Request request, const Steps& steps = Steps::real())
    {
        return scanNow(request, [] { return false; }, steps);
    }

    // The duration is what the test says, not what the file holds, so it has to agree with the
    // length given to ffmpeg for the expected moments to fall on real frames. Looks, samples and
    // guide keep their defaults unless a test sets them afterwards.
    static Request videoRequest(const QString& name, double duration, QList<double> cuts = {})
    {
        Request request;
        request.url = url(name);
        request.kind = Preflight::Kind::video;
        request.zone = platformZone();
        request.duration = duration;
        request.cuts = std::move(cuts);
        return request;
    }

    // gtest makes a new fixture object for each test, so the folder has to be static to outlive
    // them. The suite owns it: made in SetUpTestSuite, deleted in TearDownTestSuite.
    static inline test::TempFolder* folder = nullptr;
};

// A moment for which no frame could be read has no entry in `marked`, so it is missing from this
// list too rather than standing as a gap.
QList<double> timesOf(const Outcome& outcome)
{
    QList<double> times;
    for (const SafeZoneCheck::Frame& frame : outcome.marked)
        times.append(frame.time);
    return times;
}

} // namespace

TEST_F(SafeZoneScanTest, AVideosTitlesAreFoundOnEachFrameAndTheWorstFrameIsPictured)
{
    const std::optional<Outcome> outcome = run(videoRequest(u"titles.mp4"_s, 10));
    ASSERT_TRUE(outcome);
    // Ten seconds give ten moments, each in the middle of its second. Halves are exact in binary,
    // which is why these times can be compared without a tolerance, here and in the test for 3.5
    // below.
    EXPECT_EQ(timesOf(*outcome), (QList<double>{0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5}));
    EXPECT_EQ(outcome->frames, 10);
    for (const SafeZoneCheck::Frame& frame : outcome->marked) {
        // The two drawn titles take turns and are never on screen together, so one box is right
        // for every frame. ASSERT is needed because `titles[0]` is read next.
        ASSERT_EQ(frame.titles.size(), 1) << frame.time;
        const SafeZoneCheck::Level level = SafeZoneCheck::level(frame.titles[0], platformZone());
        // The low title ends 6 pixels above the bottom edge, at 714 of 720, while the zone ends at
        // 648. Its line lies wholly below the zone, which makes it out and not just touching.
        EXPECT_EQ(level, frame.time == 3.5 ? SafeZoneCheck::Level::out : SafeZoneCheck::Level::ok) << frame.time;
        EXPECT_TRUE(frame.looks.isEmpty());
        EXPECT_FALSE(frame.logo);
    }
    // Titles come first and the logo second. The logo item is there even when no guide was given;
    // it then says why nothing was checked.
    ASSERT_EQ(outcome->items.size(), 2);
    EXPECT_EQ(outcome->items[0].code, u"SAFE_ZONE_TITLES"_s);
    EXPECT_EQ(outcome->items[0].status, Preflight::Status::fail);
    // The label drops the fraction of a second, so the frame at 3.5 reads as 00:03.
    EXPECT_EQ(outcome->items[0].value, u"00:03: titles enter the bottom zone"_s);
    EXPECT_EQ(outcome->items[1].value, u"not checked — no brand guide chosen"_s);

    // The findings name frame 3: the snapshot is its picture at its time.
    ASSERT_TRUE(outcome->snapshot);
    const SafeZoneSnapshot& snapshot = *outcome->snapshot;
    EXPECT_EQ(snapshot.time, 3.5);
    EXPECT_EQ(snapshot.caption, u"Frame at 00:03 · inside Test zone: top 10% · bottom 10% · sides 10%"_s);
    const QImage shown = QImage::fromData(snapshot.jpeg, "JPG");
    // This reference is decoded straight from the video, not through the scan, so the snapshot is
    // held against a frame read independently of it.
    const QImage frame = VideoFrames::frameAt(nativePath(url(u"titles.mp4"_s)), 3.5, kFrameTolerance, kFrameSide);
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(shown.size(), frame.size());
    EXPECT_EQ(QSize(int(snapshot.width), int(snapshot.height)), frame.size());
    EXPECT_EQ(std::max(frame.width(), frame.height()), kFrameSide);
    ASSERT_EQ(snapshot.boxes.size(), 1);
    EXPECT_TRUE(snapshot.boxes[0].bad);
    // The picture is that frame's (JPEG at quality 80 stays close to it).
    double difference = 0;
    const QImage a = shown.convertToFormat(QImage::Format_RGB32);
    const QImage b = frame.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < a.height(); y += 7)
        for (int x = 0; x < a.width(); x += 7)
            difference += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    // The loops sample every seventh pixel both ways, and the divisor is the number of samples:
    // 155 by 87 for a 1080x608 picture. The limit is thus a mean grey difference below 6 of 255.
    // Noise from the JPEG stays under it, while a wrong frame, with its title elsewhere, is meant
    // to push it up.
    EXPECT_LT(difference / ((a.height() / 7 + 1) * (a.width() / 7 + 1)), 6);
}

TEST_F(SafeZoneScanTest, LooksAreMeasuredForEveryTitleWhenAskedFor)
{
    Request request = videoRequest(u"titles.mp4"_s, 10);
    request.looks = true;
    request.samples = 3;
    const std::optional<Outcome> outcome = run(request);
    ASSERT_TRUE(outcome);
    ASSERT_EQ(outcome->frames, 3);
    for (const SafeZoneCheck::Frame& frame : outcome->marked) {
        // `looks` runs parallel to `titles`: entry i describes title i. The list is empty when
        // looks were not asked for, as the first test checks.
        ASSERT_EQ(frame.looks.size(), frame.titles.size());
        ASSERT_EQ(frame.looks.size(), 1);
        // The plate is the black box that `title` has drawtext put behind the words. The words are
        // white, so their red should be near 1; 0.7 leaves room for losses in encoding and at the
        // edges of the letters.
        EXPECT_TRUE(frame.looks[0].plate) << frame.time;
        EXPECT_GT(frame.looks[0].r, 0.7);
        EXPECT_DOUBLE_EQ(frame.looks[0].height, frame.titles[0].height());
    }
}

TEST_F(SafeZoneScanTest, CutsAddAMomentAfterThemAndATimeWithoutAFrameIsSkipped)
{
    const std::optional<Outcome> cut = run(videoRequest(u"cut.mp4"_s, 4, {2.7}));
    ASSERT_TRUE(cut);
    const QList<double> times = timesOf(*cut);
    // Four seconds give the four half-second moments; the cut at 2.7 adds one 0.2 s after it,
    // sorted in among them. The comparison needs a tolerance because 2.7 + 0.2 need not be the
    // same double as 2.9.
    const QList<double> expected{0.5, 1.5, 2.5, 2.9, 3.5};
    ASSERT_EQ(times.size(), expected.size());
    for (qsizetype i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], expected[i], 1e-9);

    // The third moment (2.5 s) lies in the gap: one frame fewer.
    const std::optional<Outcome> gap = run(videoRequest(u"gap.mp4"_s, 5));
    ASSERT_TRUE(gap);
    // The frames nearest to 2.5 are those at 2.16 and 2.84, both 0.34 s away. That is too far to
    // stand in for the moment, so it is left out instead of showing a neighbour under a wrong
    // time.
    EXPECT_EQ(timesOf(*gap), (QList<double>{0.5, 1.5, 3.5, 4.5}));
    EXPECT_EQ(gap->frames, 4);
}

TEST_F(SafeZoneScanTest, AShortAndALongClipAreReadAtTheirEvenMoments)
{
    const std::optional<Outcome> brief = run(videoRequest(u"short.mp4"_s, 0.5));
    ASSERT_TRUE(brief);
    // Half a second still gets one moment, in its middle.
    EXPECT_EQ(timesOf(*brief), QList<double>{0.25});

    const std::optional<Outcome> minute = run(videoRequest(u"minute.mp4"_s, 60));
    ASSERT_TRUE(minute);
    const QList<double> times = timesOf(*minute);
    // A minute is not read once a second: the moments stop at 40, spread evenly. 60 / 40 is 1.5 s
    // apart, starting half a step in at 0.75 and ending at 0.75 + 39 * 1.5 = 59.25.
    ASSERT_EQ(times.size(), 40);
    for (qsizetype j = 0; j < times.size(); ++j)
        EXPECT_NEAR(times[j], 0.75 + 1.5 * j, 1e-9);
    ASSERT_TRUE(minute->snapshot);
    // A frame smaller than the size limit keeps its size and is not blown up.
    EXPECT_EQ(QImage::fromData(minute->snapshot->jpeg, "JPG").size(), QSize(320, 180));
}

TEST_F(SafeZoneScanTest, AVideoWithoutAnyReadableFrameHasNoOutcome)
{
    // Three different failures give the same empty result: a well-formed file whose pictures do
    // not decode, a path with no file, and a file that is no video. One unreadable moment among
    // readable ones is merely skipped, as the gap video shows.
    EXPECT_FALSE(run(videoRequest(u"broken.mp4"_s, 10)));
    EXPECT_FALSE(run(videoRequest(u"missing.mp4"_s, 10)));
    folder->file(u"text.mp4"_s, "not a video at all");
    EXPECT_FALSE(run(videoRequest(u"text.mp4"_s, 10)));
}

TEST_F(SafeZoneScanTest, APhoneVideoIsReadUpright)
{
    const std::optional<Outcome> outcome = run(videoRequest(u"phone.mp4"_s, 2));
    ASSERT_TRUE(outcome);
    ASSERT_TRUE(outcome->snapshot);
    // The limit applies to the longer side, which is the height once the turn is applied. Read as
    // stored, the width would be the longer one and both checks would fail.
    EXPECT_EQ(outcome->snapshot->height, kFrameSide);
    EXPECT_LT(outcome->snapshot->width, outcome->snapshot->height);
    ASSERT_EQ(outcome->marked.size(), 2);
    for (const SafeZoneCheck::Frame& frame : outcome->marked) {
        ASSERT_EQ(frame.titles.size(), 1) << frame.time;
        // Read upright, the line is wide and low, half-way down.
        EXPECT_GT(frame.titles[0].width(), 3 * frame.titles[0].height());
        EXPECT_NEAR(frame.titles[0].center().y(), 0.51, 0.05);
        EXPECT_NEAR(frame.titles[0].center().x(), 0.5, 0.03);
    }
}

TEST_F(SafeZoneScanTest, AStillIsOneFrameCaptionedAsThePicture)
{
    // A title crossing the right edge of the zone by a small part.
    QImage picture(1600, 900, QImage::Format_RGB32);
    picture.fill(QColor(20, 60, 40));
    {
        // The inner scope ends the painter before the picture is saved and encoded.
        QPainter painter(&picture);
        QFont font(u"DejaVu Sans"_s);
        font.setPixelSize(54);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        const QString words = u"Touching the edge"_s;
        const QRect tight = painter.fontMetrics().tightBoundingRect(words);
        // 8 % of the line beyond x = 0.9.
        const double right = 0.9 * 1600 + 0.08 * tight.width();
        painter.drawText(QPointF(right - tight.right(), 450), words);
    }
    picture.save(*folder / u"still.png"_s);
    Request request;
    request.url = url(u"still.png"_s);
    request.kind = Preflight::Kind::image;
    request.zone = platformZone();
    const std::optional<Outcome> outcome = run(request);
    ASSERT_TRUE(outcome);
    ASSERT_EQ(outcome->frames, 1);
    // A still has no moment of its own: its frame carries time 0, while the snapshot below has no
    // time at all, which is what changes the caption and drops the clock from the finding.
    EXPECT_EQ(outcome->marked[0].time, 0);
    ASSERT_EQ(outcome->marked[0].titles.size(), 1);
    EXPECT_EQ(SafeZoneCheck::level(outcome->marked[0].titles[0], platformZone()), SafeZoneCheck::Level::touch);
    EXPECT_EQ(outcome->items[0].value, u"titles enter the right zone"_s);
    // Touching gives a warning, where the title wholly outside in the first test gives a failure.
    EXPECT_EQ(outcome->items[0].status, Preflight::Status::warn);
    ASSERT_TRUE(outcome->snapshot);
    EXPECT_FALSE(outcome->snapshot->time);
    EXPECT_EQ(outcome->snapshot->caption, u"The picture · inside Test zone: top 10% · bottom 10% · sides 10%"_s);
    // 900 * 1080 / 1600 is 607.5, which is rounded up to 608.
    EXPECT_EQ(QSize(int(outcome->snapshot->width), int(outcome->snapshot->height)), QSize(1080, 608));

    // The same picture as HEIC, where this libheif can write it.
    if (HeifImages::canEncode(HeifImages::Codec::hevc)) {
        // The encoding is lossy, so the result is checked by the number of titles and the width,
        // not by exact boxes.
        const std::optional<QByteArray> heic = HeifImages::encode(picture, HeifImages::Codec::hevc, 90);
        ASSERT_TRUE(heic);
        folder->file(u"still.heic"_s, *heic);
        request.url = url(u"still.heic"_s);
        const std::optional<Outcome> fromHeic = run(request);
        ASSERT_TRUE(fromHeic);
        ASSERT_EQ(fromHeic->frames, 1);
        EXPECT_EQ(fromHeic->marked[0].titles.size(), 1);
        EXPECT_EQ(fromHeic->snapshot->width, 1080);
    }

    request.url = url(u"nothing.png"_s);
    EXPECT_FALSE(run(request));
}

TEST_F(SafeZoneScanTest, TheGuidesFirstReadableLogoIsFoundAndUnreadableOnesAreNamed)
{
    const QString unreadable1 = folder->file(u"guide/mark.png"_s, "not a picture");
    const QString unreadable2 = folder->file(u"guide/mark.pdf"_s, "%PDF-1.4 broken");
    const QString readable = *folder / u"logo.png"_s;
    Request request = videoRequest(u"logo.mp4"_s, 3);

    // The first two files cannot be read; the third is never tried.
    request.guide = Guide{u"Brand"_s, {QUrl::fromLocalFile(unreadable1), QUrl::fromLocalFile(unreadable2),
                                        QUrl::fromLocalFile(readable)}};
    std::optional<Outcome> outcome = run(request);
    ASSERT_TRUE(outcome);
    ASSERT_EQ(outcome->items.size(), 2);
    // With both tried files unreadable, the finding names the first of them, not the last one
    // tried.
    EXPECT_EQ(outcome->items[1].value, u"not checked — the logo file “mark.png” of “Brand” can't be read"_s);
    for (const SafeZoneCheck::Frame& frame : outcome->marked)
        EXPECT_FALSE(frame.logo);

    // The second file is read when the first is not.
    request.guide = Guide{u"Brand"_s, {QUrl::fromLocalFile(unreadable1), QUrl::fromLocalFile(readable)}};
    outcome = run(request);
    ASSERT_TRUE(outcome);
    ASSERT_EQ(outcome->marked.size(), 3);
    for (const SafeZoneCheck::Frame& frame : outcome->marked) {
        ASSERT_TRUE(frame.logo) << frame.time;
        // Positions are fractions of the frame. The logo was pasted at pixel 16 and is 240 wide in
        // a 1280x720 video; 0.02 of the width allows about 25 pixels of error.
        EXPECT_NEAR(frame.logo->x(), 16.0 / 1280, 0.02);
        EXPECT_NEAR(frame.logo->y(), 16.0 / 720, 0.03);
        EXPECT_NEAR(frame.logo->width(), 240.0 / 1280, 0.03);
    }
    EXPECT_EQ(outcome->items[1].code, u"SAFE_ZONE_LOGO"_s);
    // The zone starts at 128 across and 72 down. The 240x120 logo spans 16 to 256 and 16 to 136,
    // so just 128 by 64 pixels of it are inside, about 28 %; that much outside is a failure.
    EXPECT_EQ(outcome->items[1].status, Preflight::Status::fail);
    // The logo is flagged at 0.5, 1.5 and 2.5, which makes one run whose ends read 00:00 and
    // 00:02.
    EXPECT_EQ(outcome->items[1].value, u"00:00–00:02: the logo enters the top and left zones"_s);
    ASSERT_TRUE(outcome->snapshot);
    ASSERT_FALSE(outcome->snapshot->boxes.isEmpty());
    // The logo's box comes after those of the titles. How many titles come before it is left open,
    // since lines may be read into testsrc's pattern.
    EXPECT_TRUE(outcome->snapshot->boxes.last().logo);

    // A guide without logo files.
    request.guide = Guide{u"Brand"_s, {}};
    outcome = run(request);
    ASSERT_TRUE(outcome);
    // A guide with an empty list is worded differently from having no guide at all.
    EXPECT_EQ(outcome->items[1].value, u"not checked — “Brand” has no logo file"_s);
}

TEST_F(SafeZoneScanTest, APdfLogoIsDrawnAndFound)
{
    // The logo on a white page of its own size, and pasted on white.
    const QImage onWhite = test::logoPicture(Qt::white);
    onWhite.save(*folder / u"white-logo.png"_s);
    {
        // At 72 dots per inch a point is one unit for the painter, so the drawing fills the
        // 240x120 point page exactly once the margins are gone. The painter is declared after the
        // writer and so ends first, and both are gone before the file is read.
        QPdfWriter pdf(*folder / u"logo.pdf"_s);
        pdf.setResolution(72);
        pdf.setPageSize(QPageSize(QSizeF(240, 120), QPageSize::Point));
        pdf.setPageMargins(QMarginsF());
        QPainter painter(&pdf);
        painter.drawImage(QRectF(0, 0, 240, 120), onWhite);
    }
    ASSERT_TRUE(logoImage(QUrl::fromLocalFile(*folder / u"logo.pdf"_s)));
    // The page is twice as wide as high, so its width is the side scaled to the limit, whatever
    // resolution the writer was given.
    EXPECT_EQ(std::max(logoImage(QUrl::fromLocalFile(*folder / u"logo.pdf"_s))->width(), 0), kLogoSide);
    ASSERT_TRUE(test::makeWithFfmpeg(
        *folder / u"white-logo.mp4"_s,
        QStringList{"-f", "lavfi", "-i", "testsrc=size=1280x720:rate=25:duration=1", "-i", *folder / u"white-logo.png"_s,
                    "-filter_complex", "[0:v][1:v]overlay=x=600:y=300"} +
            encoded()));
    Request request = videoRequest(u"white-logo.mp4"_s, 1);
    request.guide = Guide{u"Brand"_s, {QUrl::fromLocalFile(*folder / u"logo.pdf"_s)}};
    const std::optional<Outcome> outcome = run(request);
    ASSERT_TRUE(outcome);
    ASSERT_EQ(outcome->marked.size(), 1);
    ASSERT_TRUE(outcome->marked[0].logo);
    // The logo was pasted at 600, 300, so its centre is at 600 + 120 and 300 + 60.
    EXPECT_NEAR(outcome->marked[0].logo->center().x(), 720.0 / 1280, 0.02);
    EXPECT_NEAR(outcome->marked[0].logo->center().y(), 360.0 / 720, 0.03);
    EXPECT_EQ(outcome->items[1].value, u"logo inside the zone on all 1 frame where it appears"_s);
}

TEST_F(SafeZoneScanTest, TheStrongestMatchWinsAndTheEarlierAmongEquals)
{
    const TemplateMatch::Peak low{0.7f, QRectF(0.1, 0.1, 0.2, 0.2)};
    const TemplateMatch::Peak high{0.9f, QRectF(0.5, 0.5, 0.2, 0.2)};
    // The answer is an index into the list as given, empty entries counted, so a lone match behind
    // an empty entry is number 1. It is empty when no entry holds a match. A later match has to be
    // strictly stronger to replace an earlier one.
    EXPECT_EQ(strongest({}), std::nullopt);
    EXPECT_EQ(strongest({std::nullopt, std::nullopt}), std::nullopt);
    EXPECT_EQ(strongest({low, high}), 1);
    EXPECT_EQ(strongest({high, low}), 0);
    EXPECT_EQ(strongest({std::nullopt, low}), 1);
    EXPECT_EQ(strongest({high, high}), 0);
    EXPECT_EQ(strongest({low, high, high}), 1);
}

TEST_F(SafeZoneScanTest, LinesLowerThanTheTitleHeightAreNoTitles)
{
    const QList<QRectF> boxes = {QRectF(0.1, 0.1, 0.5, 0.0119), QRectF(0.1, 0.3, 0.5, 0.012),
                                 QRectF(0.1, 0.5, 0.5, 0.2), QRectF(0.1, 0.8, 0.5, 0.005)};
    // The limit is 0.012 of the picture's height and belongs to the titles: 0.0119 is dropped,
    // 0.012 is kept. QRectF stores the height as it is given, so the limit compares exactly. The
    // boxes that stay keep their order.
    EXPECT_EQ(tallEnough(boxes), (QList<QRectF>{boxes[1], boxes[2]}));
}

TEST_F(SafeZoneScanTest, FramesAreMeasuredInBatchesOfFourAndKeptInTimeOrder)
{
    // What happened, in order: "r" a frame read, "m" a frame measured
    // (when it finished). Each frame of a batch finishes only after the
    // later frames of its batch, so answers come back last first.
    const Steps real = Steps::real();
    // Guards `events` and `done`, which are touched by several measuring threads and by the
    // reading side. The two counters are atomic and need no lock.
    std::mutex lock;
    std::condition_variable finished;
    QList<std::pair<char, double>> events;
    std::set<double> done;
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    const QList<double> times{0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5};
    Steps steps = real;
    steps.readFrame = [&](const QUrl& video, double seconds) {
        const std::lock_guard<std::mutex> held(lock);
        events.append({'r', seconds});
        return real.readFrame(video, seconds);
    };
    steps.measureFrame = [&](const QImage& picture, const Templates& templates, bool looks, double time) {
        const int now = ++running;
        // Raises `most` to `now` unless another thread has already stored as much. A failed
        // exchange reloads `seen`, so the loop tries again only while the stored value is still
        // smaller.
        for (int seen = most; seen < now && !most.compare_exchange_weak(seen, now);) {
        }
        SafeZoneCheck::Frame frame = real.measureFrame(picture, templates, looks, time);
        const qsizetype index = times.indexOf(time);
        // The last frame of this one's batch, cut off at the end of the list. Index 5 gives (1 +
        // 1) * 4 - 1 = 7; index 8 would give 11 and gets 9.
        const qsizetype last = std::min<qsizetype>((index / 4 + 1) * 4, times.size()) - 1;
        std::unique_lock<std::mutex> held(lock);
        // A pool too small to run a batch at once only loses the order.
        finished.wait_for(held, std::chrono::seconds(30), [&] {
            for (qsizetype later = index + 1; later <= last; ++later) {
                if (!done.contains(times[later]))
                    return false;
            }
            return true;
        });
        done.insert(time);
        events.append({'m', time});
        // The count goes down before the frame is handed back, so a frame of the next batch cannot
        // find it still raised and push `most` past 4.
        --running;
        finished.notify_all();
        return frame;
    };
    const std::optional<Outcome> outcome = run(videoRequest(u"titles.mp4"_s, 10), steps);
    ASSERT_TRUE(outcome);
    // The frames finish last first within a batch, yet the outcome lists them by time. This and
    // the limit of four at once hold for a pool of any size.
    EXPECT_EQ(timesOf(*outcome), times);
    EXPECT_LE(most, 4);
    const QList<std::pair<char, double>> expected{
        {'r', 0.5}, {'r', 1.5}, {'r', 2.5}, {'r', 3.5}, {'m', 3.5}, {'m', 2.5}, {'m', 1.5}, {'m', 0.5},
        {'r', 4.5}, {'r', 5.5}, {'r', 6.5}, {'r', 7.5}, {'m', 7.5}, {'m', 6.5}, {'m', 5.5}, {'m', 4.5},
        {'r', 8.5}, {'r', 9.5}, {'m', 9.5}, {'m', 8.5}};
    // The exact order needs a whole batch running at once; with fewer threads the waits run out
    // and the frames finish in another order.
    if (workPool().maxThreadCount() >= 4) {
        EXPECT_EQ(events, expected);
    }
}

TEST_F(SafeZoneScanTest, AStopDuringABatchIsSeenBeforeTheNextButNotAfterTheLast)
{
    const Steps real = Steps::real();
    // 4.5 is in the second of three batches, 8.5 in the last, which holds just 8.5 and 9.5.
    for (const auto& [stopAt, stopped] : {std::pair{4.5, true}, std::pair{8.5, false}}) {
        CancelFlag cancel;
        std::atomic<int> measured{0};
        Steps steps = real;
        steps.measureFrame = [&, stopAt](const QImage& picture, const Templates& templates, bool looks,
                                          double time) {
            if (time == stopAt)
                cancel.cancel();
            ++measured;
            return real.measureFrame(picture, templates, looks, time);
        };
        const std::optional<Outcome> outcome =
            scanNow(videoRequest(u"titles.mp4"_s, 10), [&] { return cancel.isCancelled(); }, steps);
        // A stop in the second batch is seen when the third is about to begin: 4 + 4 frames were
        // measured and the result is dropped. After the last batch nobody asks again, so the
        // finished result is returned although the flag is up.
        EXPECT_EQ(outcome.has_value(), !stopped) << stopAt;
        // The batch that saw the stop finished.
        EXPECT_EQ(measured, stopped ? 8 : 10) << stopAt;
    }
}

TEST_F(SafeZoneScanTest, AStopIsAskedBeforeEveryFrameReadAndEveryBatch)
{
    // "s" the stop asked, "r" a frame read, "m" a frame measured.
    const Steps real = Steps::real();
    std::mutex lock;
    QString events;
    // Takes the lock because measuring threads call it side by side. Frames of a batch may note
    // themselves in any order; the letters are alike, so the string stays the same.
    const auto note = [&](QChar event) {
        const std::lock_guard<std::mutex> held(lock);
        events += event;
    };
    Steps steps = real;
    steps.readFrame = [&](const QUrl& video, double seconds) {
        note(u'r');
        return real.readFrame(video, seconds);
    };
    steps.measureFrame = [&](const QImage& picture, const Templates& templates, bool looks, double time) {
        note(u'm');
        return real.measureFrame(picture, templates, looks, time);
    };
    const auto stop = [&] {
        note(u's');
        return false;
    };
    ASSERT_TRUE(scanNow(videoRequest(u"titles.mp4"_s, 10), stop, steps));
    // Ten frames make batches of 4, 4 and 2. Each batch asks before every read and once more
    // before measuring: `srsrsrsrs` then `mmmm`, twice, and `srsrs` then `mm`.
    EXPECT_EQ(events, u"srsrsrsrsmmmmsrsrsrsrsmmmmsrsrsmm"_s);

    // A still's one batch is asked about too.
    Request still;
    still.url = url(u"blank.png"_s);
    still.kind = Preflight::Kind::image;
    still.zone = platformZone();
    QImage(640, 360, QImage::Format_RGB32).save(*folder / u"blank.png"_s);
    events.clear();
    const auto stopNow = [&] {
        note(u's');
        return true;
    };
    // The first question is already answered with yes, so nothing is measured and there is no
    // second question.
    EXPECT_FALSE(scanNow(still, stopNow, steps));
    EXPECT_EQ(events, u"s"_s);
}

TEST_F(SafeZoneScanTest, TheEntryPointsScanOnTheWorkPoolAndStopByTheirOwnMeans)
{
    const Request request = videoRequest(u"cut.mp4"_s, 4);
    const std::optional<Outcome> plain = test::runTask(scan(request.url, request.kind, request.zone, request.profile,
                                                            {}, 4, std::nullopt, 40, false));
    ASSERT_TRUE(plain);
    // No cuts are passed, so the four seconds give four frames and not the five of the test with
    // the cut.
    EXPECT_EQ(plain->frames, 4);
    EXPECT_GT(plain->seconds, 0);

    int asked = 0;
    EXPECT_FALSE(test::runTask(scan(request.url, request.kind, request.zone, request.profile, {}, 4, std::nullopt,
                                    40, false, std::function<bool()>([&] { return ++asked >= 3; }))));
    // The third question is the one before the third read. The count staying at 3 shows that
    // nothing more is asked once the answer was yes.
    EXPECT_EQ(asked, 3);

    CancelFlag cancel;
    cancel.cancel();
    EXPECT_FALSE(test::runTask(
        scan(request.url, request.kind, request.zone, request.profile, {}, 4, std::nullopt, 40, false, cancel)));
    // The flag was raised before the scan began, which is enough to leave it without a result.
    // Lowered again, the same flag serves a full scan.
    cancel.reset();
    const std::optional<Outcome> flagged = test::runTask(
        scan(request.url, request.kind, request.zone, request.profile, {}, 4, std::nullopt, 40, false, cancel));
    ASSERT_TRUE(flagged);
    // Frames compare by all they hold, so both ways in have to measure the same boxes at the same
    // times.
    EXPECT_EQ(flagged->marked, plain->marked);
}
