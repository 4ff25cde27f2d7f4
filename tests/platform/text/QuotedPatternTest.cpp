/*
 * Builds regular expressions around quotedPattern and runs them through IcuRegex, to show that a
 * quoted name is matched literally inside a larger pattern. Flags set before the quoted part must
 * still apply to it.
 */
#include "platform/text/IcuRegex.h"
#include "platform/text/QuotedPattern.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

TEST(QuotedPatternTest, ANameMatchesOnlyItselfWhateverItHolds)
{
    struct Case {
        QString name;
        QString other;  // what an unquoted name would also have matched
    };
    const QList<Case> cases{
        {u"Blue (C100)"_s, u"Blue C100"_s},
        {u"A.B"_s, u"AxB"_s},
        {u"[Sans]"_s, u"S"_s},
        {u"Pro+"_s, u"Proo"_s},
        {u"a\\Eb"_s, u"ab"_s},
        {u"x\\E.*"_s, u"x\\Eyy"_s},
        {u"ends in \\"_s, u"ends in "_s},
        {u"\\Q\\E"_s, u""_s},
    };
    for (const Case& c : cases) {
        // The anchors make the match cover the whole text, since matches also accepts a pattern
        // found in just part of it, as the "BRAND BLUE covers" check below relies on.
        const IcuRegex whole(u"^"_s + quotedPattern(c.name) + u"$"_s);
        ASSERT_TRUE(whole.isValid()) << c.name.toStdString();
        EXPECT_TRUE(whole.matches(c.name)) << c.name.toStdString();
        EXPECT_FALSE(whole.matches(c.other)) << c.name.toStdString();
    }
}

TEST(QuotedPatternTest, TheCaseFlagOfTheSurroundingPatternStillHolds)
{
    EXPECT_TRUE(IcuRegex(u"(?i)"_s + quotedPattern(u"Brand Blue"_s)).matches(u"BRAND BLUE covers"_s));
    EXPECT_TRUE(IcuRegex(u"(?i)"_s + quotedPattern(u"Синий"_s)).matches(u"СИНИЙ цвет"_s));
}

} // namespace
} // namespace tarnwick
