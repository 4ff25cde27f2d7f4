/*
 * Tests the reading of subtitle text into cues, format by format, and the small parsers for times
 * and markup. The fixture tests write each sample to a file, decode it and let the extension
 * choose the reader, then compare the cues with `sameCues`. The remaining tests call `parseTime`,
 * `parseTTMLTime`, `attribute` and `decodeEntities` directly, where odd input is easier to pin
 * down. Damaged input is expected to cost only the cue or value it belongs to, never the rest of
 * the file.
 */
#include "media/subtitles/SubtitleReaders.h"
#include "media/subtitles/SubtitleText.h"
#include "media/subtitles/SubtitleTimes.h"

#include "SubtitleCues.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::SubtitleConvert {
namespace {

class SubtitleReadersTest : public test::TempFolderTest {
protected:
    // The cues of a file written with `bytes`, read back from the disk as a
    // conversion reads it.
    QList<Cue> cuesOfFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(temp.file(name, bytes));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const std::optional<QString> text = decodeText(file.readAll());
        EXPECT_TRUE(text.has_value()) << name.toStdString();
        // The suffix is put in lower case before it picks the reader, so broadcast.XML is read
        // like .xml. If decoding failed, which is already recorded above, an empty text is read so
        // that the remaining rows still run.
        return cues(text.value_or(QString()), QFileInfo(name).suffix().toLower());
    }
};

// Shared by several rows that differ only in line ends, byte order mark or extension and must all
// give the same cues. The tags go, but `&amp;` stays as written, since entities are not decoded in
// SubRip.
const QByteArray kItalicSubRip = "1\n00:00:01,000 --> 00:00:04,000\n<i>Hello</i>\nworld\n\n"
                                 "2\n00:00:05,000 --> 00:00:06,500\n<font color=\"#ff0000\">Red</font> &amp; blue\n"_ba;

// `text` is a copy, so the shared constant stays as it is when `replace` changes the bytes in
// place.
QByteArray withLineEnds(QByteArray text, const char* ending)
{
    return text.replace("\n", ending);
}

