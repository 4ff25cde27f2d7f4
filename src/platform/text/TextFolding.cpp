/*
 * Folds case and accents away and searches for one folded text in another. ASCII text takes a
 * short path that only lowers A to Z; everything else goes through ICU in unicodeFolded.
 * FoldedNeedle folds its needle once, compares ASCII texts in place and folds other texts on each
 * call, unless the caller passes them already folded.
 */
#include "platform/text/TextFolding.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace tarnwick {
namespace {

bool isAscii(QStringView text)
{
    // Without an early exit, so that the loop vectorises.
    char16_t bits = 0;
    // A bit at 0x80 or above in any unit survives the OR: 0x61 | 0xE9 is 0xE9, so "aé" is not
    // ASCII. An empty text counts as ASCII.
    for (const QChar c : text)
        bits |= c.unicode();
    return bits < 0x80;
}

char16_t asciiLower(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
}

QString asciiLowered(QStringView text)
{
    QString lowered(text.size(), Qt::Uninitialized);
    std::transform(text.begin(), text.end(), lowered.begin(),
                   [](QChar c) { return QChar(asciiLower(c.unicode())); });
    return lowered;
}

// Whether the lower-case ASCII needle stands in the ASCII text at `at`.
bool asciiMatchAt(QStringView text, qsizetype at, QStringView needle)
{
    // Callers must make sure that at + needle.size() stays within the text; nothing is checked
    // here.
    for (qsizetype offset = 0; offset < needle.size(); ++offset) {
        if (asciiLower(text[at + offset].unicode()) != needle[offset].unicode())
            return false;
    }
    return true;
}

QString unicodeFolded(QStringView text)
{
    UErrorCode status = U_ZERO_ERROR;
    // Both normalizers are ICU's shared instances and must not be deleted.
    const icu::Normalizer2* decompose = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2* compose = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return text.toString().toCaseFolded();

    icu::UnicodeString folded(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    folded.foldCase(U_FOLD_CASE_DEFAULT);
    const icu::UnicodeString decomposed = decompose->normalize(folded, status);
    icu::UnicodeString bare;
    // Walks by code point, as marks may lie outside the BMP. "École" is by now "e", U+0301,
    // "cole", and leaves as "ecole".
    for (int32_t at = 0; at < decomposed.length();) {
        const UChar32 c = decomposed.char32At(at);
        if ((U_GET_GC_MASK(c) & U_GC_MN_MASK) == 0)
            bare.append(c);
        at += U16_LENGTH(c);
    }
    // Without recomposing, Hangul would stay split into jamo, and "하" would be found inside "한".
    const icu::UnicodeString composed = compose->normalize(bare, status);
    if (U_FAILURE(status))
        return text.toString().toCaseFolded();
    return QString(reinterpret_cast<const QChar*>(composed.getBuffer()), composed.length());
}

} // namespace

QString foldedForMatching(QStringView text)
{
    return isAscii(text) ? asciiLowered(text) : unicodeFolded(text);
}

// asciiOnly_ is worked out from folded_, so folded_ must stay declared first. Testing the folded
// form lets "É", folded to "e", still match ASCII texts.
FoldedNeedle::FoldedNeedle(QStringView needle)
    : folded_(foldedForMatching(needle)), asciiOnly_(isAscii(folded_))
{
}

bool FoldedNeedle::isFoundIn(QStringView text) const
{
    if (folded_.isEmpty())
        return true;
    if (isAscii(text)) {
        // ASCII folds to ASCII: a needle that folded to anything else cannot
        // be in it, and ASCII case is all that is left to ignore.
        if (!asciiOnly_)
            return false;
        // A needle longer than the text never enters the loop. For "ab" in "xAB", position 0 fails
        // and position 1 matches.
        for (qsizetype at = 0; at + folded_.size() <= text.size(); ++at) {
            if (asciiMatchAt(text, at, folded_))
                return true;
        }
        return false;
    }
    return isFoundInFolded(foldedForMatching(text));
}

bool FoldedNeedle::isPrefixOf(QStringView text) const
{
    if (folded_.isEmpty())
        return true;
    if (isAscii(text))
        return asciiOnly_ && folded_.size() <= text.size() && asciiMatchAt(text, 0, folded_);
    return isPrefixOfFolded(foldedForMatching(text));
}

bool FoldedNeedle::isFoundInFolded(QStringView folded) const
{
    return folded.contains(folded_);
}

bool FoldedNeedle::isPrefixOfFolded(QStringView folded) const
{
    return folded.startsWith(folded_);
}

bool FoldedNeedle::isMatchedInPlace(QStringView text)
{
    return isAscii(text);
}

} // namespace tarnwick
