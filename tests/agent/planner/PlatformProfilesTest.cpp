#include "agent/planner/CommandIntents.h"
#include "agent/planner/PlatformProfiles.h"

#include <gtest/gtest.h>

namespace tarnwick::Agent {
namespace {

TEST(PlatformProfilesTest, PlatformWordsNameTheirPlatformOnlyWhenTheyStandAlone)
{
    const struct {
        const char* text;
        std::optional<QString> platform;
    } table[] = {
        {"check for instagram", QStringLiteral("Reels")},
        {"for insta please", QStringLiteral("Reels")},
        {"instant coffee", std::nullopt},
        {"make reels", QStringLiteral("Reels")},
        {"a reel", QStringLiteral("Reels")},
        {"проверь для рилс", QStringLiteral("Reels")},
        {"инстаграм", QStringLiteral("Reels")},
        {"tik tok", QStringLiteral("TikTok")},
        {"tik-tok", QStringLiteral("TikTok")},
        {"tiktok", QStringLiteral("TikTok")},
        {"тик ток", QStringLiteral("TikTok")},
        {"тикток", QStringLiteral("TikTok")},
        {"shortstop", std::nullopt},
        {"youtube shorts", QStringLiteral("Shorts")},
        {"шортсы", QStringLiteral("Shorts")},
        {"upload to youtube", QStringLiteral("YouTube")},
        {"ютуб", QStringLiteral("YouTube")},
        {"reels and tiktok", QStringLiteral("Reels")},
        {"the web", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(platformProfileName(QString::fromUtf8(row.text)), row.platform) << row.text;
}

TEST(PlatformProfilesTest, AProfileIsFoundByNameOrThroughItsPlatform)
{
    const QStringList profiles{QStringLiteral("TV"), QStringLiteral("Web"), QStringLiteral("Meta Reels 9:16"),
                               QStringLiteral("TikTok 9:16")};
    const struct {
        const char* request;
        std::optional<QString> profile;
    } table[] = {
        {"Instagram", QStringLiteral("Meta Reels 9:16")},
        {"insta", QStringLiteral("Meta Reels 9:16")},
        {"Reels", QStringLiteral("Meta Reels 9:16")},
        {"тикток", QStringLiteral("TikTok 9:16")},
        {"web", QStringLiteral("Web")},
        {"youtube", std::nullopt},
        {"instant", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(profileName(QString::fromUtf8(row.request), profiles), row.profile) << row.request;
    // A request that is itself the platform word, found by no name, stays unfound.
    EXPECT_EQ(profileName(QStringLiteral("TikTok"), {QStringLiteral("TV")}), std::nullopt);
}

TEST(PlatformProfilesTest, SelectOnlyDescribeAndBrandAreRecognisedInTheirLanguages)
{
    EXPECT_TRUE(asksToSelectOnly(QStringLiteral("select the pdfs")));
    EXPECT_TRUE(asksToSelectOnly(QStringLiteral("выдели все фото")));
    EXPECT_TRUE(asksToSelectOnly(QStringLiteral("označ fotky")));
    EXPECT_FALSE(asksToSelectOnly(QStringLiteral("выдели и найди дубликаты")));
    EXPECT_FALSE(asksToSelectOnly(QStringLiteral("select and show the videos")));
    EXPECT_FALSE(asksToSelectOnly(QStringLiteral("selection of pictures")));

    EXPECT_TRUE(asksToDescribe(QStringLiteral("describe this")));
    EXPECT_TRUE(asksToDescribe(QStringLiteral("what's in the photo")));
    EXPECT_TRUE(asksToDescribe(QStringLiteral("what is on these pictures")));
    EXPECT_TRUE(asksToDescribe(QStringLiteral("что на фото")));
    EXPECT_TRUE(asksToDescribe(QStringLiteral("co je na fotkách")));
    EXPECT_FALSE(asksToDescribe(QStringLiteral("move the photo")));

    EXPECT_EQ(brandName(QStringLiteral("проверь по брендбуку Nike")), QStringLiteral("Nike"));
    EXPECT_EQ(brandName(QStringLiteral("check against the brand guide of Acme")), QStringLiteral("Acme"));
    EXPECT_EQ(brandName(QStringLiteral("profile Web2 please")), QStringLiteral("Web2"));
    EXPECT_EQ(brandName(QStringLiteral("check the colours")), std::nullopt);
}

} // namespace
} // namespace tarnwick::Agent