TEST_F(SubtitleReadersTest, EachFamilyReadsIntoTimedCuesWithoutMarkup)
{
    // Cues come out sorted by start, and equal starts keep the order of the file. A missing end is
    // filled in by format: lyrics and SAMI run to the next start, or four seconds for the last one
    // (30 to 34), while TTML and MicroDVD get three seconds (4 to 7). Frames count at 25 a second,
    // so 00:00:01:12 is 1 + 12/25 = 1.48, unless a .sub file opens with a {1}{1} line giving its
    // rate; later in the file such a line is an ordinary cue. An end before its start is kept.
    const struct {
        const char* name;
        QByteArray content;
        QList<Cue> expected;
    } table[] = {
        {"italic.srt", kItalicSubRip, {{1, 4, u"Hello\nworld"_s}, {5, 6.5, u"Red &amp; blue"_s}}},
        {"crlf.srt", withLineEnds(kItalicSubRip, "\r\n"), {{1, 4, u"Hello\nworld"_s}, {5, 6.5, u"Red &amp; blue"_s}}},
        {"cr.srt", withLineEnds(kItalicSubRip, "\r"), {{1, 4, u"Hello\nworld"_s}, {5, 6.5, u"Red &amp; blue"_s}}},
        {"mark.srt", "\xEF\xBB\xBF" + kItalicSubRip, {{1, 4, u"Hello\nworld"_s}, {5, 6.5, u"Red &amp; blue"_s}}},
        {"unknown.txt", kItalicSubRip, {{1, 4, u"Hello\nworld"_s}, {5, 6.5, u"Red &amp; blue"_s}}},
        {"oneBadBlock.srt",
         "1\n00:00:xx,000 --> 00:00:02,000\nLost\n\n2\n00:00:03,000 --> soon\nLost too\n\n"
         "3\n00:00:05,000 --> 00:00:06,000\nKept\n"_ba,
         {{5, 6, u"Kept"_s}}},
        {"spaceLine.srt", "1\n00:00:01,000 --> 00:00:02,000\nA\n \n2\n00:00:03,000 --> 00:00:04,000\nB\n"_ba,
         {{1, 2, u"A\n \n2\n00:00:03,000 --> 00:00:04,000\nB"_s}}},
        {"blankText.srt", "1\n00:00:01,000 --> 00:00:02,000\n<i> </i>\n\n2\n00:00:03,000 --> 00:00:04,000\n\xC2\xA0\n"_ba,
         {}},
        {"talk.vtt",
         "WEBVTT\n\nNOTE made by hand\n\nSTYLE\n::cue { color: red }\n\n"
         "intro\n00:01.000 --> 00:04.000 align:start position:10%\n<v Roger>Hi <c.loud>there</c>\n\n"
         "00:05.000 --> 00:06.000\n<00:05.500>later\n"_ba,
         {{1, 4, u"Hi there"_s}, {5, 6, u"later"_s}}},
        {"talk.sbv", "0:00:01.000,0:00:04.500\nFirst\nline two\n\n0:00:05.000,0:00:06.000\n>> Next\n"_ba,
         {{1, 4.5, u"First\nline two"_s}, {5, 6, u">> Next"_s}}},
        {"show.ass",
         "[Script Info]\nTitle: show\n\n[V4+ Styles]\nFormat: Name, Fontname\nStyle: Default,Arial\n\n"
         "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
         "Comment: 0,0:00:00.00,0:00:09.00,Default,,0,0,0,,note\n"
         "Dialogue: 0,0:00:01.50,0:00:03.00,Default,,0,0,0,,{\\i1}Hi,\\Nthere\n"
         "  dialogue: 0,0:00:04.00,0:00:05.00,Default,,0,0,0,,{\\an8}{\\pos(960,50)}Top,\\hleft,\\nright \n"
         "Dialogue: 0,0:00:06.00,0:00:07.00,Default\n"_ba,
         {{1.5, 3, u"Hi,\nthere"_s}, {4, 5, u"Top, left,\nright"_s}}},
        {"reordered.ssa",
         "[Events]\nFormat: Start, End, Text\nDialogue: 0:00:02.00,0:00:03.00,B\n"
         "[Fonts]\nDialogue: 0:00:08.00,0:00:09.00,Not an event\n[EVENTS]\nDialogue: 0:00:01.00,0:00:02.00,A\n"_ba,
         {{1, 2, u"A"_s}, {2, 3, u"B"_s}}},
        {"noFields.ass", "[Events]\nFormat:\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hi\n"_ba, {}},
        {"noText.ass", "[Events]\nFormat: Layer, Start, End\nDialogue: 0,0:00:01.00,0:00:02.00\n"_ba, {}},
        {"song.lrc", "[ti:Song]\n[ar:Someone]\n[offset:+500]\n[00:12.00][00:30.00]La\n"_ba,
         {{12, 30, u"La"_s}, {30, 34, u"La"_s}}},
        {"chorus.lrc", "[00:45.10]  <00:45.20>Word times stay\n[00:12:34]Hours too\n[00:01.00]\n[00:02.00]Open [bracket\n"_ba,
         {{2, 45.1, u"Open [bracket"_s}, {45.1, 754, u"<00:45.20>Word times stay"_s}, {754, 758, u"Hours too"_s}}},
        {"show.smi",
         "<SAMI>\n<BODY>\n<SYNC Start=1000><P Class=ENCC>Hi\n<SYNC Start=2500><P Class=ENCC>&nbsp;\n"
         "<SYNC start=\"3000\"><P>One<br>two &amp; <font color=red>three</font>\n</BODY>\n</SAMI>\n"_ba,
         {{1, 2.5, u"Hi"_s}, {3, 7, u"One\ntwo & three"_s}}},
        {"two.sami", "<sync start=500><p>a</p><p>b</p><sync start=900>", {{0.5, 0.9, u"ab"_s}}},
        {"show.ttml",
         "<?xml version=\"1.0\"?>\n<tt xmlns=\"http://www.w3.org/ns/ttml\"><body><div>\n"
         "<p begin=\"1.5s\" dur=\"2s\">Duration</p>\n"
         "<p begin=\"00:00:01:12\" end=\"00:00:03.000\">Frames<br/>and <span tts:color=\"red\">span</span></p>\n"
         "<p begin=\"10000000t\" end=\"20000000t\">Ticks &lt;b&gt;</p>\n"
         "<P BEGIN=\"9s\" begin=\"4s\">Default three</P>\n"
         "<p end=\"5s\">No begin</p>\n"
         "<p begin='6s'>Single quotes</p>\n"
         "</div></body></tt>\n"_ba,
         {{1, 2, u"Ticks <b>"_s}, {1.48, 3, u"Frames\nand span"_s}, {1.5, 3.5, u"Duration"_s}, {4, 7, u"Default three"_s}}},
        {"indent.dfxp", "<tt><p begin=\"1s\" end=\"2s\">\n  Kept as\n  written\n</p><p begin=\"3s\">   </p></tt>"_ba,
         {{1, 2, u"\n  Kept as\n  written\n"_s}}},
        {"broadcast.XML", "<tt><p begin=\"500ms\" end=\"1.5s\">Upper case extension</p></tt>"_ba,
         {{0.5, 1.5, u"Upper case extension"_s}}},
        {"film.sub", "{1}{1}23.976\n{24}{48}Hi|there\n"_ba, {{24 / 23.976, 48 / 23.976, u"Hi\nthere"_s}}},
        {"open.sub", "{100}{}x\n {200}{225}indented\n{250}{275}{y:i}Styled{c:$0000FF}|line\n"_ba,
         {{4, 7, u"x"_s}, {10, 11, u"Styled\nline"_s}}},
        {"rateLater.sub", "{0}{25}First\n{1}{1}30\n"_ba, {{0, 1, u"First"_s}, {0.04, 0.04, u"30"_s}}},
        {"sorted.srt",
         "1\n00:00:03,000 --> 00:00:04,000\nC\n\n2\n00:00:01,000 --> 00:00:02,000\nA\n\n"
         "3\n00:00:01,000 --> 00:00:01,500\nB\n\n4\n00:00:02,000 --> 00:00:01,000\nBackwards\n"_ba,
         {{1, 2, u"A"_s}, {1, 1.5, u"B"_s}, {2, 1, u"Backwards"_s}, {3, 4, u"C"_s}}},
    };
    for (const auto& row : table)
        EXPECT_TRUE(sameCues(cuesOfFile(QString::fromUtf8(row.name), row.content), row.expected)) << row.name;
}

