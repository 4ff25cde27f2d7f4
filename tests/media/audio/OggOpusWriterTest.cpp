/*
 * Checks the Ogg Opus files that writeOggOpus() makes, down to the bytes of their pages. The
 * fixture has ffmpeg make the source sounds, write() converts them into the folder out, pages()
 * takes the result apart with libogg and opusHead() reads the fields of the first packet. Later
 * tests put a shell script in ffmpeg's place that hangs, fails or stalls, then check the error's
 * reason and that the folder is left empty. Both ffmpeg and ffprobe have to be installed.
 */
#include "media/audio/OggOpusWriter.h"

#include "media/audio/AudioConvert.h"
#include "media/convert/ConvertError.h"
#include "media/convert/MediaTools.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtEndian>

#include <ogg/ogg.h>

#include <array>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {
namespace {

// The Ogg page checksum, worked out here from its definition (polynomial
// 0x04C11DB7, not reflected, no initial value or final XOR) so that the
// pages libogg makes are checked against an independent reckoning.
quint32 oggCrc(QByteArrayView bytes)
{
    // Each entry is the remainder left by one byte value after eight shifts from the top of the
    // register. The table is a static local, so it is worked out once, on the first call.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> made{};
        for (quint32 index = 0; index < 256; ++index) {
            quint32 value = index << 24;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 0x80000000u) ? (value << 1) ^ 0x04C11DB7u : value << 1;
            made[index] = value;
        }
        return made;
    }();
    quint32 crc = 0;
    // The top byte about to be shifted out is combined with the next input byte, and the table
    // entry for the two replaces eight single-bit steps.
    for (const char byte : bytes)
        crc = (crc << 8) ^ table[((crc >> 24) ^ quint8(byte)) & 0xff];
    return crc;
}

struct Page {
    QByteArray bytes;  // header and body
    int headerType = 0;
    qint64 granule = 0;
    quint32 serial = 0;
    long sequence = 0;
    int packets = 0;  // packets that end on the page
    // The number of entries in the page's segment table. A packet takes one entry for each full
    // 255 bytes and one more to close it, so a packet of 300 bytes takes two.
    int lacing = 0;
    // The packets completed by reading this page in: one that began on an earlier page is listed
    // where it ends.
    QList<QByteArray> packetData;
};

// Every page of an Ogg file, as libogg reads them.
QList<Page> pages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return {};
    }
    const QByteArray data = file.readAll();
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, long(data.size()));
    std::memcpy(buffer, data.constData(), size_t(data.size()));
    ogg_sync_wrote(&sync, long(data.size()));
    QList<Page> found;
    ogg_page page;
    ogg_stream_state stream;
    bool streamOpen = false;
    // The whole file is in the buffer already, so a return of 0, more data wanted, means the end.
    // A return of -1, bytes skipped, ends the loop too, so a damaged file shows up as too few
    // pages.
    while (ogg_sync_pageout(&sync, &page) == 1) {
        Page made;
        // The page points into libogg's own buffer, so its bytes are copied before the next page
        // is asked for.
        made.bytes = QByteArray(reinterpret_cast<const char*>(page.header), page.header_len)
            + QByteArray(reinterpret_cast<const char*>(page.body), page.body_len);
        // A byte of flags: 1 for a page that continues a packet, 2 for the first page of a stream,
        // 4 for the last.
        made.headerType = page.header[5];
        made.granule = ogg_page_granulepos(&page);
        made.serial = quint32(ogg_page_serialno(&page));
        made.sequence = ogg_page_pageno(&page);
        made.packets = ogg_page_packets(&page);
        made.lacing = page.header[26];
        // The stream state needs a serial number, which is known only once the first page has been
        // read. libogg then refuses pages with another serial, so those would be listed without
        // packets.
        if (!streamOpen) {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            streamOpen = true;
        }
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        while (ogg_stream_packetout(&stream, &packet) == 1)
            made.packetData.append(QByteArray(reinterpret_cast<const char*>(packet.packet), packet.bytes));
        found.append(made);
    }
    if (streamOpen)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return found;
}

struct OpusHead {
    int channels = 0;
    int preSkip = 0;
    quint32 inputRate = 0;
};

