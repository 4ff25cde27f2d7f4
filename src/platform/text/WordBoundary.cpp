/*
 * Answers regex class and boundary questions directly from ICU's character properties.
 * isWordBoundary compares the characters on both sides of a position through isWordCharacter,
 * passing over those that isAttached ties to an earlier one.
 */
#include "platform/text/WordBoundary.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace tarnwick {
namespace {

// A character that "\b" takes as part of the one before it.
bool isAttached(UChar32 c)
{
    return c >= 0x80 && (u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND) || u_charType(c) == U_FORMAT_CHAR);
}

} // namespace

bool isWordCharacter(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    // Beyond ASCII, word characters are alphabetics, marks, decimal digits, connector punctuation
    // and the two zero-width joiners.
    const auto point = UChar32(c);
    return u_hasBinaryProperty(point, UCHAR_ALPHABETIC)
        || (U_GET_GC_MASK(point) & (U_GC_M_MASK | U_GC_ND_MASK | U_GC_PC_MASK)) || c == 0x200C || c == 0x200D;
}

bool isSpaceCharacter(char32_t c)
{
    if (c < 0x80)
        return c == ' ' || (c >= '\t' && c <= '\r');
    return u_hasBinaryProperty(UChar32(c), UCHAR_WHITE_SPACE);
}

bool isWordBoundary(QStringView text, qsizetype position)
{
    const char16_t* units = text.utf16();
    const auto length = int32_t(text.size());
    auto at = int32_t(position);
    bool wordAfter = false;
    // At the end of the text wordAfter stays false, so an empty text has no boundary.
    if (at < length) {
        UChar32 c;
        int32_t next = at;
        U16_NEXT(units, next, length, c);
        if (isAttached(c))
            return false;
        wordAfter = isWordCharacter(char32_t(c));
    }
    bool wordBefore = false;
    // In "e", U+0301, space, position 1 was refused above; position 2 steps back over the accent
    // to "e" and is a boundary.
    while (at > 0) {
        UChar32 c;
        U16_PREV(units, 0, at, c);
        if (!isAttached(c)) {
            wordBefore = isWordCharacter(char32_t(c));
            break;
        }
    }
    return wordBefore != wordAfter;
}

} // namespace tarnwick