TEST_F(SubtitleReadersTest, TimesBeyondAHundredHoursOrNotFiniteSkipTheirCue)
{
    // The limit is 360000 seconds. Cue 5 of the first file starts right on it, but its end lies a
    // millisecond beyond, so the whole cue goes. 27777777:46:40 is 10^11 seconds, finite but far
    // too large. A bad time takes only its own part away: the lyric line keeps its second time
    // tag, and a TTML duration of `nan` counts as missing, so that cue runs from 1 to 4.
    const struct {
        const char* name;
        QByteArray content;
        QList<Cue> expected;
    } table[] = {
        {"huge.srt",
         "1\n00:00:1e400 --> 00:00:02,000\nOverflow\n\n2\n00:00:nan --> 00:00:02,000\nNot a number\n\n"
         "3\n00:00:01,000 --> 00:00:inf\nInfinite\n\n4\n00:00:01,000 --> 27777777:46:40,000\nTen to the eleventh\n\n"
         "5\n100:00:00,000 --> 100:00:00,001\nJust over\n\n6\n00:00:01,000 --> 00:00:02,000\nKept\n"_ba,
         {{1, 2, u"Kept"_s}}},
        {"huge.ass",
         "[Events]\nFormat: Start, End, Text\nDialogue: 0:00:1e400,0:00:02.00,Gone\nDialogue: 0:00:01.00,0:00:02.00,Kept\n"_ba,
         {{1, 2, u"Kept"_s}}},
        {"huge.lrc", "[00:1e400][00:01.00]Kept\n[nan:00]Gone\n"_ba, {{1, 5, u"Kept"_s}}},
        {"huge.ttml", "<tt><p begin=\"1e400s\">Gone</p><p begin=\"1e20ms\">Gone</p><p begin=\"1s\" dur=\"nan\">Kept</p></tt>"_ba,
         {{1, 4, u"Kept"_s}}},
        {"huge.smi", "<SYNC Start=100000000000000000000000><P>Gone<SYNC Start=1000><P>Kept"_ba, {{1, 5, u"Kept"_s}}},
        {"huge.sub", "{100000000000000000000}{}Gone\n{25}{50}Kept\n"_ba, {{1, 2, u"Kept"_s}}},
    };
    for (const auto& row : table)
        EXPECT_TRUE(sameCues(cuesOfFile(QString::fromUtf8(row.name), row.content), row.expected)) << row.name;
}

TEST(SubtitleTimesTest, ClockTimesReadTwoOrThreePiecesOfNumbers)
{
    // Empty pieces between colons are dropped, so `::1::2:` is 1 minute and 2 seconds, 62. Seconds
    // may pass 59, and each piece may have one sign. White space is trimmed at the outside but
    // refused after a colon. The limit holds for the sum in both directions: -100:00:01 is -360000
    // + 1 = -359999 and passes, while -100:00:-01 is -360001 and does not. Digits of other scripts
    // are refused.
    const struct {
        const char* text;
        std::optional<double> seconds;
    } table[] = {
        {"00:01:02,500", 62.5}, {"01:02.5", 62.5}, {"1:2:3", 3723}, {"0:75", 75}, {" \t00:01 \t", 1},
        {"::1::2:", 62}, {"0:+5", 5}, {"0:-5", -5}, {"0:1e1", 10}, {"100:00:00", 360000},
        {"5", std::nullopt}, {"0:00:01:00", std::nullopt}, {"", std::nullopt}, {"0: 5", std::nullopt},
        {"0:5 ", 5}, {"0:5x", std::nullopt}, {"0:x", std::nullopt}, {"0:++5", std::nullopt},
        {"0:0x10", std::nullopt}, {"0:nan", std::nullopt}, {"0:inf", std::nullopt}, {"0:1e400", std::nullopt},
        {"100:00:01", std::nullopt}, {"-100:00:-01", std::nullopt}, {"-100:00:01", -359999}, {"0:٥", std::nullopt},
    };
    // Comparing for equality is fine here, because the expected times are whole or half seconds,
    // which a double holds exactly.
    for (const auto& row : table)
        EXPECT_EQ(parseTime(QString::fromUtf8(row.text)), row.seconds) << row.text;
}

