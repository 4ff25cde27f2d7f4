/*
 * Feeds cue lists to render and compares the text that comes out with literals, while timestamp is
 * probed directly for rounding and for times out of range. The fixture at the end closes the loop:
 * it writes a file in each format, decodes its bytes and parses them back into cues. Tests that
 * walk Format::allCases take in a new format by themselves, whereas the tables and literals have
 * to be extended by hand. Cue times are seconds in doubles, so much of what is checked concerns
 * the step to whole milliseconds.
 */
#include "media/subtitles/SubtitleReaders.h"
#include "media/subtitles/SubtitleText.h"
#include "media/subtitles/SubtitleWriters.h"

#include "SubtitleCues.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::SubtitleConvert {
namespace {

TEST(SubtitleWritersTest, TimesRoundToTheMillisecondAndEachFormatPrintsItsOwnWay)
{
    // 3723.4567 s rounds to 3,723,457 ms before it is split into fields, which is why 59.9996 s
    // carries over into the minute. Formats with two decimals then cut instead of rounding again:
    // 457 ms prints as .45, and 1.999 s stays at 01.99. LRC has no hours, so its minutes run on to
    // 62 here and to 100 for 6000 s. Negative times print as zero.
    const struct {
        double seconds;
        Format format;
        const char* written;
    } table[] = {
        {3723.4567, Format::srt, "01:02:03,457"},
        {3723.4567, Format::vtt, "01:02:03.457"},
        {3723.4567, Format::ttml, "01:02:03.457"},
        {3723.4567, Format::sami, "01:02:03.457"},
        {3723.4567, Format::sbv, "1:02:03.457"},
        {3723.4567, Format::ass, "1:02:03.45"},
        {3723.4567, Format::lrc, "62:03.45"},
        {-0.2, Format::srt, "00:00:00,000"},
        {-0.2, Format::ass, "0:00:00.00"},
        {0.0005, Format::srt, "00:00:00,001"},
        {59.9996, Format::vtt, "00:01:00.000"},
        {1.999, Format::ass, "0:00:01.99"},
        {360000, Format::srt, "100:00:00,000"},
        {6000, Format::lrc, "100:00.00"},
    };
    for (const auto& row : table)
        EXPECT_EQ(timestamp(row.seconds, row.format), QString::fromUtf8(row.written))
            << row.seconds << " as " << Format(row.format).rawValue().toStdString();
}

TEST(SubtitleWritersTest, TwoCuesMakeTheSevenLineSubRipFile)
{
    const QList<Cue> cues{{1, 2, u"A"_s}, {3, 4, u"B"_s}};
    // Numbers count from 1, and the blank line separates cues instead of closing each one, so the
    // file ends with a single line break after B.
    EXPECT_EQ(render(cues, Format::srt, u"ignored"_s),
              u"1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n"_s);
    // This layout has no place for a title. Were it to leak into the text, the word passed here
    // would break the comparison.
    EXPECT_EQ(render(cues, Format::vtt, u"ignored"_s),
              u"WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nA\n\n00:00:03.000 --> 00:00:04.000\nB\n"_s);
    EXPECT_EQ(render(cues, Format::sbv, u"ignored"_s), u"0:00:01.000,0:00:02.000\nA\n\n0:00:03.000,0:00:04.000\nB\n"_s);
    // Without cues SubRip gives an empty string, not a lone line break, as it has no header to
    // write.
    EXPECT_EQ(render({}, Format::srt, QString()), QString());
}

TEST(SubtitleWritersTest, TheTitledLayoutsWriteTheirWholeHeader)
{
    // The line break inside the first cue makes each layout show its own substitute: a backslash
    // and N in ASS, a space in LRC, a br element in TTML and SAMI.
    const QList<Cue> cues{{1.5, 3, u"Hi\nthere"_s}, {4, 5, u"Next"_s}};
    // The Format lines name the columns that the Style and Dialogue lines fill by position, so a
    // field added to one has to be added to the other. Text stands last because it may contain
    // commas itself.
    EXPECT_EQ(render(cues, Format::ass, u"talk & co"_s),
              u"[Script Info]\nTitle: talk & co\nScriptType: v4.00+\nPlayResX: 1920\nPlayResY: 1080\n\n"
              "[V4+ Styles]\n"
              "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
              "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, "
              "MarginL, MarginR, MarginV, Encoding\n"
              "Style: Default,Arial,54,&H00FFFFFF,&H000000FF,&H00000000,&H64000000,0,0,0,0,100,100,0,0,1,2,1,2,60,60,"
              "50,1\n\n"
              "[Events]\n"
              "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
              "Dialogue: 0,0:00:01.50,0:00:03.00,Default,,0,0,0,,Hi\\Nthere\n"
              "Dialogue: 0,0:00:04.00,0:00:05.00,Default,,0,0,0,,Next\n"_s);
    EXPECT_EQ(render(cues, Format::lrc, u"Song"_s), u"[ti:Song]\n[00:01.50]Hi there\n[00:04.00]Next\n"_s);
    // An empty title leaves out the ti line altogether instead of writing an empty tag.
    EXPECT_EQ(render({{6000, 6001, u"Late"_s}}, Format::lrc, QString()), u"[100:00.00]Late\n"_s);
    EXPECT_EQ(render(cues, Format::ttml, u"ignored"_s),
              u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tt xmlns=\"http://www.w3.org/ns/ttml\" xml:lang=\"\">\n"
              "  <body>\n    <div>\n"
              "      <p begin=\"00:00:01.500\" end=\"00:00:03.000\">Hi<br/>there</p>\n"
              "      <p begin=\"00:00:04.000\" end=\"00:00:05.000\">Next</p>\n"
              "    </div>\n  </body>\n</tt>\n"_s);
    // A SAMI cue lasts until the next SYNC, so its end has to be written as a SYNC holding a
    // blank: the one at 3000 clears the first cue before the second appears at 4000. Start is a
    // plain count of milliseconds, 1500 for 1.5 s.
    EXPECT_EQ(render(cues, Format::sami, u"a <b> & c"_s),
              u"<SAMI>\n<HEAD>\n<TITLE>a &lt;b&gt; &amp; c</TITLE>\n<STYLE TYPE=\"text/css\"><!--\n"
              "P { font-family: Arial; text-align: center; }\n.SUBS { Name: Subtitles; lang: und; }\n--></STYLE>\n"
              "</HEAD>\n<BODY>\n"
              "<SYNC Start=1500><P Class=SUBS>Hi<br>there\n<SYNC Start=3000><P Class=SUBS>&nbsp;\n"
              "<SYNC Start=4000><P Class=SUBS>Next\n<SYNC Start=5000><P Class=SUBS>&nbsp;\n"
              "</BODY>\n</SAMI>\n"_s);
}

TEST(SubtitleWritersTest, TextIsEscapedOnlyWhereTheFormatIsMarkup)
{
    const QList<Cue> cue{{1, 2, u"a & <b>"_s}};
    // The fragments take in the characters next to the text, such as the comma pair or the closing
    // bracket, so that a text with something added at either end does not match.
    const struct {
        Format format;
        const char* line;
    } table[] = {
        {Format::srt, "\na & <b>\n"},
        {Format::vtt, "\na & <b>\n"},
        {Format::sbv, "\na & <b>\n"},
        {Format::ass, ",,a & <b>\n"},
        {Format::lrc, "]a & <b>\n"},
        {Format::ttml, ">a &amp; &lt;b&gt;</p>"},
        {Format::sami, ">a &amp; &lt;b&gt;\n"},
    };
    for (const auto& row : table)
        EXPECT_TRUE(render(cue, row.format, QString()).contains(QString::fromUtf8(row.line)))
            << Format(row.format).rawValue().toStdString() << ": " << render(cue, row.format, QString()).toStdString();
}

TEST(SubtitleWritersTest, SamiClearsTheScreenOnlyAfterAGapLongerThanTheRounding)
{
    // Reduces the file to its SYNC lines, so that changes to the header do not touch this test.
    const auto syncs = [](const QList<Cue>& cues) {
        QStringList lines = render(cues, Format::sami, QString()).split(u'\n');
        lines.removeIf([](const QString& line) { return !line.startsWith(u"<SYNC"_s); });
        return lines;
    };
    // 2.0005 s becomes 2001 ms, one past the end at 2000. A gap that small can come from rounding
    // alone, so A simply stays until B replaces it.
    EXPECT_EQ(syncs({{1, 2, u"A"_s}, {2.0005, 3, u"B"_s}}),
              (QStringList{u"<SYNC Start=1000><P Class=SUBS>A"_s, u"<SYNC Start=2001><P Class=SUBS>B"_s,
                           u"<SYNC Start=3000><P Class=SUBS>&nbsp;"_s}));
    // Here 500 ms lie between the cues, and a clearing line at 2000 keeps A from standing until
    // 2500.
    EXPECT_EQ(syncs({{1, 2, u"A"_s}, {2.5, 3, u"B"_s}}),
              (QStringList{u"<SYNC Start=1000><P Class=SUBS>A"_s, u"<SYNC Start=2000><P Class=SUBS>&nbsp;"_s,
                           u"<SYNC Start=2500><P Class=SUBS>B"_s, u"<SYNC Start=3000><P Class=SUBS>&nbsp;"_s}));
    // The first cue's end at 3 s is dropped: a clearing line there would wipe out B, which is due
    // to stay until 4 s.
    EXPECT_EQ(syncs({{1, 3, u"Overlap"_s}, {2, 4, u"B"_s}}),
              (QStringList{u"<SYNC Start=1000><P Class=SUBS>Overlap"_s, u"<SYNC Start=2000><P Class=SUBS>B"_s,
                           u"<SYNC Start=4000><P Class=SUBS>&nbsp;"_s}));
    // Start is not clamped the way timestamp clamps: -0.2 s prints as zero there but as -200 here.
    EXPECT_EQ(syncs({{-0.2, 1, u"Early"_s}}).first(), u"<SYNC Start=-200><P Class=SUBS>Early"_s);
}

TEST(SubtitleWritersTest, ATimeNoMillisecondCountHoldsLeavesItsCueOut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // One bad time is enough to drop a cue, as with the infinite end of a cue that starts at 0.
    // 1e20 s would be 1e23 ms, far beyond the 9.2e18 or so that a 64-bit integer holds.
    const QList<Cue> cues{{nan, 1, u"NaN"_s}, {0, infinity, u"Infinite"_s}, {1e20, 1e20, u"Far"_s},
                          {-1e300, 1, u"Far back"_s}, {1, 2, u"Kept"_s}};
    for (const Format::Value format : Format::allCases) {
        const QString written = render(cues, format, QString());
        EXPECT_TRUE(written.contains(u"Kept"_s)) << Format(format).rawValue().toStdString();
        // Looking for Far covers Far back as well, since contains also matches part of a longer
        // text.
        for (const char* gone : {"NaN", "Infinite", "Far"})
            EXPECT_FALSE(written.contains(QString::fromUtf8(gone))) << Format(format).rawValue().toStdString();
    }
    // Asked directly, such a time prints as zero instead of overflowing.
    EXPECT_EQ(timestamp(nan, Format::srt), u"00:00:00,000"_s);
    EXPECT_EQ(timestamp(1e300, Format::sami), u"00:00:00.000"_s);
}

class SubtitleRoundTripTest : public test::TempFolderTest {};

TEST_F(SubtitleRoundTripTest, EachLayoutReadsBackTheCuesItWrote)
{
    // Holds what a round trip could spoil: markup characters for the escaping, letters outside
    // ASCII for the encoding, and a line break.
    const QString twoLines = u"1 < 2 & 3 — Žluťoučký\nsecond line"_s;
    // The second cue starts the moment the first ends, and a long gap follows it, so the SAMI
    // reader meets both a replaced cue and a cleared one. Times keep to two decimals because ASS
    // and LRC write no more.
    const QList<Cue> cues{{0.5, 1.25, twoLines}, {1.25, 4.5, u"Tom & Jerry"_s}, {3723.45, 3725, u"Later"_s}};
    // LRC keeps one line per cue and no end: each lasts to the next, the last 4 seconds.
    const QList<Cue> lyrics{{0.5, 1.25, u"1 < 2 & 3 — Žluťoučký second line"_s},
                            {1.25, 3723.45, u"Tom & Jerry"_s},
                            {3723.45, 3727.45, u"Later"_s}};
    for (const Format::Value format : Format::allCases) {
        const QString name = u"talk."_s + Format(format).fileExtension();
        QFile file(temp.file(name, render(cues, format, u"talk"_s).toUtf8()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::optional<QString> text = decodeText(file.readAll());
        // Has to be fatal, as the empty optional would be dereferenced in the next statement.
        ASSERT_TRUE(text);
        EXPECT_TRUE(sameCues(SubtitleConvert::cues(*text, Format(format).fileExtension()),
                             format == Format::lrc ? lyrics : cues))
            << name.toStdString();
    }
}

} // namespace
} // namespace tarnwick::SubtitleConvert
