/*
 * Recognises clock times, durations, frame and file sizes, rates, ratios and tolerances by
 * scanning the text by hand. The small helpers take a position and return the one past what they
 * matched, and the public functions chain them. The yes-or-no functions must match from the first
 * character to the end, while the searching ones try one start after another and return the first
 * hit, except rateMatches, which gathers them all. Positions count UTF-16 units, letters match in
 * lower case only, and the returned views point into the caller's text, which must outlive them.
 */
#include "checks/specs/CellScans.h"

#include "platform/text/WordBoundary.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace tarnwick::SpecSheet {
namespace {

// The UTF-16 units of the code point at `at`: where a search tries its
// next start.
qsizetype codePointLength(QStringView text, qsizetype at)
{
    return at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate() ? 2 : 1;
}

// Past the run of digits at `at`, counting them.
qsizetype pastDigits(QStringView text, qsizetype at, qsizetype* count = nullptr)
{
    qsizetype digits = 0;
    while (const qsizetype length = decimalDigitAt(text, at)) {
        at += length;
        ++digits;
    }
    if (count)
        *count = digits;
    return at;
}

// Past `digits` digits at `at` (there are at least that many).
qsizetype pastSomeDigits(QStringView text, qsizetype at, qsizetype digits)
{
    // Steps digit by digit, since a digit can take two UTF-16 units and adding the count to the
    // position could then stop too early.
    while (digits-- > 0)
        at += decimalDigitAt(text, at);
    return at;
}

qsizetype pastSpaces(QStringView text, qsizetype at)
{
    while (at < text.size() && isSpaceCharacter(text[at].unicode()))
        ++at;
    return at;
}

// False at the end of the text, so callers can test the next character without checking the length
// first.
bool isOneOf(QStringView text, qsizetype at, QStringView characters)
{
    return at < text.size() && characters.contains(text[at]);
}

// \d+ with an optional fraction after one of `points`, at `at`; -1 when no
// digit is there. Greedy is the only way such a number can go on matching:
// a digit or point left over is never what the patterns want next.
qsizetype pastNumber(QStringView text, qsizetype at, QStringView points)
{
    if (decimalDigitAt(text, at) == 0)
        return -1;
    at = pastDigits(text, at);
    // The point is taken only when a digit follows it: in "12." the number ends after the 2 and
    // the point is left to the caller.
    if (isOneOf(text, at, points) && decimalDigitAt(text, at + 1) > 0)
        at = pastDigits(text, at + 1);
    return at;
}

// Where "$" matches: the end, or before a line end that ends the text.
bool atEnd(QStringView text, qsizetype at)
{
    const QStringView rest = text.sliced(at);
    return rest.isEmpty() || rest == u"\r\n" || (rest.size() == 1 && QStringView(u"\n\u000B\u000C\r\u0085\u2028\u2029").contains(rest[0]));
}

// \s*(UNIT)?\.?$ from `at`.
bool isSecondsTail(QStringView text, qsizetype at)
{
    static const std::array<QStringView, 15> kUnits{
        u"s", u"sec", u"secs", u"second", u"seconds", u"sek", u"sekund", u"sekundy", u"sekunda",
        u"с", u"сек", u"секунд", u"секунды", u"\"", u"''",
    };
    at = pastSpaces(text, at);
    const auto endsAfter = [&](qsizetype from) {
        return atEnd(text, from) || (from < text.size() && text[from] == u'.' && atEnd(text, from + 1));
    };
    // The unit may be missing, so a bare "12" or "12." counts as seconds too.
    if (endsAfter(at))
        return true;
    // The order of the units does not matter: for "sec", the unit "s" matches the start but fails
    // endsAfter, and the loop goes on to "sec".
    for (const QStringView unit : kUnits)
        if (text.sliced(at).startsWith(unit) && endsAfter(at + unit.size()))
            return true;
    return false;
}

} // namespace

// Gives the digit's length in UTF-16 units, not its value: 0 for no digit, 1, or 2 for a surrogate
// pair. Callers can thus both test the result and step by it. Decimal digits of other scripts
// count as well.
qsizetype decimalDigitAt(QStringView text, qsizetype at)
{
    if (at >= text.size())
        return 0;
    const char16_t unit = text[at].unicode();
    if (QChar::isHighSurrogate(unit) && at + 1 < text.size() && QChar::isLowSurrogate(text[at + 1].unicode()))
        return u_isdigit(UChar32(QChar::surrogateToUcs4(unit, text[at + 1].unicode()))) ? 2 : 0;
    return u_isdigit(UChar32(unit)) ? 1 : 0;
}

bool isClockText(QStringView text)
{
    qsizetype digits = 0;
    qsizetype at = pastDigits(text, 0, &digits);
    // Only the shape is checked, not the values: "1:30", "01:02:03" and "99:99" pass, while "1:5"
    // and "123:45" do not.
    if (digits < 1 || digits > 2 || !isOneOf(text, at, u":"))
        return false;
    at = pastDigits(text, at + 1, &digits);
    if (digits != 2)
        return false;
    if (isOneOf(text, at, u":")) {
        const qsizetype seconds = pastDigits(text, at + 1, &digits);
        if (digits == 2 && atEnd(text, seconds))
            return true;
    }
    return atEnd(text, at);
}

