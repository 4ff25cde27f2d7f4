/*
 * Tests the way from subtitle data inside a movie to SubRip files on the disk. The first tests
 * hand single samples and boxes, built as bytes, straight to `sampleText`, `collectPayloads` and
 * `trackCues`. The fixture tests then make whole movies, through ffmpeg in `movie` or byte by byte
 * in `webVTTMovie`, pass them to `extract`, and compare the returned URLs, the listing of the
 * output folder and the written bytes. `box` and `cueBox` serve both groups, and the tests that
 * call `movie` need a working ffmpeg.
 */
#include "media/subtitles/SubtitleExtraction.h"
#include "media/subtitles/SubtitleFailure.h"

#include "SubtitleCues.h"
#include "media/convert/VideoConvert.h"
#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::SubtitleConvert {
namespace {

// A box of the ISO base media file format: its size, its type, its content.
QByteArray box(const char* type, const QByteArray& content)
{
    // The size counts its own four bytes and the four of the type, so `box("payl", "deep")` says
    // 12. It is written with the highest byte first: 0, 0, 0, 12.
    const quint32 size = quint32(content.size() + 8);
    QByteArray made;
    for (int shift = 24; shift >= 0; shift -= 8)
        made.append(char((size >> shift) & 0xFF));
    return made + QByteArray(type, 4) + content;
}

// One WebVTT cue as an MP4 sample stores it. The identifier and the settings are there to be
// ignored: only the `payl` content may turn up in a text.
QByteArray cueBox(const QByteArray& text)
{
    return box("vttc", box("iden", "7") + box("sttg", "align:start") + box("payl", text));
}

TEST(SubtitleSampleTest, WebVTTSamplesGiveTheirPayloadsAndTimedTextItsLengthOfBytes)
{
    // The text ends up under 1000 cue boxes of eight bytes each, 8012 bytes in all. The sizes are
    // correct, so it is the depth alone that makes the result empty; recursion without a limit
    // could use up the stack.
    QByteArray deep = box("payl", "deep");
    for (int level = 0; level < 1000; ++level)
        deep = box("vttc", deep);
    // 3GPP text begins with its length in two bytes, high byte first: `\0\5Hello` gives five
    // bytes, while a length of 6 over the same letters gives nothing. The length includes a UTF-16
    // mark, so 6 covers the mark and the two letters of Hi. Samples with zero bytes in them need
    // their size spelled out, because a QByteArray made from a plain C string stops at the first
    // zero.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* subType;
        std::optional<QString> text;
    } table[] = {
        {"one cue", cueBox("Hello"), "wvtt", u"Hello"_s},
        {"two cues shown at once", cueBox("Top") + cueBox("Bottom"), "wvtt", u"Top\nBottom"_s},
        {"an empty cue box", box("vtte", ""), "wvtt", std::nullopt},
        {"a payload in a nested cue box", box("vttc", box("vttc", box("payl", "inner"))), "wvtt", u"inner"_s},
        {"a box claiming more than there is", cueBox("A") + box("vttc", box("payl", "B")).chopped(1), "wvtt", u"A"_s},
        {"a size of 1 (64-bit sizes)", QByteArray("\0\0\0\1vttc", 8) + cueBox("lost"), "wvtt", std::nullopt},
        {"nesting too deep to follow", deep, "wvtt", std::nullopt},
        {"invalid UTF-8 payload", cueBox("caf\xE9"), "wvtt", u"caf\uFFFD"_s},
        {"3GPP text", QByteArray("\0\5Hello", 7), "tx3g", u"Hello"_s},
        {"3GPP text and a style box", QByteArray("\0\2Hi", 4) + box("styl", QByteArray(10, '\0')), "tx3g", u"Hi"_s},
        {"3GPP empty sample", QByteArray("\0\0", 2), "tx3g", std::nullopt},
        {"3GPP length past the end", QByteArray("\0\x09Hello", 7), "tx3g", std::nullopt},
        {"3GPP length one past the end", QByteArray("\0\x06Hello", 7), "tx3g", std::nullopt},
        {"3GPP one byte", QByteArray("\0", 1), "tx3g", std::nullopt},
        {"3GPP UTF-16", QByteArray("\0\x06\xFE\xFF\0H\0i", 8), "text", u"Hi"_s},
        {"3GPP UTF-16 cut in a unit", QByteArray("\0\x05\xFE\xFF\0H\0", 7), "text", std::nullopt},
        {"3GPP invalid UTF-8", QByteArray("\0\2\xC3\x28", 4), "tx3g", u"\uFFFD("_s},
    };
    for (const auto& row : table)
        EXPECT_EQ(sampleText(row.bytes, row.subType), row.text) << row.name;
}