OpusHead opusHead(const Page& first)
{
    // For a page without packets, value(0) gives an empty array, which the length check below
    // turns into a test failure.
    const QByteArray& packet = first.packetData.value(0);
    // Nineteen bytes is the length of the header without a channel mapping table. The channel
    // count is at byte 9, the pre-skip at 10 and the input rate at 12, both little-endian.
    if (packet.size() != 19 || !packet.startsWith("OpusHead")) {
        ADD_FAILURE() << "the first packet is no OpusHead";
        return {};
    }
    return {quint8(packet[9]), qFromLittleEndian<quint16>(packet.constData() + 10),
            qFromLittleEndian<quint32>(packet.constData() + 12)};
}

class OggOpusWriterTest : public test::TempFolderTest {
protected:
    void SetUp() override { out = temp.folder(u"Out"_s); }

    QString sound(const QString& name, int rate, const QString& layout, const QString& length)
    {
        // The length is a number of samples, not seconds. The sine source has no end of its own,
        // so atrim both stops ffmpeg and fixes the exact sample count from which the tests work
        // out the last granule position.
        const QString path = temp / name;
        test::makeWithFfmpeg(path, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=frequency=997:sample_rate=%1"_s.arg(rate),
                                    u"-af"_s, u"atrim=end_sample=%1,aformat=channel_layouts=%2"_s.arg(length, layout)});
        return path;
    }

    QUrl write(const QString& source, const QString& name, int bitrate = 128000,
               const AudioTools& tools = AudioTools::found())
    {
        // No progress callback is given, and the cancel check always answers no.
        return writeOggOpus(QUrl::fromLocalFile(source), QUrl::fromLocalFile(out + u'/' + name), bitrate, {},
                            [] { return false; }, tools);
    }

    QUrl fakeFfmpeg(const QByteArray& body)
    {
        // The script ignores its arguments and writes to standard output, as the decoder would.
        // The execute permission is needed for it to start at all.
        const QString path = temp.file(u"bin/ffmpeg"_s, "#!/bin/sh\n" + body);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return QUrl::fromLocalFile(path);
    }

    QStringList outEntries() const
    {
        // Hidden and system entries are listed too, so a temporary file left under a dotted name
        // would be noticed.
        return QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QString out;
};

TEST(OggCrcTest, TheCheckValueOfTheNineDigitsIsTheOggOne)
{
    // A known answer tests the table first: a mistake in it would otherwise look like bad
    // checksums in the written files.
    EXPECT_EQ(oggCrc("123456789"), 0x89A1897Fu);
}

TEST(OggOpusInputRateTest, RatesAreRoundedHalvesAwayFromZero)
{
    EXPECT_EQ(opusInputRate(44100), 44100);
    // Rounding halves to even would give 44100 here, so this row tells the two ways apart.
    EXPECT_EQ(opusInputRate(44100.5), 44101);
    EXPECT_EQ(opusInputRate(44100.4), 44100);
    EXPECT_EQ(opusInputRate(7999.5), 8000);
}

