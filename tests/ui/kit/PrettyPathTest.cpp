/*
 * Checks the display text prettyPath makes from a path and a home directory: a table of paths
 * against one home, then the root as home.
 */
#include "ui/kit/PrettyPath.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

struct Case {
    const char* path;
    const char* shown;
};

TEST(PrettyPath, HomeOnlyAsAWholeComponentAndSpacedSlashes)
{
    // The home is an argument, so the results don't depend on the account that runs the test.
    const QString home = QStringLiteral("/home/me");
    const Case cases[] = {
        {"/home/me/Desktop/Out", "~ / Desktop / Out"},
        {"/home/me", "~"},
        {"/home/me/", "~ /"},
        // Another account whose name begins with ours keeps its own path.
        {"/home/me2/Exports", "/ home / me2 / Exports"},
        {"/media/Disk/Out", "/ media / Disk / Out"},
        {"/", "/"},
        {"/srv/my folder ", "/ srv / my folder"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prettyPath(QString::fromUtf8(c.path), home), QString::fromUtf8(c.shown)) << c.path;
}

TEST(PrettyPath, TheRootAsHomeAbbreviatesNothing)
{
    // The root is a prefix of every absolute path, yet no ~ may appear here.
    EXPECT_EQ(prettyPath(QStringLiteral("/etc"), QStringLiteral("/")), QStringLiteral("/ etc"));
}

} // namespace
} // namespace tarnwick
