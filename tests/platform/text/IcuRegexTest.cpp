/*
 * Exercises the regular expression wrapper: searching with groups, blanking and replacing matches,
 * escaping text, and the Matcher that is used for one text after another. Two rules run through
 * the tests: a pattern that does not compile and a search that runs out of time both count as no
 * match, so a text to be changed comes back as it was. Positions count UTF-16 units, as QString
 * does.
 */
#include "platform/text/IcuRegex.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

TEST(IcuRegexTest, FindsTheLeftmostMatchWithItsGroupsAndHonoursTheCaseFlag)
{
    const IcuRegex sensitive(QStringLiteral("(brand)\\s+(?:of\\s+)?([\\p{L}\\p{N}]+)"));
    const auto match = sensitive.firstMatch(QStringLiteral("check the brand of Acme and brand Nike"));
    ASSERT_TRUE(match);
    // The words before the match take 10 characters. The leftmost match wins over brand Nike, and
    // the first group is the whole match; the optional "of" sits in a group that does not capture,
    // so it gets no entry.
    EXPECT_EQ(match->start, 10);
    EXPECT_EQ(match->groups, QStringList({"brand of Acme", "brand", "Acme"}));
    EXPECT_FALSE(sensitive.matches(QStringLiteral("BRAND Acme")));

    const IcuRegex insensitive(QStringLiteral("brand\\s+(\\w+)"), true);
    EXPECT_TRUE(insensitive.matches(QStringLiteral("BRAND Acme")));
}

TEST(IcuRegexTest, NamedGroupsAreFoundByName)
{
    const IcuRegex regex(QStringLiteral("(?<width>\\d+)x(?<height>\\d+)"));
    // The index counts the whole match as 0, so it can be used on the groups of a match directly.
    const auto width = regex.groupIndex(QStringLiteral("width"));
    const auto height = regex.groupIndex(QStringLiteral("height"));
    ASSERT_TRUE(width && height);
    const auto match = regex.firstMatch(QStringLiteral("resize to 1920x1080 please"));
    ASSERT_TRUE(match);
    EXPECT_EQ(match->groups[*width], "1920");
    EXPECT_EQ(match->groups[*height], "1080");
    EXPECT_FALSE(regex.groupIndex(QStringLiteral("depth")));
    EXPECT_FALSE(IcuRegex(QStringLiteral("(")).groupIndex(QStringLiteral("width")));
}

TEST(IcuRegexTest, BlankingPutsOneBlankForEachMatchAndOverwritingKeepsEveryPosition)
{
    const IcuRegex quoted(QStringLiteral("\"[^\"]*\""));
    const QString text = QStringLiteral("move \"a b\" and \"😀 c\" to x");
    // One blank for the quotation plus the blanks on either side of it make three.
    EXPECT_EQ(quoted.blankingMatches(text), QStringLiteral("move   and   to x"));
    const QString overwritten = quoted.overwritingMatches(text);
    EXPECT_EQ(overwritten.size(), text.size());
    // The emoji takes two UTF-16 units, so the second quotation is six long and is overwritten by
    // six blanks. An index found in the overwritten text therefore holds in the original as well.
    EXPECT_EQ(overwritten, QStringLiteral("move       and        to x"));
    EXPECT_EQ(overwritten.indexOf(QStringLiteral("to x")), text.indexOf(QStringLiteral("to x")));
    EXPECT_EQ(quoted.blankingMatches(QStringLiteral("no quotes")), QStringLiteral("no quotes"));
}

TEST(IcuRegexTest, APatternThatDoesNotCompileMatchesNothingAndChangesNothing)
{
    const IcuRegex broken(QStringLiteral("(unclosed"));
    EXPECT_FALSE(broken.isValid());
    EXPECT_FALSE(broken.firstMatch(QStringLiteral("(unclosed")));
    EXPECT_EQ(broken.blankingMatches(QStringLiteral("(unclosed")), QStringLiteral("(unclosed"));
    EXPECT_EQ(broken.overwritingMatches(QStringLiteral("(unclosed")), QStringLiteral("(unclosed"));
    IcuRegex::Matcher matcher(broken);
    EXPECT_FALSE(matcher.firstMatch(u"(unclosed"));
    EXPECT_FALSE(matcher.matches(u"(unclosed"));
}

