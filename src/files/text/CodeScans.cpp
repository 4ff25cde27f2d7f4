#include "files/text/CodeScans.h"

#include "platform/text/WordBoundary.h"

#include <unicode/uchar.h>

#include <cstdint>
#include <cstring>

namespace tarnwick::CodeScans {
namespace {

bool isAsciiWord(char16_t unit)
{
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9')
        || unit == u'_';
}

// Four units side by side in one word, for tests of all four at once.
constexpr std::uint64_t kLanes = 0x0001000100010001;

std::uint64_t fourUnits(const char16_t* units)
{
    std::uint64_t word;
    std::memcpy(&word, units, sizeof word);
    return word;
}

// Whether one of the four units is `unit`.
bool holds(std::uint64_t four, char16_t unit)
{
    const std::uint64_t zeroWhere = four ^ (kLanes * unit);
    return ((zeroWhere - kLanes) & ~zeroWhere & (kLanes * 0x8000)) != 0;
}

// The first place from `at` whose unit `wanted` takes, or the text's end;
// `mayHold` tells of four units at once whether one may be wanted.
template <typename MayHold, typename Wanted>
qsizetype nextWanted(const char16_t* units, qsizetype at, qsizetype size, MayHold mayHold, Wanted wanted)
{
    while (at + 4 <= size && !mayHold(fourUnits(units + at)))
        at += 4;
    while (at < size && !wanted(units[at]))
        ++at;
    return at;
}

// The code point at `at`; `next` is where the one after it begins.
char32_t pointAt(QStringView text, qsizetype at, qsizetype& next)
{
    const QChar first = text[at];
    if (first.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        next = at + 2;
        return QChar::surrogateToUcs4(first, text[at + 1]);
    }
    next = at + 1;
    return first.unicode();
}

bool isDigit(char32_t c)
{
    if (c < 0x80)
        return c >= '0' && c <= '9';
    return u_charType(UChar32(c)) == U_DECIMAL_DIGIT_NUMBER;
}

// What "." does not match.
bool isLineEnd(char32_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The end of the run of code points from `at` that `accepts` takes.
template <typename Accepts>
qsizetype runEnd(QStringView text, qsizetype at, Accepts accepts)
{
    while (at < text.size()) {
        qsizetype next = at;
        if (!accepts(pointAt(text, at, next)))
            break;
        at = next;
    }
    return at;
}

// Searches that remember where one found nothing: every later search from
// there finds nothing either, so a mark that never closes costs one pass.
class Finder {
public:
    Finder(QStringView text, QStringView needle) : text_(text), needle_(needle), none_(text.size() + 1) {}

    qsizetype find(qsizetype from)
    {
        if (from >= none_)
            return -1;
        const qsizetype found = text_.indexOf(needle_, from);
        if (found < 0)
            none_ = from;
        return found;
    }

private:
    QStringView text_;
    QStringView needle_;
    qsizetype none_;
};

// The end of the number that starts at `start`, a decimal digit on a word
// boundary, or -1. No place inside a run of digits, letters and "_" is a
// word boundary, so of all the ends the expression backtracks through only
// the ends of whole runs can match, tried in the expression's order: the
// longest form first, then each optional part given up from the right.
qsizetype numberEnd(QStringView text, qsizetype start)
{
    const qsizetype size = text.size();
    if (text[start] == u'0' && start + 2 < size) {
        const char16_t mark = text[start + 1].unicode();
        const bool hex = mark == u'x' || mark == u'X';
        const bool binary = mark == u'b' || mark == u'B';
        if (hex || binary) {
            const qsizetype end = runEnd(text, start + 2, [hex](char32_t c) {
                return c == '_' || c == '0' || c == '1'
                    || (hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
            });
            if (end > start + 2 && isWordBoundary(text, end))
                return end;
        }
    }
    qsizetype whole = start;
    pointAt(text, start, whole);
    whole = runEnd(text, whole, [](char32_t c) { return c == '_' || isDigit(c); });
    const auto exponentEnd = [&](qsizetype at) -> qsizetype {
        if (at >= size || (text[at] != u'e' && text[at] != u'E'))
            return -1;
        qsizetype digits = at + 1;
        if (digits < size && (text[digits] == u'+' || text[digits] == u'-'))
            ++digits;
        const qsizetype end = runEnd(text, digits, isDigit);
        return end > digits ? end : -1;
    };
    if (whole < size && text[whole] == u'.') {
        const qsizetype fraction = runEnd(text, whole + 1, isDigit);
        if (fraction > whole + 1) {
            if (const qsizetype end = exponentEnd(fraction); end >= 0 && isWordBoundary(text, end))
                return end;
            if (isWordBoundary(text, fraction))
                return fraction;
        }
    }
    if (const qsizetype end = exponentEnd(whole); end >= 0 && isWordBoundary(text, end))
        return end;
    return isWordBoundary(text, whole) ? whole : -1;
}

// The end of the string that opens with the quote at `open`, past its
// closing quote, or -1 with `failed` where it broke off. A string opening
// at any quote before `failed` breaks off there too: inside the failed one
// every quote was an escaped one, and the scan from it goes on as that
// one's did.
qsizetype quotedEnd(QStringView text, qsizetype open, qsizetype& failed)
{
    const qsizetype size = text.size();
    const char16_t* units = text.utf16();
    for (qsizetype at = open + 1; at < size;) {
        const char16_t unit = units[at];
        if (unit == u'"')
            return at + 1;
        if (unit == u'\n') {
            failed = at;
            return -1;
        }
        if (unit != u'\\') {
            ++at;
            continue;
        }
        qsizetype next = at + 1;
        if (next >= size || isLineEnd(pointAt(text, at + 1, next))) {
            failed = at;
            return -1;
        }
        at = next;
    }
    failed = size;
    return -1;
}

} // namespace

void numbers(QStringView text, std::vector<Match>& found)
{
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    // A unit that may begin a decimal digit: an ASCII one, or none.
    const auto mayBeDigit = [](char16_t unit) { return char16_t(unit - u'0') < 10 || unit >= 0x80; };
    const auto mayHoldDigit = [](std::uint64_t four) {
        if (four & (kLanes * 0xFF80))
            return true;
        // Each unit is under 0x80 now, so no sum carries into the next:
        // 0x80 is set where a unit is at least "0" and not where it is
        // past "9".
        return ((four + kLanes * 0x50) & ~(four + kLanes * 0x46) & (kLanes * 0x80)) != 0;
    };
    qsizetype at = 0;
    while ((at = nextWanted(units, at, size, mayHoldDigit, mayBeDigit)) < size) {
        const char16_t unit = units[at];
        qsizetype next = at + 1;
        const bool digit = unit < 0x80 ? (unit >= u'0' && unit <= u'9') : isDigit(pointAt(text, at, next));
        // A digit after an ASCII word character stands on no boundary.
        if (!digit || (at > 0 && units[at - 1] < 0x80 && isAsciiWord(units[at - 1])) || !isWordBoundary(text, at)) {
            at = next;
            continue;
        }
        const qsizetype end = numberEnd(text, at);
        if (end < 0) {
            at = next;
            continue;
        }
        found.push_back({at, end - at, 0});
        at = end;
    }
}

void attributes(QStringView text, std::vector<Match>& found)
{
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    const auto isMark = [](char16_t unit) { return unit == u'@' || unit == u'#'; };
    const auto mayHoldMark = [](std::uint64_t four) { return holds(four, u'@') || holds(four, u'#'); };
    qsizetype at = 0;
    while ((at = nextWanted(units, at, size, mayHoldMark, isMark)) + 1 < size) {
        const char16_t first = units[at + 1];
        if ((units[at] != u'@' && units[at] != u'#')
            || !((first >= u'a' && first <= u'z') || (first >= u'A' && first <= u'Z') || first == u'_')) {
            ++at;
            continue;
        }
        const qsizetype end = runEnd(text, at + 2, isWordCharacter);
        found.push_back({at, end - at, 0});
        at = end;
    }
}

void swiftStringsAndComments(QStringView text, std::vector<Match>& found)
{
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    Finder tripleClose(text, u"\"\"\"");
    Finder blockClose(text, u"*/");
    qsizetype quotedFails = 0;
    qsizetype at = 0;
    const auto opens = [](char16_t unit) { return unit == u'"' || unit == u'/'; };
    const auto mayOpen = [](std::uint64_t four) { return holds(four, u'"') || holds(four, u'/'); };
    while ((at = nextWanted(units, at, size, mayOpen, opens)) < size) {
        const char16_t unit = units[at];
        if (unit == u'"') {
            if (at + 2 < size && units[at + 1] == u'"' && units[at + 2] == u'"') {
                if (const qsizetype close = tripleClose.find(at + 3); close >= 0) {
                    found.push_back({at, close + 3 - at, 0});
                    at = close + 3;
                    continue;
                }
            }
            if (at >= quotedFails) {
                if (const qsizetype end = quotedEnd(text, at, quotedFails); end >= 0) {
                    found.push_back({at, end - at, 3});
                    at = end;
                    continue;
                }
            }
        } else if (unit == u'/' && at + 1 < size) {
            if (units[at + 1] == u'/') {
                const qsizetype newline = text.indexOf(u'\n', at + 2);
                const qsizetype end = newline < 0 ? size : newline;
                found.push_back({at, end - at, 1});
                at = end;
                continue;
            }
            if (units[at + 1] == u'*') {
                if (const qsizetype close = blockClose.find(at + 2); close >= 0) {
                    found.push_back({at, close + 2 - at, 2});
                    at = close + 2;
                    continue;
                }
            }
        }
        ++at;
    }
}

} // namespace tarnwick::CodeScans
