/*
 * Pins how a base and a relative path are joined: a slash is added only where one is needed, and
 * nothing is normalised, so dot pieces and doubled slashes survive.
 */
#include "remote/servers/RemotePath.h"

#include <gtest/gtest.h>

using namespace tarnwick;

TEST(RemotePathTest, APathJoinsItsBaseWithOneSlash)
{
    const std::tuple<QString, QString, QString> cases[] = {
        {"/home/ann/", "x", "/home/ann/x"}, {"/", "x", "/x"},       {"", "x", "x"},
        {"/srv", "", "/srv"},               {"/", "", "/"},         {"/srv", "a/../b", "/srv/a/../b"},
        {"relative", "x/y", "relative/x/y"}, {"/srv//", "x", "/srv//x"},
    };
    for (const auto& [base, relative, joined] : cases)
        EXPECT_EQ(remotePath(base, relative), joined) << base.toStdString() << " + " << relative.toStdString();
}
