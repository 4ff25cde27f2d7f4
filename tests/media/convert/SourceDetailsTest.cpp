/*
 * Describes real files of many kinds and compares the line of text that the user would see. The
 * fixture's helpers make a picture, clip or sound in the temporary folder and return its URL,
 * which line() passes to SourceDetails::describe. A file about which nothing can be said gives no
 * line. Only the video tests look at the whole Found, which also carries the clip's own target
 * format and whether it is silent.
 */
#include "media/convert/SourceDetails.h"

#include "platform/files/NativePath.h"
#include "support/FontFixtures.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"
#include "support/VideoClips.h"

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Found = SourceDetails::Found;
using VideoFormat = MediaConvert::VideoFormat;

// Real files of every group, described as the convert tool lists them.
class SourceDetailsTest : public test::TempFolderTest {
protected:
    QUrl picture(const QString& name, const QImage& image, const char* format)
    {
        const QString path = temp / name;
        EXPECT_TRUE(image.save(path, format));
        return fileURL(path);
    }
    QUrl ffmpeg(const QString& name, const QStringList& arguments)
    {
        const QString path = temp / name;
        EXPECT_TRUE(test::makeWithFfmpeg(path, arguments));
        return fileURL(path);
    }
    // Makes two seconds of a tone, with the channel layout set by a filter. An empty codec list
    // leaves the choice to ffmpeg, which goes by the file's extension.
    QUrl sound(const QString& name, const QString& layout, int rate, const QStringList& codec)
    {
        return ffmpeg(name, QStringList{u"-f"_s, u"lavfi"_s, u"-i"_s,
                                        u"sine=sample_rate=%1:duration=2"_s.arg(rate), u"-af"_s,
                                        u"aformat=channel_layouts="_s + layout}
                                + codec);
    }
    // Drops the rest of the description, so a test that cares about the format or silence calls
    // describe() itself.
    std::optional<QString> line(const QUrl& file) { return SourceDetails::describe(file).line; }
};

QImage withDpi(int width, int height, int dpi)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // QImage keeps dots per metre as whole numbers, so the value is rounded and not cut: 72 /
    // 0.0254 = 2834.65 becomes 2835. Cut to 2834 it would come back as 71.98 dpi.
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    return image;
}