TEST(SubtitleSampleTest, PayloadsAreCollectedOnlyBetweenTheOffsetsGiven)
{
    // One-letter payloads make the three cue boxes equally long, 45 bytes each, so the range from
    // 45 to 90 is exactly the second box.
    const QByteArray bytes = cueBox("A") + cueBox("B") + cueBox("C");
    const qsizetype one = cueBox("A").size();
    // This entry must survive, which shows that payloads are appended to the list and do not
    // replace it.
    QStringList found{u"before"_s};
    collectPayloads(bytes, one, 2 * one, found);
    EXPECT_EQ(found, (QStringList{u"before"_s, u"B"_s}));
}

TEST(SubtitleSampleTest, TrackCuesLastTheirDurationOrThreeSecondsAndSkipEmptyText)
{
    using SubtitleTracks::Layout;
    using SubtitleTracks::Sample;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A sample is its bytes, its start and its duration. A start of 1 and a duration of 2 end at
    // 3, while a duration of 0 or NaN turns into three seconds: 5 to 8 and 9 to 12. White space
    // alone makes no cue, but the space before `x` stays. An ASS event in a movie has no times
    // among its fields; its text starts after the eighth comma, so the comma in `Hi, you` is text.
    const struct {
        const char* name;
        SubtitleTracks::Track track;
        QList<Cue> expected;
    } table[] = {
        {"3GPP",
         {Layout::timedText, u"eng"_s,
          {Sample{QByteArray("\0\5Hello", 7), 1, 2}, Sample{QByteArray("\0\0", 2), 3, 1},
           Sample{QByteArray("\0\3 \n ", 5), 4, 1}, Sample{QByteArray("\0\2Hi", 4), 5, 0},
           Sample{QByteArray("\0\2 x", 4), 9, nan}}},
         {{1, 3, u"Hello"_s}, {5, 8, u"Hi"_s}, {9, 12, u" x"_s}}},
        {"WebVTT boxes", {Layout::webVTTBoxes, u"und"_s, {Sample{cueBox("A") + cueBox("B"), 0.5, 1}}}, {{0.5, 1.5, u"A\nB"_s}}},
        {"plain text", {Layout::plainText, u"und"_s, {Sample{"<i>Hi</i>\nthere", 2, 1.5}}}, {{2, 3.5, u"<i>Hi</i>\nthere"_s}}},
        {"ASS events",
         {Layout::assEvent, u"und"_s,
          {Sample{"0,0,Default,,0,0,0,,{\\i1}Hi, you\\Nthere", 1, 1}, Sample{"1,0,Default", 2, 1}}},
         {{1, 2, u"Hi, you\nthere"_s}}},
    };
    for (const auto& row : table)
        EXPECT_TRUE(sameCues(trackCues(row.track), row.expected)) << row.name;
}

class SubtitleExtractionTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        subRip = temp.file(u"in/talk.srt"_s, "1\n00:00:00,500 --> 00:00:01,500\nHello\n\n"
                                             "2\n00:00:02,000 --> 00:00:03,250\nSecond\nline\n");
        other = temp.file(u"in/other.srt"_s, "1\n00:00:01,000 --> 00:00:02,000\nAndere\n");
        out = temp.folder(u"out"_s);
    }

    // A four-second movie of a black picture with the given subtitle
    // inputs, each mapped in as a track with its language (none for "").
    QUrl movie(const QString& name, const QList<std::pair<QString, QString>>& tracks, const QString& codec)
    {
        // The generated picture is input 0, so the subtitle file at `index` becomes input `index +
        // 1`.
        QStringList arguments{u"-f"_s, u"lavfi"_s, u"-i"_s, u"color=c=black:s=64x48:d=4"_s};
        for (const auto& track : tracks)
            arguments << u"-i"_s << track.first;
        // Once ffmpeg gets a `-map` it stops choosing streams by itself, so the picture has to be
        // mapped as well.
        arguments << u"-map"_s << u"0"_s;
        for (qsizetype index = 0; index < tracks.size(); ++index)
            arguments << u"-map"_s << QString::number(index + 1);
        arguments << u"-c:v"_s << u"libx264"_s << u"-c:s"_s << codec;
        // `s:s:` counts the subtitle streams of the output from 0, unlike the input numbers: the
        // second track is input 2 but stream `s:s:1`.
        for (qsizetype index = 0; index < tracks.size(); ++index)
            if (!tracks[index].second.isEmpty())
                arguments << u"-metadata:s:s:%1"_s.arg(index) << u"language="_s + tracks[index].second;
        const QString path = temp / u"in/"_s + name;
        // GoogleTest allows no ASSERT in a function that returns a value, so a failing ffmpeg is
        // only recorded and the test runs on.
        EXPECT_TRUE(test::makeWithFfmpeg(path, arguments));
        return fileURL(path);
    }

    // Hidden files count too, so a temporary file left behind under a dotted name would break the
    // comparison.
    QStringList written() const { return QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QByteArray contentOf(const QString& name) const
    {
        QFile file(out + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }
    QList<QUrl> urls(const QStringList& names) const
    {
        QList<QUrl> made;
        for (const QString& name : names)
            made.append(fileURL(out + u'/' + name));
        return made;
    }

    QString subRip;
    QString other;
    QString out;
};

TEST_F(SubtitleExtractionTest, EachTextTrackBecomesASubRipFileNamedByItsLanguage)
{
    const QByteArray talk = "1\n00:00:00,500 --> 00:00:01,500\nHello\n\n2\n00:00:02,000 --> 00:00:03,250\nSecond\nline\n";
    const QByteArray andere = "1\n00:00:01,000 --> 00:00:02,000\nAndere\n";
    // A single track takes the movie's bare name, whatever its language. With several tracks the
    // language goes before the extension, except that none and `und` add nothing. A name already
    // given to an earlier track of the movie gets a number from 2 on, as in Same.eng.2.srt.
    const struct {
        const char* name;
        QList<std::pair<QString, QString>> tracks;
        const char* codec;
        QStringList expected;
        QList<QByteArray> contents;
    } table[] = {
        {"One.mp4", {{subRip, u"eng"_s}}, "mov_text", {u"One.srt"_s}, {talk}},
        {"Und.mp4", {{subRip, u""_s}, {other, u"und"_s}}, "mov_text", {u"Und.srt"_s, u"Und.2.srt"_s}, {talk, andere}},
        {"German.mov", {{other, u"de"_s}}, "mov_text", {u"German.srt"_s}, {andere}},
        {"Two.mp4", {{subRip, u"eng"_s}, {other, u"ger"_s}}, "mov_text", {u"Two.eng.srt"_s, u"Two.ger.srt"_s},
         {talk, andere}},
        {"Same.mp4", {{subRip, u"eng"_s}, {other, u"eng"_s}}, "mov_text", {u"Same.eng.srt"_s, u"Same.eng.2.srt"_s},
         {talk, andere}},
        {"Film.mkv", {{subRip, u"eng"_s}}, "srt", {u"Film.srt"_s}, {talk}},
        {"Styled.mkv", {{subRip, u""_s}}, "ass", {u"Styled.srt"_s}, {talk}},
    };
    for (const auto& row : table) {
        const QUrl made = movie(QString::fromUtf8(row.name), row.tracks, QString::fromUtf8(row.codec));
        // The rows share one output folder, so the files of earlier rows are still there. The new
        // names are added to this list and then sorted, because `written` lists by name.
        const QStringList before = written();
        EXPECT_EQ(extract(made, fileURL(out)), urls(row.expected)) << row.name;
        QStringList after = before + row.expected;
        after.sort();
        EXPECT_EQ(written(), after) << row.name;
        for (qsizetype index = 0; index < row.expected.size(); ++index)
            EXPECT_EQ(contentOf(row.expected[index]), row.contents[index]) << row.name;
    }
}

TEST_F(SubtitleExtractionTest, AnExistingFileKeepsItsNameAndTheTrackTakesTheCopyName)
{
    const QUrl made = movie(u"Film.mp4"_s, {{subRip, u"eng"_s}}, u"mov_text"_s);
    // This has to be written before `extract` runs, since its presence is what moves the track to
    // the copy name. Reading it back afterwards proves that it was not overwritten.
    temp.file(u"out/Film.srt"_s, "mine");
    EXPECT_EQ(extract(made, fileURL(out)), urls({u"Film (copy).srt"_s}));
    EXPECT_EQ(contentOf(u"Film.srt"_s), "mine");
}

TEST_F(SubtitleExtractionTest, MoviesWithoutATextTrackThatGivesACueFailNamingTheMovie)
{
    // The text is a single space, so the movie is given a track, but one without a cue.
    const QString blank = temp.file(u"in/blank.srt"_s, "1\n00:00:00,500 --> 00:00:01,500\n \n");
    QFile captions(temp / u"in/captions.scc"_s);
    ASSERT_TRUE(captions.open(QIODevice::WriteOnly));
    captions.write("Scenarist_SCC V1.0\n\n00:00:00;22\t9420 9420 94ae 94ae 9452 9452 97a1 97a1 c845 4c4c cf80 942c "
                   "942c 8080 8080 942f 942f\n\n");
    // ffmpeg opens this file by its path, so the buffered bytes must be on the disk before the
    // table below calls `movie`.
    captions.close();
    const struct {
        QUrl movie;
        const char* message;
    } table[] = {
        {movie(u"Film.mp4"_s, {}, u"copy"_s),
         "Film.mp4 has no subtitle track (burned-in subtitles are part of the picture and can't be taken out)."},
        {movie(u"Blank.mp4"_s, {{blank, u"eng"_s}}, u"mov_text"_s),
         "Blank.mp4 has no subtitle track (burned-in subtitles are part of the picture and can't be taken out)."},
        {movie(u"Captions.mov"_s, {{captions.fileName(), u"eng"_s}}, u"copy"_s),
         "Captions.mov has no subtitle track (burned-in subtitles are part of the picture and can't be taken out)."},
        {fileURL(temp.file(u"in/Noise.mp4"_s, QByteArray(4096, 'x'))),
         "Noise.mp4 has no subtitle track (burned-in subtitles are part of the picture and can't be taken out)."},
    };
    for (const auto& row : table) {
        try {
            extract(row.movie, fileURL(out));
            // Reached only when `extract` returns normally; without this line a movie that raised
            // no failure would pass unnoticed.
            ADD_FAILURE() << row.message;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.reason(), Failure::Reason::noSubtitles);
            EXPECT_EQ(failure.message(), QString::fromUtf8(row.message));
        }
    }
    EXPECT_EQ(written(), QStringList());
}