TEST_F(OggOpusWriterTest, PagesAreSoundOggWithTheHeadersTheChannelsAndTheInputRate)
{
    // The 5.1 source comes out as two channels. The header keeps the source's rate, although Opus
    // counts its positions at 48 kHz.
    const struct {
        QString layout;
        int rate;
        int channels;
    } cases[] = {{u"mono"_s, 44100, 1}, {u"stereo"_s, 48000, 2}, {u"5.1"_s, 44100, 2}, {u"mono"_s, 8000, 1}};
    for (const auto& test : cases) {
        const QString name = u"%1-%2"_s.arg(test.layout).arg(test.rate);
        SCOPED_TRACE(name.toStdString());
        // Half the rate in samples is half a second for each row: 22050 at 44100 Hz and 4000 at
        // 8000 Hz both end at 24000 when counted at 48 kHz, which lets one expected granule serve
        // them all.
        const QString source = sound(name + u".wav"_s, test.rate, test.layout, QString::number(test.rate / 2));
        const QList<Page> read = pages(write(source, name + u".opus"_s).toLocalFile());
        ASSERT_GE(read.size(), 3);
        const OpusHead head = opusHead(read[0]);
        EXPECT_EQ(head.channels, test.channels);
        EXPECT_EQ(head.inputRate, quint32(test.rate));
        EXPECT_GT(head.preSkip, 0);
        EXPECT_EQ(read[0].headerType, 2);
        EXPECT_EQ(read[0].granule, 0);
        ASSERT_EQ(read[1].packetData.size(), 1);
        const QByteArray& tags = read[1].packetData[0];
        EXPECT_TRUE(tags.startsWith("OpusTags"));
        EXPECT_TRUE(tags.contains("ENCODER=Tarnwick"));
        for (const Page& page : read) {
            EXPECT_EQ(page.serial, read[0].serial);
            EXPECT_LE(page.lacing, 255);
            QByteArray zeroed = page.bytes;
            // The checksum field, bytes 22 to 25, counts as zero while the checksum is worked out,
            // so it is cleared in a copy and then compared with the page's own value.
            std::memset(zeroed.data() + 22, 0, 4);
            EXPECT_EQ(oggCrc(zeroed), qFromLittleEndian<quint32>(page.bytes.constData() + 22)) << page.sequence;
        }
        for (qsizetype index = 0; index < read.size(); ++index)
            EXPECT_EQ(read[index].sequence, index);
        EXPECT_EQ(read.back().headerType, 4);
        // Half a second at 48 kHz, with the encoder's delay before it.
        EXPECT_EQ(read.back().granule, 24000 + head.preSkip);

        QProcess probe;
        probe.start(u"ffprobe"_s, {u"-v"_s, u"error"_s, u"-show_entries"_s, u"stream=codec_name,channels"_s,
                                   u"-of"_s, u"csv=p=0"_s, out + u'/' + name + u".opus"_s});
        ASSERT_TRUE(probe.waitForFinished(30'000));
        EXPECT_EQ(probe.readAllStandardOutput().trimmed(), "opus," + QByteArray::number(test.channels));
        // With -v error ffprobe prints just its complaints, so the empty output matters as much as
        // the right codec and channels.
        EXPECT_EQ(probe.readAllStandardError(), "");
    }
}

TEST_F(OggOpusWriterTest, AudioPagesHoldASecondOfPacketsAndTheLastEndsTheStream)
{
    // 120 packets of 20 ms once the encoder's delay is counted in.
    const QString first = sound(u"probe.wav"_s, 48000, u"mono"_s, u"48000"_s);
    // The delay belongs to the encoder, so it is read from a trial file instead of being assumed.
    const int preSkip = opusHead(pages(write(first, u"probe.opus"_s).toLocalFile())[0]).preSkip;
    // A packet of 20 ms is 960 samples at 48 kHz, so 120 of them hold 115200. The delay takes up
    // part of that: with a pre-skip of 312, for example, 114888 samples of sound fill the packets
    // exactly.
    const int frames = 120 * 960 - preSkip;
    const QString source = sound(u"long.wav"_s, 48000, u"mono"_s, QString::number(frames));
    const QList<Page> read = pages(write(source, u"long.opus"_s).toLocalFile());
    // Two header pages and three of sound. The sound pages end at 50 * 960 = 48000, at 96000 and,
    // after 20 more packets, at 115200.
    ASSERT_EQ(read.size(), 5);
    QList<int> packets;
    for (qsizetype index = 2; index < read.size(); ++index)
        packets.append(read[index].packets);
    EXPECT_EQ(packets, (QList<int>{50, 50, 20}));
    const qint64 end = frames + preSkip;
    EXPECT_EQ(read[2].granule, 48000);
    EXPECT_EQ(read[3].granule, 96000);
    EXPECT_EQ(read[4].granule, end);
    EXPECT_EQ(read[2].headerType, 0);
    EXPECT_EQ(read[3].headerType, 0);
    EXPECT_EQ(read[4].headerType, 4);
}

TEST_F(OggOpusWriterTest, EveryFileHasASerialNumberOfItsOwn)
{
    // The same sound is written twice, so the serial cannot come from the content. If neither file
    // could be read, both serials would be 0 and the test would fail.
    const QString source = sound(u"tone.wav"_s, 48000, u"mono"_s, u"4800"_s);
    const quint32 one = pages(write(source, u"one.opus"_s).toLocalFile()).value(0).serial;
    const quint32 two = pages(write(source, u"two.opus"_s).toLocalFile()).value(0).serial;
    EXPECT_NE(one, two);
}

TEST_F(OggOpusWriterTest, OggAndOpusTargetsAreTheSameStreamAndLoudRequestsAreCapped)
{
    // Noise needs every bit it gets, so the file's size shows the rate used.
    const QString source = temp / u"noise.wav"_s;
    ASSERT_TRUE(test::makeWithFfmpeg(source, {u"-f"_s, u"lavfi"_s, u"-i"_s,
                                              u"anoisesrc=sample_rate=48000:duration=4"_s, u"-ac"_s, u"2"_s}));
    qint64 sizes[2] = {};
    int index = 0;
    for (const AudioFormat format : {AudioFormat::ogg, AudioFormat::opus}) {
        const QUrl written = convertAudio(QUrl::fromLocalFile(source),
                                          QUrl::fromLocalFile(out + u"/noise."_s + format.rawValue()), format,
                                          {320000, {}}, {}, [] { return false; });
        const QList<Page> read = pages(written.toLocalFile());
        ASSERT_FALSE(read.isEmpty());
        EXPECT_EQ(opusHead(read[0]).channels, 2);
        sizes[index++] = QFileInfo(written.toLocalFile()).size();
    }
    // Asked for 320 kbit/s, both are coded as a request of 256 kbit/s is.
    const qint64 capped = QFileInfo(write(source, u"capped.opus"_s, 256000).toLocalFile()).size();
    // Coding at 320 kbit/s would make the file about a quarter larger than at 256, far outside the
    // 2 percent allowed.
    for (const qint64 size : sizes)
        EXPECT_NEAR(double(size), double(capped), double(capped) * 0.02);
}

TEST_F(OggOpusWriterTest, CancellingWhileTheDecoderHangsLeavesNothing)
{
    const QString source = sound(u"tone.wav"_s, 48000, u"mono"_s, u"48000"_s);
    // The script delivers enough for coding to begin, then hangs. The sleep is a child that
    // inherits the output pipe, so ending the shell alone would leave the pipe open.
    const QUrl ffmpeg = fakeFfmpeg("head -c 192000 /dev/zero\nsleep 60 & wait\n");
    std::atomic_bool coded = false;
    const auto begun = std::chrono::steady_clock::now();
    try {
        // The cancel check answers yes only after progress has passed 0, so the cancellation
        // arrives with coding under way. The flag is atomic, so the two callbacks may run on
        // different threads.
        writeOggOpus(QUrl::fromLocalFile(source), QUrl::fromLocalFile(out + u"/tone.opus"_s), 128000,
                     [&](double value) { coded = coded || value > 0; }, [&] { return coded.load(); },
                     {ffmpeg, std::nullopt, {}});
        ADD_FAILURE() << "the conversion was not cancelled";
    } catch (const ConvertError& error) {
        EXPECT_EQ(error.reason(), ConvertError::Reason::cancelled);
    }
    // The limit is half the length of the sleep, so a writer that waited for the child to finish
    // would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(30));
    EXPECT_TRUE(outEntries().isEmpty()) << outEntries().join(u", "_s).toStdString();
}

TEST_F(OggOpusWriterTest, ADecoderThatFailsHalfwayFailsTheConversionAndLeavesNothing)
{
    const QString source = sound(u"tone.wav"_s, 48000, u"mono"_s, u"48000"_s);
    const QUrl ffmpeg = fakeFfmpeg("head -c 96000 /dev/zero\necho 'tone.wav: Invalid data found' >&2\nexit 1\n");
    try {
        write(source, u"tone.opus"_s, 128000, {ffmpeg, std::nullopt, {}});
        ADD_FAILURE() << "the conversion did not fail";
    } catch (const ConvertError& error) {
        EXPECT_EQ(error.reason(), ConvertError::Reason::failed);
        // The name appears twice: the conversion puts it in front, and the script's own error line
        // starts with it.
        EXPECT_EQ(error.message(), u"tone.wav: tone.wav: Invalid data found"_s);
    }
    EXPECT_TRUE(outEntries().isEmpty()) << outEntries().join(u", "_s).toStdString();
}

TEST_F(OggOpusWriterTest, ADecoderThatStallsIsStoppedAtItsDeadline)
{
    const QString source = sound(u"tone.wav"_s, 48000, u"mono"_s, u"4800"_s);
    const QUrl ffmpeg = fakeFfmpeg("head -c 4000 /dev/zero\nsleep 60 & wait\n");
    FfmpegExportSession::Deadlines deadlines;
    // Only the stall limit is shortened, so the test waits 300 ms and the other deadlines keep
    // their defaults. The script sends a few bytes first, so this is a decoder that stops, not one
    // that never starts.
    deadlines.stall = std::chrono::milliseconds(300);
    try {
        write(source, u"tone.opus"_s, 128000, {ffmpeg, std::nullopt, deadlines});
        ADD_FAILURE() << "the conversion did not fail";
    } catch (const ConvertError& error) {
        // Running out of time counts as a failure, not as a cancellation, since nobody asked to
        // stop.
        EXPECT_EQ(error.reason(), ConvertError::Reason::failed);
        EXPECT_TRUE(error.message().contains(u"made no progress"_s)) << error.message().toStdString();
    }
    EXPECT_TRUE(outEntries().isEmpty());
}

} // namespace
} // namespace tarnwick::MediaConvert