TEST_F(SourceDetailsTest, PicturesTellSizeResolutionColourAndTheTiffsPages)
{
    EXPECT_EQ(line(picture(u"a.jpg"_s, withDpi(400, 300, 300), "jpeg")), u"400 × 300 · 300 dpi · RGB"_s);
    EXPECT_EQ(line(picture(u"b.png"_s, withDpi(64, 48, 72), "png")), u"64 × 48 · 72 dpi · RGB"_s);

    const QUrl one = picture(u"one.tif"_s, withDpi(40, 30, 300), "tiff");
    EXPECT_EQ(line(one), u"40 × 30 · 300 dpi · RGB"_s) << "one page: no pages piece";
    QProcess joining;
    // tiffcp takes its inputs first and the output last; the same one-page file given three times
    // makes three pages.
    joining.start(u"tiffcp"_s, {localPath(one), localPath(one), localPath(one), temp / u"three.tif"_s});
    // The program has to be installed: without it this test fails and is not skipped.
    ASSERT_TRUE(joining.waitForFinished(20'000) && joining.exitCode() == 0) << "tiffcp from libtiff-tools";
    const std::optional<QString> three = line(fileURL(temp / u"three.tif"_s));
    ASSERT_TRUE(three);
    EXPECT_TRUE(three->endsWith(u" · 3 pages, each becomes a file"_s)) << qPrintable(*three);

    // A PNG whose header is cut before its height.
    QByteArray cut = test::solidPicture(20, 10, Qt::red, "png").left(20);
    // The signature, the chunk's length, its type and the width take 8 + 4 + 4 + 4 = 20 bytes, so
    // the height is the first thing missing.
    EXPECT_EQ(line(fileURL(temp.file(u"cut.png"_s, cut))), std::nullopt);
}

TEST_F(SourceDetailsTest, OnlyAPdfOfTheDocumentsIsCountedInPages)
{
    {
        // The inner block matters: the painter goes first and then the writer, and only then is
        // the PDF complete on disk and ready to be read.
        QPdfWriter writer(temp / u"one.pdf"_s);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        painter.drawText(100, 100, u"page"_s);
    }
    EXPECT_EQ(line(fileURL(temp / u"one.pdf"_s)), u"1 page"_s);
    // The same bytes under another extension: pages are counted for a .pdf only, though the
    // content would allow it here.
    QFile::copy(temp / u"one.pdf"_s, temp / u"art.ai"_s);
    EXPECT_EQ(line(fileURL(temp / u"art.ai"_s)), std::nullopt) << "an .ai of PDF data";
    EXPECT_EQ(line(fileURL(temp.file(u"letter.docx"_s, "PK\x03\x04"))), std::nullopt);
    EXPECT_EQ(line(fileURL(temp.file(u"broken.pdf"_s, "%PDF-1.4 no more"))), std::nullopt);
}

TEST_F(SourceDetailsTest, FontsModelsAndWholeReadsWithinTheirLimit)
{
    const QByteArray sans = test::dejavu("DejaVuSans.ttf"), serif = test::dejavu("DejaVuSerif.ttf");
    if (sans.isEmpty() || serif.isEmpty())
        GTEST_SKIP() << "fonts-dejavu-core is not installed.";
    const std::optional<QString> font = line(fileURL(temp.file(u"Sans.ttf"_s, sans)));
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->startsWith(u"DejaVu Sans · "_s) && font->endsWith(u" glyphs"_s)) << qPrintable(*font);
    // A collection holds several fonts, and the first one gives the name. Serif is put first, so a
    // line that starts with the sans font would show the wrong pick.
    const std::optional<QString> first = line(fileURL(temp.file(u"Both.ttc"_s, test::collection(serif, sans))));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->startsWith(u"DejaVu Serif · "_s)) << qPrintable(*first);

    // Eight corners and six four-sided faces. Each face splits into two triangles, which makes the
    // 12 in the line.
    const QByteArray cube = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
                            "f 1 2 3 4\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n";
    EXPECT_EQ(line(fileURL(temp.file(u"cube.obj"_s, cube))), u"1 object · 12 triangles"_s);
    EXPECT_EQ(line(fileURL(temp.file(u"empty.obj"_s, ""))), std::nullopt);

    // Larger than the limit: no line, and nothing of it held.
    for (const QString& name : {u"huge.ttf"_s, u"huge.obj"_s}) {
        const QString path = temp.file(name, "v 0 0 0\n");
        // Growing the file with truncate leaves a hole, so it takes hardly any disk space. One
        // byte over the limit tests the boundary itself.
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), SourceDetails::kMostWholeBytes + 1), 0);
        EXPECT_EQ(line(fileURL(path)), std::nullopt) << qPrintable(name);
    }
}

