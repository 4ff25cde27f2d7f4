#include "platform/text/IcuRegex.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(IcuRegexTest, AllMatchesAndReplacementsRunOverTheWholeText)
{
    const IcuRegex rule(QStringLiteral(R"(\.(cls-\d+)\s*\{[^}]*fill\s*:\s*)"));
    QStringList classes;
    for (const IcuRegex::Match& match : rule.allMatches(".cls-1{fill:#fff}.a,.cls-22 { stroke:0; fill : none;}.cls-3{x:1}"))
        classes.append(match.groups.value(1));
    EXPECT_EQ(classes, (QStringList{"cls-1", "cls-22"}));
    EXPECT_EQ(rule.allMatches("no rules").size(), 0);

    const IcuRegex white(QStringLiteral(R"(fill\s*:\s*#(?i:fff|ffffff|f1f2f2)\b)"));
    EXPECT_EQ(white.replaceAll("a{fill:#FFF}b{fill : #f1F2f2;}c{fill:#ffff00}d{fill:#fff0}", "fill: #0e0e0e"),
              "a{fill: #0e0e0e}b{fill: #0e0e0e;}c{fill:#ffff00}d{fill:#fff0}");
    EXPECT_EQ(IcuRegex("(a").replaceAll("aaa", "b"), "aaa") << "a pattern that does not compile changes nothing";
    EXPECT_TRUE(IcuRegex("(a").allMatches("aaa").isEmpty());
}

} // namespace
} // namespace tarnwick
