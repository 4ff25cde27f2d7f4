#include "platform/text/AsciiCollation.h"

#include <unicode/uset.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string_view>

namespace tarnwick {

namespace {

constexpr char16_t kFirstPrintable = u' ';
constexpr char16_t kLastPrintable = u'~';
constexpr std::size_t kPrintableCount = kLastPrintable - kFirstPrintable + 1;

// ICU makes one number of at most this many digits, leading zeros aside; a
// longer run becomes several numbers in a row, which then no longer sort by
// value. File names never hold such runs: leave them to ICU.
constexpr qsizetype kLongestNumber = 254;

bool isPrintable(char16_t unit)
{
    return char16_t(unit - kFirstPrintable) <= char16_t(kLastPrintable - kFirstPrintable);
}

bool isDigit(char16_t unit)
{
    return unit >= u'0' && unit <= u'9';
}

UCollationResult collate(const UCollator* collator, std::u16string_view first, std::u16string_view second)
{
    return ucol_strcoll(collator, first.data(), int32_t(first.size()), second.data(), int32_t(second.size()));
}

// How many code units the two texts share at their start, or none when one
// of those is not printable. Sorted names and paths often share long
// prefixes: they are compared, and checked, four code units at a time.
std::optional<qsizetype> sharedPrintablePrefix(QStringView first, QStringView second)
{
    using Block = std::uint64_t;
    constexpr qsizetype kUnits = sizeof(Block) / sizeof(char16_t);
    constexpr Block kLanes = 0x0001'0001'0001'0001;
    const qsizetype limit = std::min(first.size(), second.size());
    qsizetype at = 0;
    Block outside = 0;
    for (; at + kUnits <= limit; at += kUnits) {
        Block firstBlock = 0;
        Block secondBlock = 0;
        std::memcpy(&firstBlock, first.utf16() + at, sizeof firstBlock);
        std::memcpy(&secondBlock, second.utf16() + at, sizeof secondBlock);
        if (firstBlock != secondBlock)
            break;
        // A lane sets a bit when it is 0x80 or above, 0x7F (which the
        // addition carries into bit 7), or below 0x20 (which it does not).
        // Carries between lanes come only from lanes already caught.
        outside |= (firstBlock & 0xFF80 * kLanes) | ((firstBlock + kLanes) & 0x0080 * kLanes)
            | (~(firstBlock + 0x0060 * kLanes) & 0x0080 * kLanes);
    }
    for (; at < limit && first[at] == second[at]; ++at)
        outside |= isPrintable(first[at].unicode()) ? 0 : 1;
    if (outside != 0)
        return std::nullopt;
    return at;
}

// A run of digits: where it ends, and where its value starts once leading
// zeros are skipped (a run of zeros keeps its last one, as ICU does).
struct DigitRun {
    qsizetype value;
    qsizetype end;