// An MP4 holding one WebVTT track of `samples` (duration in milliseconds,
// bytes), in the layout of ISO/IEC 14496-30, built by hand: the ffmpeg
// programs of many systems cannot write one.
QByteArray webVTTMovie(const QList<std::pair<quint32, QByteArray>>& samples)
{
    const auto numbers = [](std::initializer_list<quint32> values) {
        QByteArray bytes;
        for (const quint32 value : values)
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.append(char((value >> shift) & 0xFF));
        return bytes;
    };
    // The version is the top byte of this number and the flags are the other three, so the small
    // flags used here leave the version at 0.
    const auto fullBox = [&](const char* type, quint32 flags, const QByteArray& content) {
        return box(type, numbers({flags}) + content);
    };
    const QByteArray matrix = numbers({0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000});
    // Headers count in thousandths of a second, so samples of 500, 1000, 500 and 1250 add up to
    // 3250, or 3.25 seconds.
    quint32 duration = 0;
    QByteArray times, sizes, data;
    for (const auto& [length, bytes] : samples) {
        duration += length;
        // Each sample is a run of its own with a count of 1, even where durations repeat, so
        // `stts` can give the number of samples as its number of runs.
        times += numbers({1, length});
        sizes += numbers({quint32(bytes.size())});
        data += bytes;
    }
    // The header says where the sample data begins in the file, which depends on the header's own
    // size. Taking the offset as an argument lets it be built twice.
    const auto movieBox = [&](quint32 dataOffset) {
        const QByteArray mvhd = fullBox("mvhd", 0, numbers({0, 0, 1000, duration, 0x10000}) + QByteArray("\1\0", 2)
                                                       + QByteArray(10, '\0') + matrix + QByteArray(24, '\0')
                                                       + numbers({2}));
        const QByteArray tkhd = fullBox("tkhd", 3, numbers({0, 0, 1, 0, duration, 0, 0, 0, 0}) + matrix + numbers({0, 0}));
        // "eng" packed in three five-bit letters.
        const QByteArray mdhd = fullBox("mdhd", 0, numbers({0, 0, 1000, duration}) + QByteArray("\x15\xC7\0\0", 4));
        const QByteArray hdlr = fullBox("hdlr", 0, numbers({0}) + "text" + QByteArray(13, '\0'));
        const QByteArray dinf = box("dinf", fullBox("dref", 0, numbers({1}) + fullBox("url ", 1, {})));
        const QByteArray entry = box("wvtt", QByteArray(6, '\0') + QByteArray("\0\1", 2) + box("vttC", "WEBVTT"));
        // The samples lie back to back in one chunk, so one offset is enough: a reader finds a
        // sample by adding up the sizes before it.
        const QByteArray stbl = box("stbl", fullBox("stsd", 0, numbers({1}) + entry)
                                                + fullBox("stts", 0, numbers({quint32(samples.size())}) + times)
                                                + fullBox("stsc", 0, numbers({1, 1, quint32(samples.size()), 1}))
                                                + fullBox("stsz", 0, numbers({0, quint32(samples.size())}) + sizes)
                                                + fullBox("stco", 0, numbers({1, dataOffset})));
        const QByteArray minf = box("minf", fullBox("nmhd", 0, {}) + dinf + stbl);
        return box("moov", mvhd + box("trak", tkhd + box("mdia", mdhd + hdlr + minf)));
    };
    const QByteArray ftyp = box("ftyp", "isom" + numbers({512}) + "isomiso2mp41");
    // The first header is only measured. An offset takes four bytes whatever its value, so the
    // final header is just as long. The 8 steps over the size and type of `mdat`, because the
    // offset must point at the first sample itself.
    const quint32 dataOffset = quint32(ftyp.size() + movieBox(0).size() + 8);
    return ftyp + movieBox(dataOffset) + box("mdat", data);
}

