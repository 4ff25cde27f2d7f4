/*
 * Checks wildcard matching at three levels: wildcardMatch with a single pattern, matchesMasks with
 * include and exclude lists, and containsWildcard on the pattern text alone. A single pattern has
 * to cover the whole text and respects letter case, while the mask lists ignore case. Length is
 * counted in characters as a reader sees them, not in UTF-16 units.
 */
#include "platform/text/WildcardMatch.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

struct WildcardCase {
    const char16_t* pattern;
    const char16_t* text;
    bool matches;
};

TEST(WildcardMatchTest, CoversTheWholeTextWithStarsQuestionMarksAndEscapes)
{
    // C++ escaping comes first: u"a\\*b" is the pattern a\*b, whose backslash makes the star
    // literal, so it accepts a*b and refuses axb.
    const WildcardCase cases[] = {
        {u"a\\*b", u"a*b", true},
        {u"a\\*b", u"axb", false},
        {u"*", u"", true},
        {u"", u"", true},
        {u"**", u"", true},
        {u"?", u"", false},
        {u"", u"a", false},
        {u"*.txt", u"notes.txt", true},
        {u"*.txt", u"notes.txt.bak", false},
        {u"*.txt", u"a.txt.txt", true},     // the star has to give back what it took
        {u"a*b*c", u"a_b_b_c", true},
        {u"a*b*c", u"a_b_b_", false},
        {u"file?.psd", u"file7.psd", true},
        {u"file?.psd", u"file.psd", false},
        {u"\\?", u"?", true},
        {u"\\?", u"x", false},
        {u"a\\\\b", u"a\\b", true},
        {u"ends\\", u"ends\\", true},        // a trailing backslash is itself
        {u"*report*", u"Q3 report final", true},
        {u"Report", u"report", false},       // letter case is the caller's
    };
    for (const WildcardCase& c : cases)
        EXPECT_EQ(wildcardMatch(QStringView(c.pattern), QStringView(c.text)), c.matches)
            << QString::fromUtf16(c.pattern).toStdString() << " / " << QString::fromUtf16(c.text).toStdString();
}

TEST(WildcardMatchTest, ReadsUserPerceivedCharactersByCanonicalEquivalence)
{
    const QString decomposed = QStringLiteral("cafe\u0301.txt");   // e + combining acute
    const QString composed = QStringLiteral("caf\u00e9.txt");
    // The pattern has eight UTF-16 units and the text nine, so a comparison unit by unit would
    // fail here.
    EXPECT_TRUE(wildcardMatch(composed, decomposed));
    EXPECT_TRUE(wildcardMatch(QStringLiteral("caf?.txt"), decomposed)); // one "?" for e + accent
    EXPECT_FALSE(wildcardMatch(QStringLiteral("caf??.txt"), decomposed));
    // U+1F600 takes two UTF-16 units; a matcher stepping by unit would need two question marks.
    EXPECT_TRUE(wildcardMatch(QStringLiteral("?.png"), QStringLiteral("\U0001F600.png"))); // a surrogate pair
    EXPECT_TRUE(wildcardMatch(QStringLiteral("?"), QStringLiteral("\U0001F469\u200D\U0001F4BB"))); // one emoji sequence
    // The stand-in for bytes that are not UTF-8 is one character, and one
    // with a mark after it.
    const QString unreadable = QStringLiteral("caf\uFFFD-7.txt");
    EXPECT_TRUE(wildcardMatch(QStringLiteral("caf?-7.txt"), unreadable));
    EXPECT_FALSE(wildcardMatch(QStringLiteral("caf?\?-7.txt"), unreadable));
    EXPECT_TRUE(wildcardMatch(QStringLiteral("*\uFFFD*.txt"), unreadable));
    EXPECT_TRUE(wildcardMatch(QStringLiteral("caf?.txt"), QStringLiteral("caf\uFFFD\u0301.txt")));
    EXPECT_FALSE(wildcardMatch(QStringLiteral("caf??.txt"), QStringLiteral("caf\uFFFD\u0301.txt")));
}

TEST(WildcardMatchTest, MaskListsExcludeFirstAndAcceptAnyIncludeTerm)
{
    const QStringList include{QStringLiteral("*.PSD"), QStringLiteral("*.ai")};
    const QStringList exclude{QStringLiteral("*copy*")};
    EXPECT_TRUE(matchesMasks(QStringLiteral("Cover.psd"), false, include, exclude));
    // Only the flag differs from the call before: with true the name is refused although "*.PSD"
    // fits it.
    EXPECT_FALSE(matchesMasks(QStringLiteral("Cover.psd"), true, include, exclude));
    EXPECT_TRUE(matchesMasks(QStringLiteral("Logo.AI"), false, include, exclude));
    // This name fits both "*.PSD" and "*copy*", so the exclude has to win over the include.
    EXPECT_FALSE(matchesMasks(QStringLiteral("Cover copy.psd"), false, include, exclude));
    EXPECT_FALSE(matchesMasks(QStringLiteral("notes.txt"), false, include, exclude));
    // No include terms: everything the excludes leave.
    EXPECT_TRUE(matchesMasks(QStringLiteral("notes.txt"), false, {}, exclude));
    EXPECT_FALSE(matchesMasks(QStringLiteral("COPY.txt"), false, {}, exclude));
    EXPECT_TRUE(matchesMasks(QStringLiteral("anything"), false, {}, {}));
    // Lower-casing is Unicode's, not ASCII's.
    EXPECT_TRUE(matchesMasks(QStringLiteral("ÉTÉ.JPG"), false, {QStringLiteral("été*")}, {}));
}

TEST(WildcardMatchTest, WildcardsAreStarsAndQuestionMarksOnly)
{
    EXPECT_TRUE(containsWildcard(u"*.txt"));
    EXPECT_TRUE(containsWildcard(u"a?"));
    // Brackets form no character class here, so a name containing them counts as plain text.
    EXPECT_FALSE(containsWildcard(u"[abc].txt"));
    EXPECT_FALSE(containsWildcard(u""));
}

} // namespace
} // namespace tarnwick