TEST_F(SourceDetailsTest, SubtitleFilesTellTheirLinesAndWhenTheLastEnds)
{
    // The time is the end of the last line, rounded to the nearest second: 1:05.499 gives 1:05 and
    // 1:02:05.600 gives 1:02:06. LRC gives only a start, and the lyric at 10 s is taken to end at
    // 14 s. A file without timed lines gets no line at all.
    const struct {
        const char* name;
        QByteArray content;
        std::optional<QString> line;
    } table[] = {
        {"talk.srt", "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:01:04,000 --> 00:01:05,499\nB\n", u"2 lines · 1:05"_s},
        {"long.vtt", "WEBVTT\n\n1:02:05.500 --> 1:02:05.600\nLate\n", u"1 line · 1:02:06"_s},
        {"song.lrc", "[00:10.00]Only\n", u"1 line · 0:14"_s},
        {"header.vtt", "WEBVTT\n\nNOTE nothing timed\n", std::nullopt},
        {"binary.srt", QByteArray("\xFF\xFE\x31", 3), std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(line(fileURL(temp.file(QString::fromUtf8(row.name), row.content))), row.line) << row.name;
}

TEST_F(SourceDetailsTest, VideosTellFrameRateLengthCodecTheirOwnFormatAndSilence)
{
    const QUrl silent = fileURL(temp / u"clip.mp4"_s);
    ASSERT_TRUE(test::makeClip(localPath(silent), {QSize(320, 180), 2}));
    // Two seconds read 00:02:00, so the seconds stand in the middle field and not in the last. The
    // final true marks the clip as silent.
    EXPECT_EQ(SourceDetails::describe(silent),
              (Found{u"320 × 180 · 25 fps · 00:02:00 · H.264 · no\u00A0sound"_s, VideoFormat::mp4H264, true}));

    const QUrl turned = ffmpeg(u"phone.mp4"_s, {u"-i"_s, localPath(silent), u"-c"_s, u"copy"_s,
                                                u"-metadata:s:v:0"_s, u"rotate=90"_s});
    // value_or keeps a missing line from being dereferenced; the check then fails on an empty
    // string.
    EXPECT_TRUE(line(turned).value_or(QString()).startsWith(u"180 × 320 · "_s)) << qPrintable(line(turned).value_or(QString()));

    const QUrl sounding = fileURL(temp / u"talk.mkv"_s);
    test::Clip clip{QSize(64, 48), 1};
    clip.sound = true;
    // 30000 / 1001 = 29.97003, shown with two decimals, while the 25 fps above is shown with none.
    clip.extra = {u"-r"_s, u"30000/1001"_s};
    ASSERT_TRUE(test::makeClip(localPath(sounding), clip));
    EXPECT_EQ(SourceDetails::describe(sounding), (Found{u"64 × 48 · 29.97 fps · 00:01:00 · H.264"_s, std::nullopt, false}))
        << "H.264 in Matroska is no target format";

    const QUrl prores = fileURL(temp / u"master.mov"_s);
    test::Clip hq{QSize(64, 48), 1};
    hq.codec = u"prores_ks"_s;
    hq.pixelFormat = u"yuv422p10le"_s;
    hq.extra = {u"-profile:v"_s, u"3"_s};
    ASSERT_TRUE(test::makeClip(localPath(prores), hq));
    const Found master = SourceDetails::describe(prores);
    // Profile 3 is the HQ variant. The line names it exactly, while the format it is matched to is
    // the plain ProRes 422 target.
    EXPECT_EQ(master.ownVideo, VideoFormat::movProRes422);
    EXPECT_TRUE(master.line.value_or(QString()).contains(u" · ProRes 422 HQ · "_s)) << qPrintable(master.line.value_or(QString()));
}

TEST_F(SourceDetailsTest, SoundsTellRateChannelsLengthAndCodec)
{
    // One and two channels are told by name, and the six of 5.1 as a count. Two rows name no
    // codec: WAV then holds PCM and FLAC its own codec.
    const struct {
        QString name;
        QString layout;
        int rate;
        QStringList codec;
        QString line;
    } cases[] = {
        {u"a.m4a"_s, u"stereo"_s, 44100, {u"-c:a"_s, u"aac"_s}, u"44100 Hz · stereo · 00:02:00 · AAC"_s},
        {u"b.wav"_s, u"5.1"_s, 48000, {}, u"48000 Hz · 6 ch · 00:02:00 · PCM"_s},
        {u"c.flac"_s, u"mono"_s, 22050, {}, u"22050 Hz · mono · 00:02:00 · FLAC"_s},
        {u"d.ogg"_s, u"stereo"_s, 48000, {u"-c:a"_s, u"libopus"_s}, u"48000 Hz · stereo · 00:02:00 · Opus"_s},
    };
    for (const auto& each : cases)
        EXPECT_EQ(line(sound(each.name, each.layout, each.rate, each.codec)), each.line) << qPrintable(each.name);
}

TEST_F(SourceDetailsTest, MediaThatCannotBeReadShowsOnlyAZeroLengthAndNothingHangs)
{
    // For sound and video a file that cannot be read still gives a line, with a length of zero; a
    // picture in the same state gives none.
    EXPECT_EQ(line(fileURL(temp.file(u"zeros.mp3"_s, QByteArray(4096, '\0')))), u"00:00:00"_s);
    // Nobody ever writes to the pipe, so a plain blocking open would hang the test here.
    const QString pipe = temp / u"pipe.mp4"_s;
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(line(fileURL(pipe)), u"00:00:00"_s);
    const QString picturePipe = temp / u"pipe.png"_s;
    ASSERT_EQ(::mkfifo(QFile::encodeName(picturePipe).constData(), 0600), 0);
    EXPECT_EQ(line(fileURL(picturePipe)), std::nullopt);
    // An extension that belongs to no known group gives no line, whatever the file holds.
    EXPECT_EQ(line(fileURL(temp.file(u"notes.xyz"_s, "text"))), std::nullopt);
}

} // namespace
} // namespace tarnwick
