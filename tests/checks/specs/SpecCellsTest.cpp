/*
 * Pins down how the free text of spec sheet cells becomes typed values. The first tests call the
 * single readers, such as duration(), frameSize() and fileSize(), which return an empty or unset
 * result for text they can't read. The later ones go through filled(), which maps a header row
 * with headerMap(), puts the cells into a Row and lets fill() set the fields and collect warnings.
 * Three outcomes are kept apart throughout: a value, a cell that states nothing and stays silent,
 * and a cell that can't be read and warns.
 */
#include "checks/specs/SpecCells.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarnwick;
using namespace tarnwick::SpecSheet;
using namespace Qt::StringLiterals;

TEST(SpecCellsTest, DurationsAreClockTimesRangesOrSecondsUpToAnHour)
{
    struct Case {
        QString text;
        std::optional<SecondsRange> range;
    };
    // Clock parts aren't held below 60: 99:99 is 99 × 60 + 99 = 6039. The one-hour limit applies
    // to a single number of seconds, so 3600 reads and 3601 doesn't, while the range 0-7200 and
    // the clock time 99:99 may go past it. Zero can start a range but isn't a length by itself,
    // and a range that runs backwards is refused. The whole cell has to fit, so “about 15s” gives
    // nothing.
    const Case cases[] = {
        {u"00:15"_s, SecondsRange{15, 15}},       {u"1:30"_s, SecondsRange{90, 90}},
        {u"01:00:00"_s, SecondsRange{3600, 3600}}, {u"99:99"_s, SecondsRange{6039, 6039}},
        {u"15–30 s"_s, SecondsRange{15, 30}},     {u"15-30s"_s, SecondsRange{15, 30}},
        {u"15 to 30 seconds"_s, SecondsRange{15, 30}}, {u"10 až 20 sekund"_s, SecondsRange{10, 20}},
        {u"0-7200"_s, SecondsRange{0, 7200}},     {u"1,5 s"_s, SecondsRange{1.5, 1.5}},
        {u"15 сек."_s, SecondsRange{15, 15}},     {u"15\""_s, SecondsRange{15, 15}},
        {u"15''"_s, SecondsRange{15, 15}},        {u"15s"_s, SecondsRange{15, 15}},
        {u"3600"_s, SecondsRange{3600, 3600}},    {u"15 SEC"_s, SecondsRange{15, 15}},
        {u"30-15s"_s, std::nullopt},              {u"0s"_s, std::nullopt},
        {u"3601"_s, std::nullopt},                {u"15 minutes"_s, std::nullopt},
        {u"about 15s"_s, std::nullopt},           {u"\u0661\u0665s"_s, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(duration(c.text), c.range) << c.text.toStdString();
    // 1 × 3600 + 2 × 60 + 3 = 3723.
    EXPECT_EQ(clockSeconds(u"1:02:03"_s), 3723);
    // A clock time needs a colon, so a bare number is left for duration() to read as seconds.
    EXPECT_EQ(clockSeconds(u"15"_s), std::nullopt);
    EXPECT_EQ(clockSeconds(u"1:2:3:4"_s), std::nullopt);
}

TEST(SpecCellsTest, FrameSizesAreTheFirstWidthByHeight)
{
    struct Case {
        QString text;
        std::optional<std::pair<int, int>> size;
    };
    // The separator may be ×, x in either case, an asterisk or the Cyrillic letter that looks like
    // x. When a cell names two sizes the first stands. 1x1 has the right shape but is too small to
    // count as a frame size.
    const Case cases[] = {
        {u"1920 × 1080 px"_s, std::pair(1920, 1080)}, {u"3840X2160"_s, std::pair(3840, 2160)},
        {u"1080x1920"_s, std::pair(1080, 1920)},     {u"1080*1920"_s, std::pair(1080, 1920)},
        {u"1080 х 1920"_s, std::pair(1080, 1920)},   {u"Story 1080x1920 / Feed 1080x1080"_s, std::pair(1080, 1920)},
        {u"4K"_s, std::nullopt},                     {u"MP4"_s, std::nullopt},
        {u"1x1"_s, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frameSize(c.text), c.size) << c.text.toStdString();
}

TEST(SpecCellsTest, FileSizesPreferTheVideoPartAndCountInDecimalUnits)
{
    using Kind = FileSize::Kind;
    // The kind tells “no limit” from “not a size”: both lack a usable byte count, but only the
    // second leads to a warning in fill(). A default FileSize is the unreadable one.
    struct Case {
        QString text;
        FileSize size;
    };
    // The part labelled Video wins wherever it stands, so swapping it with the XML part changes
    // nothing. Units step by 1000: 1,5 MB is 1,500,000 bytes. Bits aren't taken for bytes, so “100
    // MBit” is no size. The last two cases sit on either side of the limit, about 9.22e18:
    // 9223372036 GB is just below it, while 9999999999 TB is near 1e22.
    const Case cases[] = {
        {u"Video: 4 GB; XML: 1 MB"_s, {Kind::bytes, 4'000'000'000}},
        {u"XML: 1 MB; Video: 4 GB"_s, {Kind::bytes, 4'000'000'000}},
        {u"1,5 MB"_s, {Kind::bytes, 1'500'000}},
        {u"500 kb"_s, {Kind::bytes, 500'000}},
        {u"2 TB"_s, {Kind::bytes, 2'000'000'000'000}},
        {u"100 МБ"_s, {Kind::bytes, 100'000'000}},
        {u"Unlimited"_s, {Kind::noLimit, 0}},
        {u"neomezeno"_s, {Kind::noLimit, 0}},
        {u"big"_s, {}},
        {u"100 MBit"_s, {}},
        // A number in exponent form counts whole, and past what a signed
        // 64-bit byte count holds it is no size.
        {u"9e30 GB"_s, {}},
        {u"1e3 MB"_s, {Kind::bytes, 1'000'000'000}},
        {u"9999999999 TB"_s, {}},
        {u"9223372036 GB"_s, {Kind::bytes, 9'223'372'036'000'000'000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileSize(c.text), c.size) << c.text.toStdString();
}

TEST(SpecCellsTest, ContainersBitratesAspectsAndColourSpacesReadFromTheirWords)
{
    // The result has its own order, mp4 before mov, whatever order the cell uses.
    EXPECT_EQ(containers(u"MOV or MP4"_s), (QStringList{u"mp4"_s, u"mov"_s}));
    EXPECT_EQ(containers(u".mxf"_s), QStringList{u"mxf"_s});
    // Only the format names themselves count: QuickTime isn't translated to mov, and mp4s isn't
    // cut down to mp4.
    EXPECT_EQ(containers(u"QuickTime"_s), QStringList{});
    EXPECT_EQ(containers(u"mp4s"_s), QStringList{});

    // A number without a unit is judged by its size: 6000 is taken as kbps and gives 6, while 50
    // is taken as Mbps. A range gives its upper end, since the field it fills is a maximum.
    const std::pair<QString, std::optional<double>> bitrates[] = {
        {u"8 Mbps"_s, 8.0}, {u"8000 kbps"_s, 8.0}, {u"6000"_s, 6.0}, {u"50"_s, 50.0}, {u"10–15 Mbps"_s, 15.0},
        {u"0"_s, std::nullopt}, {u"fast"_s, std::nullopt}, {u"2,5 Mbit/s"_s, 2.5},
    };
    for (const auto& [text, mbps] : bitrates)
        EXPECT_EQ(bitrate(text), mbps) << text.toStdString();

    // A frame size is reduced to its ratio: 1920 and 1080 share the factor 120, which leaves 16:9.
    // Both sides must be whole and above zero, so 2.39:1 and 0:1 give nothing.
    const std::pair<QString, std::optional<QString>> aspects[] = {
        {u"16:9"_s, u"16:9"_s}, {u"1920x1080"_s, u"16:9"_s}, {u"9/16"_s, u"9:16"_s}, {u"4 : 5"_s, u"4:5"_s},
        {u"2.39:1"_s, std::nullopt}, {u"0:1"_s, std::nullopt}, {u"square"_s, std::nullopt},
    };
    for (const auto& [text, ratio] : aspects)
        EXPECT_EQ(aspect(text), ratio) << text.toStdString();

    // sRGB next to Rec.709 adds no second entry, since each colour space is listed once. Text that
    // names no known space gives an empty list, which fill() turns into a warning.
    const std::pair<QString, QStringList> spaces[] = {
        {u"Rec.709 / sRGB"_s, {u"bt709"_s}},
        {u"HDR10 (Rec.2020)"_s, {u"bt2020"_s}},
        {u"Display P3"_s, {u"p3"_s}},
        {u"Rec. 601"_s, {u"bt601"_s}},
        {u"Rec.2020 or Rec.709"_s, {u"bt2020"_s, u"bt709"_s}},
        {u"Log C"_s, {}},
    };
    for (const auto& [text, list] : spaces)
        EXPECT_EQ(primaries(text), list) << text.toStdString();
}

TEST(SpecCellsTest, LoudnessTakesItsSignFromItsMeaning)
{
    struct Case {
        QString text;
        std::optional<Loudness> loudness;
    };
    // A bare 14 becomes -14, and the typographic minus reads like the ASCII one. Naming the
    // standard sets all three values, whereas a plain figure leaves tolerance and true peak unset
    // unless the cell states them. Both ± and +/- introduce a tolerance.
    const Case cases[] = {
        {u"EBU R128"_s, Loudness{-23, 1.0, -1.0}},
        {u"R 128"_s, Loudness{-23, 1.0, -1.0}},
        {u"-14 LUFS"_s, Loudness{-14, std::nullopt, std::nullopt}},
        {u"−23 LUFS ±0,5"_s, Loudness{-23, 0.5, std::nullopt}},
        {u"-24 LUFS +/- 2"_s, Loudness{-24, 2.0, std::nullopt}},
        {u"14"_s, Loudness{-14, std::nullopt, std::nullopt}},
        {u"loud"_s, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loudness(c.text), c.loudness) << c.text.toStdString();
    // Zero gets the sign as well and becomes -0.0. That compares equal to 0.0, so only the sign
    // bit can show it.
    EXPECT_TRUE(std::signbit(loudness(u"0 LUFS"_s)->target));
}

TEST(SpecCellsTest, NamesLoseOneMediaOrWebExtension)
{
    // Just one extension goes, so banner.html.zip keeps its .html. An unlisted ending such as
    // .final or .docx is part of the name, and .mp4 alone stays because nothing would be left of
    // it. Surrounding white space is trimmed.
    const std::pair<QString, QString> cases[] = {
        {u"SPOT_15s_1080x1920.mp4"_s, u"SPOT_15s_1080x1920"_s},
        {u"  Spot_A.MOV \n"_s, u"Spot_A"_s},
        {u"banner.html.zip"_s, u"banner.html"_s},
        {u"Brief final.docx"_s, u"Brief final.docx"_s},
        {u"SPOT.final"_s, u"SPOT.final"_s},
        {u".mp4"_s, u".mp4"_s},
        {u"SPOT"_s, u"SPOT"_s},
    };
    for (const auto& [name, clean] : cases)
        EXPECT_EQ(cleanName(name), clean) << name.toStdString();
}

namespace {

// A row of one sheet whose header row is `headers`, filled from `values`.
struct Filled {
    Row row;
    QList<Warning> warnings;
};

// Cells are placed by position, so `values` must follow the order of `headers`. The headers have
// to be ones headerMap() accepts, because its optional result is dereferenced unchecked; the tests
// here each include a Name column.
Filled filled(const QStringList& headers, const QStringList& values)
{
    const QList<QStringList> rows{headers, values};
    const HeaderMap header = *headerMap(headers);
    Filled result;
    result.row.line = 2;
    // `values` may be shorter than `headers`; the columns left over count as blank. Blank cells
    // aren't put into the row at all, which is how they stay free of warnings.
    for (auto it = header.cbegin(); it != header.cend(); ++it)
        if (it.key() < values.size() && !values.at(it.key()).trimmed().isEmpty())
            result.row.cells.insert(it.value(), values.at(it.key()).trimmed());
    // The cells must be in place before this call, which sets the typed fields from them and
    // appends to the warnings.
    fill(result.row, rows, header, result.warnings);
    return result;
}

// label() gives the full line with row and column, so comparing these texts checks where a warning
// points as well as what it says.
QStringList texts(const QList<Warning>& warnings)
{
    QStringList list;
    for (const Warning& warning : warnings)
        list.append(warning.label());
    return list;
}

} // namespace

TEST(SpecCellsTest, EveryRecognisedCellSetsItsFieldOrWarnsOnce)
{
    // Both value lists below line up with these headers by position, so a new column needs a value
    // at the same place in each.
    const QStringList headers{u"Name"_s,  u"Vendor"_s,    u"ID"_s,    u"Duration"_s, u"Dimensions"_s, u"Max Size"_s,
                              u"FPS"_s,   u"Codec"_s,     u"Audio"_s, u"Subtitles"_s, u"Logo"_s,      u"Container"_s,
                              u"Bitrate"_s, u"Loudness"_s, u"True Peak"_s, u"Aspect"_s, u"Safe zone"_s, u"Colour space"_s};
    const Filled good = filled(headers, {u"SPOT"_s, u"Meta"_s, u"7"_s, u"15–30 s"_s, u"1080x1920"_s, u"4 GB"_s,
                                         u"25p"_s, u"H.264"_s, u"AAC 48k"_s, u"burnt in"_s, u"✓"_s, u"MP4"_s,
                                         u"8 Mbps"_s, u"EBU R128"_s, u"-2 dBTP"_s, u"9:16"_s, u"no"_s, u"Rec.709"_s});
    // The warnings are printed on failure, since a bare “not empty” wouldn't say which cell was
    // misread.
    EXPECT_TRUE(good.warnings.isEmpty()) << texts(good.warnings).join(u'\n').toStdString();
    const Row& row = good.row;
    EXPECT_EQ(row.vendors, QStringList{u"Meta"_s});
    EXPECT_EQ(row.id, u"7"_s);
    EXPECT_EQ(row.duration, (SecondsRange{15, 30}));
    EXPECT_EQ(row.width, 1080);
    EXPECT_EQ(row.height, 1920);
    EXPECT_EQ(row.maxBytes, 4'000'000'000);
    EXPECT_EQ(row.fps, 25.0);
    // The codec and audio texts are stored as written and left for a later step to interpret,
    // while the subtitles are put in upper case.
    EXPECT_EQ(row.codec, u"H.264"_s);
    EXPECT_EQ(row.audio, u"AAC 48k"_s);
    EXPECT_EQ(row.subtitles, u"BURNT IN"_s);
    // A check mark counts as yes.
    EXPECT_EQ(row.logoTopLeft, true);
    EXPECT_EQ(row.containers, QStringList{u"mp4"_s});
    EXPECT_EQ(row.maxBitrateMbps, 8.0);
    // The one cell “EBU R128” supplies both the target and the tolerance.
    EXPECT_EQ(row.loudness, -23.0);
    EXPECT_EQ(row.loudnessTolerance, 1.0);
    // The true-peak column replaces the loudness standard's.
    EXPECT_EQ(row.truePeak, -2.0);
    EXPECT_EQ(row.aspect, u"9:16"_s);
    EXPECT_EQ(row.safeZone, false);
    EXPECT_EQ(row.primaries, QStringList{u"bt709"_s});

    // The blank cells for vendor, ID, codec, audio and subtitles are part of the check: they add
    // no line to the expected warnings.
    const Filled bad = filled(headers, {u"SPOT"_s, u""_s, u""_s, u"30-15s"_s, u"4K"_s, u"big"_s, u"300"_s, u""_s,
                                        u""_s, u""_s, u"maybe"_s, u"QuickTime"_s, u"fast"_s, u"loud"_s, u"peak"_s,
                                        u"2.39:1"_s, u"TikTok UI"_s, u"Log C"_s});
    // The order is that of the checks, not of the columns: the logo warning comes last although
    // its column stands before the container's. The list is compared whole, so a second warning
    // for one cell would fail.
    EXPECT_EQ(texts(bad.warnings),
              (QStringList{
                  u"Row 2, column “Duration”: “30-15s” is not a duration (expected e.g. 15s, 00:15, 15–30 s)"_s,
                  u"Row 2, column “Dimensions”: “4K” is not a frame size (expected e.g. 1080x1920)"_s,
                  u"Row 2, column “Max Size”: “big” is not a file size (expected e.g. 100 MB, 4 GB, 1,5 MB)"_s,
                  u"Row 2, column “FPS”: “300” is not a frame rate"_s,
                  u"Row 2, column “Container”: “QuickTime” is not a file format (expected e.g. MP4, MOV, MXF)"_s,
                  u"Row 2, column “Bitrate”: “fast” is not a bitrate (expected e.g. 8 Mbps, 8000 kbps)"_s,
                  u"Row 2, column “Loudness”: “loud” is not a loudness (expected e.g. −14 LUFS, −23 LUFS ±1, EBU R128)"_s,
                  u"Row 2, column “True Peak”: “peak” is not a true peak (expected e.g. −1 dBTP)"_s,
                  u"Row 2, column “Aspect”: “2.39:1” is not an aspect ratio (expected e.g. 9:16)"_s,
                  u"Row 2, column “Colour space”: “Log C” is not a colour space (expected e.g. Rec.709, Rec.2020, P3)"_s,
                  u"Row 2, column “Logo”: “maybe” — expected YES / NO"_s,
              }));
    // Other than for the logo, text that isn't yes or no is no error here: “TikTok UI” describes a
    // safe zone and so means yes.
    EXPECT_EQ(bad.row.safeZone, true);
    EXPECT_FALSE(bad.row.duration);
    EXPECT_FALSE(bad.row.maxBytes);
    EXPECT_TRUE(bad.row.vendors.isEmpty());
}

TEST(SpecCellsTest, CellsThatStateNothingLeaveTheirFieldsWithoutAWarning)
{
    const QStringList headers{u"Name"_s, u"Duration"_s, u"Max Size"_s, u"Logo"_s, u"Safe zone"_s, u"Loudness"_s};
    // The placeholders come in several languages, and some are nothing but punctuation. Each is
    // put into every column except the name, so yes/no, number and free-text fields all have to
    // recognise it.
    for (const QString& nothing : {u"n/a"_s, u"N/A"_s, u"TBD"_s, u"—"_s, u"(none)"_s, u"neuvedeno"_s, u"не указано"_s,
                                   u"?"_s, u"..."_s, u"[-]"_s}) {
        const Filled result = filled(headers, {u"SPOT"_s, nothing, nothing, nothing, nothing, nothing});
        EXPECT_TRUE(result.warnings.isEmpty()) << nothing.toStdString() << "\n"
                                               << texts(result.warnings).join(u'\n').toStdString();
        EXPECT_FALSE(result.row.duration);
        // Worth its own check, because this field takes ordinary text as yes; a placeholder that
        // slipped through would set it to true.
        EXPECT_FALSE(result.row.safeZone);
        EXPECT_FALSE(result.row.logoTopLeft);
        EXPECT_FALSE(result.row.loudness);
    }
    // “Unlimited” is understood, unlike “big”, so it doesn't warn; with no limit to store, the
    // field just stays unset.
    const Filled unlimited = filled(headers, {u"SPOT"_s, u""_s, u"Unlimited"_s});
    EXPECT_TRUE(unlimited.warnings.isEmpty());
    EXPECT_FALSE(unlimited.row.maxBytes);
    // A stated no is stored as false and so differs from an unset field. “Ne” shows that the
    // answer is also read in Czech.
    const Filled logoNo = filled(headers, {u"SPOT"_s, u""_s, u""_s, u"Ne"_s, u"no"_s});
    EXPECT_EQ(logoNo.row.logoTopLeft, false);
    EXPECT_EQ(logoNo.row.safeZone, false);
}

TEST(SpecCellsTest, AContainerInTheFormatColumnTakesBackItsFrameSizeWarning)
{
    // The Format column is read as a frame size first, which MP4 fails. As the text names a
    // container and no other column does, it fills that field and the size warning is withdrawn.
    const Filled format = filled({u"Name"_s, u"Format"_s}, {u"SPOT"_s, u"MP4"_s});
    EXPECT_TRUE(format.warnings.isEmpty()) << texts(format.warnings).join(u'\n').toStdString();
    EXPECT_EQ(format.row.containers, QStringList{u"mp4"_s});
    EXPECT_FALSE(format.row.width);
    // With a container column of its own the format column keeps its warning.
    const Filled both = filled({u"Name"_s, u"Format"_s, u"Container"_s}, {u"SPOT"_s, u"MP4"_s, u"MOV"_s});
    // The container column wins, so the MP4 in the format column isn't used and its warning has no
    // reason to go.
    EXPECT_EQ(both.row.containers, QStringList{u"mov"_s});
    ASSERT_EQ(both.warnings.size(), 1);
    EXPECT_TRUE(both.warnings.first().text.contains(u"is not a frame size"_s));
}

TEST(SpecCellsTest, ASizeTooLargeForAByteCountWarnsAndLeavesTheFieldAsItWas)
{
    // 9e30 × 1e9 is 9e39 bytes, far above the 64-bit limit of about 9.22e18. It has to be turned
    // away before the conversion to an integer, which is undefined for a value out of range.
    const Filled huge = filled({u"Name"_s, u"Max Size"_s}, {u"SPOT"_s, u"9e30 GB"_s});
    EXPECT_FALSE(huge.row.maxBytes);
    ASSERT_EQ(huge.warnings.size(), 1);
    EXPECT_TRUE(huge.warnings.first().text.contains(u"is not a file size"_s));
}

TEST(SpecCellsTest, FrameRatesAndTruePeaksAreTheFirstNumberOfTheirCell)
{
    const QStringList headers{u"Name"_s, u"FPS"_s, u"True peak"_s, u"Loudness"_s};
    struct Case {
        QString fps;
        QString truePeak;
        QString loudness;
        std::optional<double> fpsRead;
        std::optional<double> truePeakRead;
    };
    // A true peak of 1 is read as -1, in the same way as loudness. 240 is still accepted as a
    // frame rate, and 0 isn't. The last two rows show the order of precedence: a blank true-peak
    // cell leaves the -1 from EBU R128, while a filled one replaces it with -2.
    const Case cases[] = {
        {u"23,976"_s, u"-1 dBTP"_s, u""_s, 23.976, -1.0},
        {u"25p"_s, u"1"_s, u""_s, 25.0, -1.0},
        {u"240"_s, u""_s, u"EBU R128"_s, 240.0, -1.0},
        {u"0"_s, u"-2"_s, u"EBU R128"_s, std::nullopt, -2.0},
    };
    for (const Case& c : cases) {
        const Filled result = filled(headers, {u"SPOT"_s, c.fps, c.truePeak, c.loudness});
        EXPECT_EQ(result.row.fps, c.fpsRead) << c.fps.toStdString();
        EXPECT_EQ(result.row.truePeak, c.truePeakRead) << c.truePeak.toStdString();
    }
    const Filled zero = filled(headers, {u"SPOT"_s, u""_s, u"0"_s});
    // Asserted before the dereference below, and it also shows that a stated 0 isn't taken for a
    // blank.
    ASSERT_TRUE(zero.row.truePeak);
    // As with loudness, the zero is stored as -0.0, which an equality check couldn't tell from
    // 0.0.
    EXPECT_TRUE(std::signbit(*zero.row.truePeak));
}

TEST(SpecCellsTest, NumbersReadAsDecimalsOfAnyLengthAndNothingBeyondADouble)
{
    // 400 zeros push a number out of a double's range both ways: 1 followed by them is 1e400,
    // above the largest value of about 1.8e308, and 0. followed by them and a 1 lies below the
    // smallest value above zero.
    const QString zeros(400, u'0');
    // The length of the text alone is no obstacle: thirty leading zeros still read as 8. What
    // counts is whether the value fits, and one that doesn't gives nothing, not infinity or zero.
    const std::pair<QString, std::optional<double>> bitrates[] = {
        {u"0000000000000000000000000000008 Mbps"_s, 8.0},
        {u"1"_s + zeros + u" Mbps"_s, std::nullopt},
        {u"0."_s + zeros + u"1 Mbps"_s, std::nullopt},
        {u"12.50 Mbps"_s, 12.5},
        {u"0.5 Mbps"_s, 0.5},
    };
    // Cut to 40 characters so that a failure doesn't print hundreds of zeros.
    for (const auto& [text, mbps] : bitrates)
        EXPECT_EQ(bitrate(text), mbps) << text.left(40).toStdString();

    // 16.0 and 9.00 have only zeros after the point and count as whole numbers, and the ratio is
    // written without them; 16.5 isn't whole and is refused.
    EXPECT_EQ(aspect(u"16.0:9.00"_s), u"16:9"_s);
    EXPECT_EQ(aspect(u"16.5:9"_s), std::nullopt);
    EXPECT_EQ(aspect(u"1"_s + zeros + u":1"_s), std::nullopt);
    // The last digit is far below what a double can hold near 15, so the value rounds to exactly
    // 15 and both ends are equal.
    EXPECT_EQ(duration(u"15.000000000000000000001 s"_s), (SecondsRange{15, 15}));
    EXPECT_EQ(duration(u"0.5 s"_s), (SecondsRange{0.5, 0.5}));
    EXPECT_EQ(duration(u"1.25-2.5 s"_s), (SecondsRange{1.25, 2.5}));
}

TEST(SpecCellsTest, NothingStatedIsToldAlikeInPlainAsciiAndBeyondIt)
{
    // The safe zone column suits this test because text that states something sets it without a
    // warning. An unset field therefore means that the cell was taken as stating nothing.
    const QStringList headers{u"Name"_s, u"Safe zone"_s};
    // Brackets and dots around the words are ignored, as in “[TBD].”, and so is case. Inside, the
    // text must fit exactly: a doubled space, spaces around the slash or a tab after the bracket
    // make it ordinary text. A placeholder followed by more words, as in “none yet”, is ordinary
    // text too.
    const std::pair<QString, bool> cases[] = {
        {u"n/a"_s, true},        {u"N/A"_s, true},        {u"(N/A)"_s, true},        {u"(none)"_s, true},
        {u"[TBD]."_s, true},     {u"Not Stated"_s, true}, {u"NA"_s, true},           {u"..."_s, true},
        {u"( )"_s, true},        {u"?"_s, true},          {u"NOT  STATED"_s, false}, {u"none yet"_s, false},
        {u"(\tnone)"_s, false},  {u"nan"_s, false},       {u"n / a"_s, false},       {u"yes"_s, false},
    };
    for (const auto& [text, nothing] : cases) {
        // A combining mark folds away with the letter it sits on, and takes
        // the text off the plain ASCII road.
        for (const QString& cell : {text, text + u"\u0301"_s}) {
            const Filled result = filled(headers, {u"SPOT"_s, cell});
            // Only whether the field is set matters; the stored yes or no is left open.
            EXPECT_EQ(!result.row.safeZone.has_value(), nothing) << cell.toStdString();
            // Holds for both groups: neither a placeholder nor ordinary text warns in this column.
            EXPECT_TRUE(result.warnings.isEmpty()) << cell.toStdString();
        }
    }
}

TEST(SpecCellsTest, TheFirstRunOfDecimalDigitsOfAnyScriptIsTheNumber)
{
    const QStringList headers{u"Name"_s, u"FPS"_s};
    // A point or comma belongs to the number only between digits: “x.5” gives 5, “25.” gives 25,
    // and “25,5.3” stops at the second separator with 25.5. The first run of digits is final, so
    // when it can't be read the 30 after it isn't tried.
    const std::pair<QString, std::optional<double>> cases[] = {
        {u"25 fps"_s, 25.0},
        {u"fps: 23,976"_s, 23.976},
        {u"x.5"_s, 5.0},
        {u"25."_s, 25.0},
        {u"25,5.3"_s, 25.5},
        {u"Ⅻ 30"_s, 30.0},                       // a Roman numeral is no decimal digit
        {u"²5"_s, 5.0},                          // nor is a superscript two
        {u"٢٥ or 30"_s, std::nullopt},           // Arabic-Indic digits come first and do not read
        {u"\U0001D7D0\U0001D7D3 or 30"_s, std::nullopt},  // nor do mathematical digits
    };
    for (const auto& [cell, fps] : cases) {
        const Filled result = filled(headers, {u"SPOT"_s, cell});
        EXPECT_EQ(result.row.fps, fps) << cell.toStdString();
        // A cell without a readable number must warn exactly once, and one that reads must not
        // warn at all, even with other text around the number.
        EXPECT_EQ(result.warnings.size(), fps ? 0 : 1) << cell.toStdString();
    }
}