TEST(SubtitleTimesTest, TimedTextExpressionsReadOffsetsTicksFramesAndClocks)
{
    // Of the offsets with a unit, `ms`, `s` and `t` are read, with ten million ticks to the
    // second, while hours, minutes and frames are refused. A fourth clock piece counts frames: 12
    // of 25 make 0.48. 3600000001ms is just over a thousand hours and so past the limit.
    const struct {
        std::optional<QString> value;
        std::optional<double> seconds;
    } table[] = {
        {std::nullopt, std::nullopt}, {u"500ms"_s, 0.5}, {u"1.5s"_s, 1.5}, {u"10000000t"_s, 1},
        {u"00:00:01:12"_s, 1.48}, {u"00:00:01.500"_s, 1.5}, {u"01:02.5"_s, 62.5}, {u"1h"_s, std::nullopt},
        {u"2m"_s, std::nullopt}, {u"12f"_s, std::nullopt}, {u"xms"_s, std::nullopt}, {u" 1s"_s, std::nullopt},
        {u"00:xx:01:12"_s, std::nullopt}, {u"00:00:01:xx"_s, std::nullopt}, {u""_s, std::nullopt},
        {u"1e400s"_s, std::nullopt}, {u"nans"_s, std::nullopt}, {u"3600000001ms"_s, std::nullopt},
    };
    for (const auto& row : table) {
        const std::optional<double> seconds = parseTTMLTime(row.value);
        // This must stop the test and not just record a mismatch: if only one side had a value,
        // the lines below could read an empty optional. The one row without an expression also has
        // no expected time, so `row.value` is set whenever they run.
        ASSERT_EQ(seconds.has_value(), row.seconds.has_value()) << row.value.value_or(u"(none)"_s).toStdString();
        if (seconds) {
            EXPECT_DOUBLE_EQ(*seconds, *row.seconds) << row.value->toStdString();
        }
    }
}

TEST(SubtitleMarkupTest, AttributesAreTheFirstDoubleQuotedValueOfTheirName)
{
    // Names match only in the same case, and single quotes do not count, but spaces around the
    // equals sign do no harm. An empty value is still a value, different from a missing attribute.
    // The name `(` finds nothing although the text contains it with a value.
    const struct {
        const char* name;
        const char* attributes;
        std::optional<QString> value;
    } table[] = {
        {"begin", R"( begin="1s" end="2s")", u"1s"_s},
        {"end", R"( begin="1s" end = "2s")", u"2s"_s},
        {"begin", R"( begin="" end="2s")", u""_s},
        {"begin", R"( begin='1s')", std::nullopt},
        {"begin", R"( BEGIN="1s")", std::nullopt},
        {"dur", R"( begin="1s")", std::nullopt},
        {"begin", R"( begin="1s" begin="2s")", u"1s"_s},
        {"(", R"( (="1s")", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(attribute(QString::fromUtf8(row.name), QString::fromUtf8(row.attributes)), row.value)
            << row.name << " in " << row.attributes;
}

TEST(SubtitleMarkupTest, FiveNamedEntitiesDecodeWithTheAmpersandLast)
{
    // The second row shows why the order matters. With the ampersand decoded first, `&amp;lt;`
    // would become `&lt;` and then `<`; decoded last, it stops at `&lt;`, which is what was
    // written. Numeric entities, other names and upper case stay as they are, and so does a lone
    // ampersand.
    const struct {
        QString text;
        QString decoded;
    } table[] = {
        {u"&lt;b&gt; &quot;x&quot; &apos;y&apos;"_s, u"<b> \"x\" 'y'"_s},
        {u"&amp;lt;"_s, u"&lt;"_s},
        {u"a&nbsp;b"_s, u"a\u00A0b"_s},
        {u"&#233; &eacute; &AMP;"_s, u"&#233; &eacute; &AMP;"_s},
        {u"Tom & Jerry"_s, u"Tom & Jerry"_s},
    };
    for (const auto& row : table)
        EXPECT_EQ(decodeEntities(row.text), row.decoded) << row.text.toStdString();
}

} // namespace
} // namespace tarnwick::SubtitleConvert
