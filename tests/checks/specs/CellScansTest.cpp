/*
 * Compares the cell scans with regular expressions for the same forms, so the expressions supply
 * the expected results and no table of answers is kept. Every test builds texts and passes them to
 * expectScansAgree, which runs each scan and its pattern on the same text. The texts come from a
 * fixed list, from single UTF-16 units put into the sensitive places, and from random joins of
 * short pieces. A change to what a scan accepts has to be made in its pattern too.
 */
#include "checks/specs/CellScans.h"
#include "platform/text/IcuRegex.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace tarnwick::SpecSheet {
namespace {

// The patterns the cell readers were defined by, run by the platform's
// expression engine: every scan must find what they find.
const QString kUnits = uR"((s|sec|secs|second|seconds|sek|sekund|sekundy|sekunda|с|сек|секунд|секунды|"|'')?\.?$)"_s;

// The first three patterns are anchored at both ends and judge the whole text; the other five find
// a match anywhere inside it. "123456x720" therefore holds a frame size: five digits from the
// start are not followed by a separator, so the match begins one digit later and is "23456x720".
struct Patterns {
    IcuRegex clock{uR"(^\d{1,2}:\d{2}(:\d{2})?$)"_s};
    IcuRegex range{uR"(^(\d+(\.\d+)?)\s*(-|–|—|to|az|до)\s*(\d+(\.\d+)?)\s*)"_s + kUnits};
    IcuRegex seconds{uR"(^(\d+(\.\d+)?)\s*)"_s + kUnits};
    IcuRegex frameSize{uR"((\d{2,5})\s*[x×*х]\s*(\d{2,5}))"_s};
    IcuRegex fileSize{uR"((\d+(?:[.,]\d+)?(?:e[+-]?\d+)?)\s*(kb|mb|gb|tb|кб|мб|гб)\b)"_s};
    IcuRegex rate{uR"((\d+(?:\.\d+)?)\s*(m|k)?)"_s};
    IcuRegex ratio{uR"((\d+(?:\.\d+)?)\s*[:x×/]\s*(\d+(?:\.\d+)?))"_s};
    IcuRegex tolerance{uR"((±|\+/-|\+-)\s*\d+(?:[.,]\d+)?)"_s};
};

const Patterns& patterns()
{
    // Compiled at the first call and shared by the later ones, since the tests below try several
    // hundred thousand texts.
    static const Patterns compiled;
    return compiled;
}

// Turns a view into a string so that both sides of ASSERT_EQ have one type. An empty optional
// stays empty, so finding nothing is compared as well.
std::optional<QString> whole(const std::optional<QStringView>& match)
{
    return match ? std::optional(match->toString()) : std::nullopt;
}

std::optional<QString> wholeByPattern(const IcuRegex& pattern, const QString& text)
{
    const std::optional<IcuRegex::Match> match = pattern.firstMatch(text);
    return match ? std::optional(match->groups.at(0)) : std::nullopt;
}

// Compares every scan with its pattern on one text; the first difference
// fails the test with the text.
void expectScansAgree(const QString& text)
{
    const std::string shown = text.toStdString();
    ASSERT_EQ(isClockText(text), patterns().clock.matches(text)) << "clock: " << shown;
    ASSERT_EQ(isSecondsRangeText(text), patterns().range.matches(text)) << "range: " << shown;
    ASSERT_EQ(isSecondsText(text), patterns().seconds.matches(text)) << "seconds: " << shown;
    ASSERT_EQ(whole(frameSizeMatch(text)), wholeByPattern(patterns().frameSize, text)) << "frame size: " << shown;
    ASSERT_EQ(whole(ratioMatch(text)), wholeByPattern(patterns().ratio, text)) << "ratio: " << shown;
    ASSERT_EQ(whole(toleranceMatch(text)), wholeByPattern(patterns().tolerance, text)) << "tolerance: " << shown;

    const std::optional<SizeMatch> size = fileSizeMatch(text);
    const std::optional<IcuRegex::Match> sizeByPattern = patterns().fileSize.firstMatch(text);
    // Both sides must agree on whether there is a size before the groups are read; otherwise
    // sizeByPattern could be dereferenced while empty.
    ASSERT_EQ(size.has_value(), sizeByPattern.has_value()) << "file size: " << shown;
    if (size) {
        ASSERT_EQ(size->whole.toString(), sizeByPattern->groups.at(0)) << "file size: " << shown;
        ASSERT_EQ(size->number.toString(), sizeByPattern->groups.at(1)) << "file size: " << shown;
    }

    // Numbers and units go into one flat list, an absent unit as an empty string: "1.2.3" gives
    // "1.2", "", "3", "".
    QStringList rates;
    for (const RateMatch& match : rateMatches(text))
        rates << match.number.toString() << match.unit.toString();
    QStringList ratesByPattern;
    for (const IcuRegex::Match& match : patterns().rate.allMatches(text))
        ratesByPattern << match.groups.at(1) << match.groups.value(2);
    ASSERT_EQ(rates, ratesByPattern) << "rates: " << shown;
}