// A nested repetition backtracks exponentially over a long run that fails at
// its end: without the time limit each of these searches would not finish.
TEST(IcuRegexTest, ASearchThatRunsOutOfTimeCountsAsNoMatch)
{
    const IcuRegex runaway(QStringLiteral("(\\w+\\s?)+$"));
    const QString command = QString(QStringLiteral("word ")).repeated(40) + u'!';
    EXPECT_FALSE(runaway.firstMatch(command));
    IcuRegex::Matcher matcher(runaway);
    EXPECT_FALSE(matcher.firstMatch(command));
    EXPECT_FALSE(matcher.matches(command));
    // The same matcher has just run out of time; that must not spoil its next search.
    EXPECT_TRUE(matcher.matches(u"word word"));
    EXPECT_EQ(runaway.blankingMatches(command), command);
    EXPECT_EQ(runaway.overwritingMatches(command), command);
    EXPECT_TRUE(runaway.matches(QStringLiteral("word word")));
    EXPECT_TRUE(runaway.allMatches(command).isEmpty());
}

TEST(IcuRegexTest, AllMatchesComeLeftmostFirstWithTheirGroups)
{
    // The look-behind sees the text before each match, as it would in one
    // search from the start.
    const IcuRegex format(QStringLiteral("(?<!\\p{L})(?:to|в)\\s+(\\w+)"));
    // The "to" inside "into" is refused because a letter stands before it, which leaves two
    // matches.
    const QList<IcuRegex::Match> found = format.allMatches(QStringLiteral("convert to webp, into x and в png"));
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].groups, QStringList({"to webp", "webp"}));
    EXPECT_EQ(found[1].start, 28);
    EXPECT_EQ(found[1].groups, QStringList({"в png", "png"}));
    EXPECT_TRUE(IcuRegex(QStringLiteral("(")).allMatches(QStringLiteral("((")).isEmpty());
}

TEST(IcuRegexTest, AllMatchesAndReplacementsRunOverTheWholeText)
{
    const IcuRegex rule(QStringLiteral(R"(\.(cls-\d+)\s*\{[^}]*fill\s*:\s*)"));
    QStringList classes;
    // The third rule has no fill and is left out. [^}]* cannot pass a closing brace, so a rule
    // never borrows the fill of a later one.
    for (const IcuRegex::Match& match : rule.allMatches(".cls-1{fill:#fff}.a,.cls-22 { stroke:0; fill : none;}.cls-3{x:1}"))
        classes.append(match.groups.value(1));
    EXPECT_EQ(classes, (QStringList{"cls-1", "cls-22"}));
    EXPECT_EQ(rule.allMatches("no rules").size(), 0);

    // Case is ignored for the colour alone, and \b refuses longer values: in #fff0 the third f is
    // followed by 0, another word character, so there is no boundary.
    const IcuRegex white(QStringLiteral(R"(fill\s*:\s*#(?i:fff|ffffff|f1f2f2)\b)"));
    EXPECT_EQ(white.replaceAll("a{fill:#FFF}b{fill : #f1F2f2;}c{fill:#ffff00}d{fill:#fff0}", "fill: #0e0e0e"),
              "a{fill: #0e0e0e}b{fill: #0e0e0e;}c{fill:#ffff00}d{fill:#fff0}");
    EXPECT_EQ(IcuRegex("(a").replaceAll("aaa", "b"), "aaa") << "a pattern that does not compile changes nothing";
    EXPECT_TRUE(IcuRegex("(a").allMatches("aaa").isEmpty());
}