TEST_F(SubtitleExtractionTest, AWebVTTTrackInAnMp4GivesTheTextOfItsCueBoxes)
{
    // The `vtte` samples only let time pass: 500 ms put Hello at 0.5 to 1.5, and 500 ms more put
    // the last sample at 2 to 3.25. Its two cue boxes become two lines of one cue.
    const QUrl made = fileURL(temp.file(u"in/Web.mp4"_s, webVTTMovie({{500, box("vtte", {})},
                                                                       {1000, cueBox("Hello")},
                                                                       {500, box("vtte", {})},
                                                                       {1250, cueBox("Second") + cueBox("line")}})));
    EXPECT_EQ(extract(made, fileURL(out)), urls({u"Web.srt"_s}));
    EXPECT_EQ(contentOf(u"Web.srt"_s),
              "1\n00:00:00,500 --> 00:00:01,500\nHello\n\n2\n00:00:02,000 --> 00:00:03,250\nSecond\nline\n");
}

TEST_F(SubtitleExtractionTest, TheVideoConvertersSubtitleTargetWritesBesideTheMovie)
{
    const QUrl made = movie(u"Film.mp4"_s, {{subRip, u"eng"_s}}, u"mov_text"_s);
    EXPECT_EQ(MediaConvert::convertVideo(made, MediaConvert::VideoFormat::subtitles, MediaConvert::VideoSize::source,
                                         {}, std::nullopt, {}, [] { return false; }),
              fileURL(temp / u"in/Film.srt"_s));
    // The name is free in this folder, so no copy name is used, although the first call has
    // already made a Film.srt beside the movie.
    EXPECT_EQ(MediaConvert::convertVideo(made, MediaConvert::VideoFormat::subtitles, MediaConvert::VideoSize::source,
                                         {}, fileURL(out), {}, [] { return false; }),
              fileURL(out + u"/Film.srt"_s));
}

} // namespace
} // namespace tarnwick::SubtitleConvert