TEST(CellScansTest, TheScansFindWhatThePatternsFindInTheSheetsTexts)
{
    const QString texts[] = {
        u"00:15"_s, u"1:30"_s, u"01:00:00"_s, u"99:99"_s, u"1:2"_s, u"123:45"_s, u"1:23:4"_s, u"1:23:456"_s,
        u"1:23x"_s, u"12:34:56s"_s, u"12:34:5"_s, u"12:3"_s, u":12"_s, u"1::23"_s,
        u"15–30 s"_s, u"15-30s"_s, u"15 to 30 seconds"_s, u"10 az 20 sekund"_s, u"0-7200"_s, u"1.5 s"_s,
        u"15 сек."_s, u"15\""_s, u"15''"_s, u"15'"_s, u"15s."_s, u"15.s"_s, u"15 secs"_s, u"15 sec.."_s,
        u"30-15s"_s, u"15 minutes"_s, u"about 15s"_s, u"\u0661\u0665s"_s, u"15\n"_s, u"15\r\n"_s, u"15\n\n"_s,
        u"15 s\u2028"_s, u"1080 × 1920 px"_s, u"1080x1920"_s, u"123456x720"_s, u"1920 * 1080"_s,
        u"1920х1080"_s, u"1x1"_s, u"mp4"_s, u"1080x19201"_s, u"video: 4 gb"_s, u"xml: 1 mb"_s, u"1,5 mb"_s,
        u"9e30 gb"_s, u"5e+3kb"_s, u"5ekb"_s, u"1.5.3 mb"_s, u"100 mbit"_s, u"100 mb/s"_s, u"100mb\u0301"_s,
        u"100 мб"_s, u"8000 kbps"_s, u"8 mbps"_s, u"1.2.3"_s, u"8 m"_s, u"9:16"_s, u"16 / 9"_s, u"2.39:1"_s,
        u"1.5.3:4"_s, u"−23 lufs ±1"_s, u"-23 +/- 1.5"_s, u"+-2"_s, u"± 1,5"_s, u"+/-x"_s, QString(),
        u"𝟙𝟝x𝟙𝟘𝟠𝟘"_s, u"15\u00A0s"_s, u"15\u2009–\u200930\u00A0s"_s,
    };
    // A failed ASSERT leaves only the helper, so the remaining texts are still tried.
    for (const QString& text : texts)
        expectScansAgree(text);
}

TEST(CellScansTest, EveryBlankSignAndDigitIsTakenAsThePatternsTakeIt)
{
    // Each UTF-16 unit where the patterns have a blank, a sign, a digit, a
    // unit or a word boundary.
    for (char32_t unit = 1; unit <= 0xFFFF; ++unit) {
        if (unit >= 0xD800 && unit <= 0xDFFF)
            continue;
        const QString c = QString(QChar(char16_t(unit)));
        // The unit fills every gap of a text at once: "3" makes "153-303s", a range, and "×" makes
        // "1920×1080", a frame size.
        for (const QString& text : {u"15"_s + c + u"-30"_s + c + u's', u"1920"_s + c + u"1080"_s,
                                    u"10"_s + c + u"mb"_s + c, u"8"_s + c + u"k"_s, u"+-"_s + c + u"1"_s,
                                    c + u"5:16"_s}) {
            expectScansAgree(text);
            // The helper cannot end the test by itself; without this check one wrong scan could
            // report thousands of failures.
            if (HasFatalFailure())
                return;
        }
    }
}

TEST(CellScansTest, RandomTextsAreScannedAsThePatternsMatchThem)
{
    const QStringList pieces = {
        u"0"_s, u"1"_s, u"15"_s, u"30"_s, u"1920"_s, u"123456"_s, u"\u0663"_s, u"𝟙"_s, u"."_s, u","_s,
        u":"_s, u"-"_s, u"–"_s, u"—"_s, u"+"_s, u"±"_s, u"/"_s, u"x"_s, u"×"_s, u"*"_s, u"х"_s, u"to"_s,
        u"az"_s, u"до"_s, u"s"_s, u"sec"_s, u"seconds"_s, u"сек"_s, u"\""_s, u"'"_s, u" "_s, u"\u00A0"_s,
        u"\t"_s, u"\n"_s, u"k"_s, u"m"_s, u"b"_s, u"g"_s, u"e"_s, u"мб"_s, u"a"_s, u"_"_s, u"\u0301"_s,
    };
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator random(253);
    for (int round = 0; round < 40000; ++round) {
        QString text;
        // The upper bound is excluded: a text has one to eight pieces.
        const int count = int(random.bounded(1, 9));
        for (int index = 0; index < count; ++index)
            text += pieces.at(random.bounded(int(pieces.size())));
        expectScansAgree(text);
        if (HasFatalFailure())
            return;
    }
}

} // namespace
} // namespace tarnwick::SpecSheet