    qsizetype length() const { return end - value; }
};

DigitRun digitRun(QStringView text, qsizetype at)
{
    qsizetype end = at;
    while (end < text.size() && isDigit(text[end].unicode()))
        ++end;
    while (at + 1 < end && text[at] == u'0')
        ++at;
    return {at, end};
}

// The printable starts of the strings in a set of contractions, where they
// are two characters or more. A contraction whose second character is not
// printable cannot match where a printable character follows the first;
// ICU skips only combining marks between the characters of a contraction,
// and only after its last printable one.
std::vector<std::u16string> printableStarts(const USet* contractions)
{
    std::vector<std::u16string> starts;
    for (int32_t item = 0; item < uset_getItemCount(contractions); ++item) {
        UChar32 start = 0;
        UChar32 end = 0;
        std::u16string text(64, u'\0');
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = uset_getItem(contractions, item, &start, &end, text.data(), int32_t(text.size()),
                                            &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            text.resize(std::size_t(length));
            status = U_ZERO_ERROR;
            uset_getItem(contractions, item, &start, &end, text.data(), length, &status);
        }
        // Ranges of single code points have length 0.
        if (U_FAILURE(status) || length == 0)
            continue;
        text.resize(std::size_t(length));
        text.erase(std::find_if_not(text.begin(), text.end(), [](char16_t unit) { return isPrintable(unit); }),
                   text.end());
        if (text.size() >= 2 && std::find(starts.begin(), starts.end(), text) == starts.end())
            starts.push_back(std::move(text));
    }
    return starts;
}

} // namespace

std::optional<AsciiCollation> AsciiCollation::learn(const UCollator& collator)
{
    // Ranks come from primary weights alone: a case level would tell case
    // apart even at primary strength, so it is switched off for them.
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUCollatorPointer primary(ucol_clone(&collator, &status));
    icu::LocalUSetPointer contractions(uset_openEmpty());
    icu::LocalUSetPointer expansions(uset_openEmpty());
    if (U_FAILURE(status))
        return std::nullopt;
    ucol_setStrength(primary.getAlias(), UCOL_PRIMARY);
    ucol_setAttribute(primary.getAlias(), UCOL_CASE_LEVEL, UCOL_OFF, &status);
    ucol_getContractionsAndExpansions(&collator, contractions.getAlias(), expansions.getAlias(), true, &status);
    if (U_FAILURE(status))
        return std::nullopt;

    const auto primaryOrder = [&primary](char16_t first, std::u16string_view second) {
        return collate(primary.getAlias(), {&first, 1}, second);
    };

    std::array<char16_t, kPrintableCount> characters{};
    std::iota(characters.begin(), characters.end(), kFirstPrintable);

    // One collation element each, with a primary weight: then a text is the
    // sequence of its characters' primaries.
    for (char16_t character : characters) {
        if (uset_contains(expansions.getAlias(), character) || primaryOrder(character, u"") != UCOL_GREATER)
            return std::nullopt;
    }

    // A digit run's first primary lies between that of "0" and that of the
    // largest number ICU makes, whatever digits follow; a character outside
    // that span sorts the same way against every run, which is what one
    // shared rank for the digits says. This also keeps the digits together
    // in the order below.
    const std::u16string largestNumber(kLongestNumber, u'9');
    for (char16_t character : characters) {
        if (isDigit(character))
            continue;
        const UCollationResult againstZero = primaryOrder(character, u"0");
        if (againstZero == UCOL_EQUAL || againstZero != primaryOrder(character, largestNumber))
            return std::nullopt;
    }

    std::sort(characters.begin(), characters.end(), [&primaryOrder](char16_t first, char16_t second) {
        return primaryOrder(first, {&second, 1}) == UCOL_LESS;
    });

    AsciiCollation ascii;
    std::uint8_t rank = 1;
    ascii.m_rank[characters.front()] = rank;
    for (std::size_t at = 1; at < characters.size(); ++at) {
        const char16_t previous = characters[at - 1];
        const char16_t character = characters[at];
        const bool sameRank = (isDigit(previous) && isDigit(character))
            || primaryOrder(previous, {&character, 1}) == UCOL_EQUAL;
        if (!sameRank)
            ++rank;
        // Characters sharing a primary must not differ at secondary
        // strength (Lithuanian puts "y" there, next to "i"): ranks alone
        // could not tell such texts apart.
        else if (!isDigit(character) && collate(&collator, {&previous, 1}, {&character, 1}) != UCOL_EQUAL)
            return std::nullopt;
        ascii.m_rank[character] = rank;
    }

    ascii.m_contractionStarts = printableStarts(contractions.getAlias());
    for (const std::u16string& start : ascii.m_contractionStarts)
        ascii.m_startsContraction[start.front()] = true;
    return ascii;
}

bool AsciiCollation::beginsContraction(QStringView text, qsizetype read) const
{
    for (qsizetype at = 0; at < read; ++at) {
        if (!m_startsContraction[text[at].unicode()])
            continue;
        const QStringView rest = text.sliced(at);
        for (const std::u16string& start : m_contractionStarts) {
            if (rest.startsWith(QStringView(start)))
                return true;
        }
    }
    return false;
}

std::optional<std::weak_ordering> AsciiCollation::compare(QStringView first, QStringView second) const
{
    // Identical code units tell nothing; a digit run that the first
    // difference falls in has to be read again from its start.
    const std::optional<qsizetype> shared = sharedPrintablePrefix(first, second);
    if (!shared)
        return std::nullopt;
    qsizetype at = *shared;
    while (at > 0 && isDigit(first[at - 1].unicode()))
        --at;

    // Read both texts up to the first difference in primary weights, which
    // settles the order at secondary strength whatever comes after it.
    qsizetype firstAt = at;
    qsizetype secondAt = at;
    std::optional<std::weak_ordering> order;
    while (!order) {
        const bool firstLeft = firstAt < first.size();
        const bool secondLeft = secondAt < second.size();
        if (!firstLeft || !secondLeft) {
            // Every printable character has a primary weight: the text with
            // one left is the greater.
            order = firstLeft <=> secondLeft;
            if (firstLeft && !isPrintable(first[firstAt++].unicode()))
                return std::nullopt;
            if (secondLeft && !isPrintable(second[secondAt++].unicode()))
                return std::nullopt;
            break;
        }
        const char16_t firstUnit = first[firstAt].unicode();
        const char16_t secondUnit = second[secondAt].unicode();
        if (!isPrintable(firstUnit) || !isPrintable(secondUnit))
            return std::nullopt;
        if (isDigit(firstUnit) && isDigit(secondUnit)) {
            const DigitRun firstRun = digitRun(first, firstAt);
            const DigitRun secondRun = digitRun(second, secondAt);
            if (firstRun.length() > kLongestNumber || secondRun.length() > kLongestNumber)
                return std::nullopt;
            // Without leading zeros the longer number is the larger one,
            // and numbers of one length compare digit by digit.
            if (firstRun.length() != secondRun.length()) {
                order = firstRun.length() <=> secondRun.length();
            } else {
                const QChar* firstValue = first.begin() + firstRun.value;
                const QChar* secondValue = second.begin() + secondRun.value;
                const auto [firstDigit, secondDigit] =
                    std::mismatch(firstValue, firstValue + firstRun.length(), secondValue);
                if (firstDigit != firstValue + firstRun.length())
                    order = firstDigit->unicode() <=> secondDigit->unicode();
            }
            firstAt = firstRun.end;
            secondAt = secondRun.end;
            continue;
        }
        if (m_rank[firstUnit] != m_rank[secondUnit])
            order = m_rank[firstUnit] <=> m_rank[secondUnit];
        ++firstAt;
        ++secondAt;
    }
    // What follows could still join the last character read: a combining
    // mark, a digit of another script, the rest of a contraction.
    const auto followedByPrintable = [](QStringView text, qsizetype read) {
        return read == text.size() || isPrintable(text[read].unicode());
    };
    if (!followedByPrintable(first, firstAt) || !followedByPrintable(second, secondAt))
        return std::nullopt;
    if (!m_contractionStarts.empty() && (beginsContraction(first, firstAt) || beginsContraction(second, secondAt)))
        return std::nullopt;
    return order;
}

} // namespace tarnwick