TEST(IcuRegexTest, MultilineAnchorsMatchAtEveryLine)
{
    const QString text = QStringLiteral("first line\nTODO: second\n");
    // Without the multiline option ^ matches only at the start of the whole text, where "first"
    // stands.
    EXPECT_FALSE(IcuRegex(QStringLiteral("^TODO")).matches(text));
    EXPECT_TRUE(IcuRegex(QStringLiteral("^TODO"), IcuRegex::Options{.multiline = true}).matches(text));
    EXPECT_TRUE(IcuRegex(QStringLiteral("line$"), IcuRegex::Options{.multiline = true}).matches(text));
    EXPECT_TRUE(IcuRegex(QStringLiteral("^todo"), IcuRegex::Options{.caseInsensitive = true, .multiline = true})
                    .matches(text));
}

TEST(IcuRegexTest, AnEscapedTextMatchesItselfAndNothingElse)
{
    // Nearly every character with a meaning in patterns occurs here, and \d must stand for a
    // backslash and a d, not for a digit.
    const QString typed = QStringLiteral("a+b (1.5) [x]* ^$|{2}? \\d /");
    const IcuRegex regex(IcuRegex::escaped(typed));
    ASSERT_TRUE(regex.isValid());
    const std::optional<IcuRegex::Match> found = regex.firstMatch(QStringLiteral("see ") + typed + QStringLiteral(" here"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->groups.front(), typed);
    // Left unescaped, the dot would match the b.
    EXPECT_FALSE(IcuRegex(IcuRegex::escaped(QStringLiteral("a.c"))).matches(QStringLiteral("abc")));
    EXPECT_EQ(IcuRegex::escaped(QStringLiteral("café-1")), QStringLiteral("café-1"));
}

TEST(IcuRegexTest, AMatcherTellsAMatchAsItsFirstMatchDoesTextAfterText)
{
    const IcuRegex seconds(QStringLiteral("^(\\d+)(?:\\.(\\d+))?\\s*s$"));
    IcuRegex::Matcher matcher(seconds);
    // The first text comes again at the end, after several that fail, to show that nothing lingers
    // in the matcher. The escaped characters are Arabic-Indic digits, which \d in ICU also covers.
    const QString texts[] = {u"15 s"_s, u"1.5s"_s, u"15"_s, u""_s, u"x 15 s"_s, u"\u0661\u0665 s"_s, u"15 s"_s};
    for (const QString& text : texts) {
        const std::optional<IcuRegex::Match> match = matcher.firstMatch(text);
        EXPECT_EQ(matcher.matches(text), match.has_value()) << text.toStdString();
        EXPECT_EQ(seconds.matches(text), match.has_value()) << text.toStdString();
    }
    const std::optional<IcuRegex::Match> decimal = matcher.firstMatch(u"1.5s");
    ASSERT_TRUE(decimal);
    EXPECT_EQ(decimal->groups, QStringList({u"1.5s"_s, u"1"_s, u"5"_s}));
    const std::optional<IcuRegex::Match> whole = matcher.firstMatch(u"15 s");
    ASSERT_TRUE(whole);
    // The group for the decimals took no part in this match, yet it keeps its place in the list as
    // an empty text, so the indexes of groups do not depend on the input.
    EXPECT_EQ(whole->groups, QStringList({u"15 s"_s, u"15"_s, QString()}));
}

TEST(IcuRegexTest, AMatchAtAPositionMustBeginThereAndMaySeeWhatComesBefore)
{
    // The look-behind needs the text before the position, so the matcher must get the whole text
    // and a position, not a piece cut off there.
    const IcuRegex pattern(u"(?<![a-z])ab+(c)?"_s);
    IcuRegex::Matcher matcher(pattern);
    const QString text = u"xab abbc"_s;
    EXPECT_EQ(matcher.matchAt(text, 1), std::nullopt) << "the x before it still counts";
    const std::optional<IcuRegex::Match> later = matcher.matchAt(text, 4);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->start, 4);
    EXPECT_EQ(later->groups, QStringList({u"abbc"_s, u"c"_s}));
    EXPECT_EQ(matcher.matchAt(text, 3), std::nullopt) << "a match further on is not one at the position";
    // The text is 8 units long, so 9 lies past its end and -1 before its start; both give no
    // match.
    EXPECT_EQ(matcher.matchAt(text, 9), std::nullopt);
    EXPECT_EQ(matcher.matchAt(text, -1), std::nullopt);
}

} // namespace
} // namespace tarnwick