bool isSecondsRangeText(QStringView text)
{
    const qsizetype first = pastNumber(text, 0, u".");
    if (first < 0)
        return false;
    const qsizetype separator = pastSpaces(text, first);
    // In "0-3s" the first number ends at 1, the dash matches there, the second number ends at 3
    // and "s" closes the text. A word that matches but leads nowhere does not end the search.
    for (const QStringView word : {u"-", u"–", u"—", u"to", u"az", u"до"}) {
        if (!text.sliced(separator).startsWith(word))
            continue;
        const qsizetype second = pastNumber(text, pastSpaces(text, separator + word.size()), u".");
        if (second >= 0 && isSecondsTail(text, second))
            return true;
    }
    return false;
}

bool isSecondsText(QStringView text)
{
    const qsizetype number = pastNumber(text, 0, u".");
    return number >= 0 && isSecondsTail(text, number);
}

std::optional<QStringView> frameSizeMatch(QStringView text)
{
    for (qsizetype start = 0; start < text.size(); start += codePointLength(text, start)) {
        qsizetype digits = 0;
        const qsizetype first = pastDigits(text, start, &digits);
        // A run of six digits fails here, but the next start sees only five of them, so
        // "123456x1080" gives "23456x1080".
        if (digits < 2 || digits > 5)
            continue;
        const qsizetype sign = pastSpaces(text, first);
        if (!isOneOf(text, sign, u"x\u00D7*\u0445"))
            continue;
        const qsizetype second = pastSpaces(text, sign + 1);
        pastDigits(text, second, &digits);
        if (digits < 2)
            continue;
        // A longer second number is cut and not refused: "1920x1234567" gives "1920x12345".
        const qsizetype end = pastSomeDigits(text, second, std::min<qsizetype>(digits, 5));
        return text.sliced(start, end - start);
    }
    return std::nullopt;
}

std::optional<SizeMatch> fileSizeMatch(QStringView text)
{
    for (qsizetype start = 0; start < text.size(); start += codePointLength(text, start)) {
        qsizetype number = pastNumber(text, start, u".,");
        if (number < 0)
            continue;
        // The exponent joins the number only when a digit follows, with or without a sign, so "1e3
        // mb" has the number "1e3".
        if (isOneOf(text, number, u"e")) {
            const qsizetype digits = isOneOf(text, number + 1, u"+-") ? number + 2 : number + 1;
            if (decimalDigitAt(text, digits) > 0)
                number = pastDigits(text, digits);
        }
        const qsizetype unit = pastSpaces(text, number);
        static const std::array<QStringView, 7> kUnits{u"kb", u"mb", u"gb", u"tb", u"кб", u"мб", u"гб"};
        const QStringView rest = text.sliced(unit);
        if (std::none_of(kUnits.cbegin(), kUnits.cend(), [&](QStringView word) { return rest.startsWith(word); }))
            continue;
        // The 2 holds because each unit in the list is two UTF-16 units long; a longer or shorter
        // one would need its own length here. The boundary passes over a unit that runs on into a
        // word, as in "5 mbps".
        if (!isWordBoundary(text, unit + 2))
            continue;
        // The whole match comes first, then its number alone: "max 25 mb" gives "25 mb" and "25".
        return SizeMatch{text.sliced(start, unit + 2 - start), text.sliced(start, number - start)};
    }
    return std::nullopt;
}

QList<RateMatch> rateMatches(QStringView text)
{
    QList<RateMatch> found;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype number = pastNumber(text, at, u".");
        if (number < 0) {
            at += codePointLength(text, at);
            continue;
        }
        const qsizetype unit = pastSpaces(text, number);
        // Just one letter is taken as the unit: "8-12 mbps" gives "8" with an empty unit, then
        // "12" with "m", and the scan goes on at "bps".
        const bool withUnit = isOneOf(text, unit, u"mk");
        found.append({text.sliced(at, number - at), withUnit ? text.sliced(unit, 1) : QStringView()});
        at = withUnit ? unit + 1 : unit;
    }
    return found;
}

std::optional<QStringView> ratioMatch(QStringView text)
{
    for (qsizetype start = 0; start < text.size(); start += codePointLength(text, start)) {
        const qsizetype first = pastNumber(text, start, u".");
        if (first < 0)
            continue;
        const qsizetype sign = pastSpaces(text, first);
        if (!isOneOf(text, sign, u":x\u00D7/"))
            continue;
        // Either side may carry a fraction, so "1.91:1" is returned whole. A sign with no number
        // after it sends the search to the next start.
        const qsizetype second = pastNumber(text, pastSpaces(text, sign + 1), u".");
        if (second >= 0)
            return text.sliced(start, second - start);
    }
    return std::nullopt;
}

std::optional<QStringView> toleranceMatch(QStringView text)
{
    for (qsizetype start = 0; start < text.size(); start += codePointLength(text, start)) {
        const QStringView rest = text.sliced(start);
        // Holds the length of the sign, 0 meaning none, so that the number is looked for right
        // after it. For "+/- 5%" that is 3, and the match "+/- 5" ends before the percent sign.
        const qsizetype sign = rest.startsWith(u'\u00B1') ? 1 : rest.startsWith(u"+/-") ? 3 : rest.startsWith(u"+-") ? 2 : 0;
        if (sign == 0)
            continue;
        const qsizetype number = pastNumber(text, pastSpaces(text, start + sign), u".,");
        if (number >= 0)
            return text.sliced(start, number - start);
    }
    return std::nullopt;
}

} // namespace tarnwick::SpecSheet
