/*
 * Runs tables of requests through two name lookups and of numbers through a count formatter. Each
 * request goes to both lookups, one giving a single best name and the other a list of matches, so
 * a row shows where their answers differ.
 */
#include "agent/services/Counted.h"
#include "agent/services/NameMatching.h"

#include <gtest/gtest.h>

namespace tarnwick::Agent {
namespace {

TEST(NameMatchingTest, BothLookupsAnswerAsTheirRulesSay)
{
    // An exact name wins over a longer one listed earlier, whatever the case: "YOUTUBE" picks
    // "YouTube", not "YouTube HD". Word order does not matter, and "profiles" finds both singular
    // names, the first being the best. The single letter "a" still yields a best name but no
    // matches.
    const struct {
        QString request;
        QStringList names;
        std::optional<QString> best;
        QStringList matching;
    } table[] = {
        {"YOUTUBE", {"YouTube HD", "YouTube"}, QStringLiteral("YouTube"), {"YouTube"}},
        {"tiktok vertical", {"TikTok Vertical 1080", "TikTok Square"}, QStringLiteral("TikTok Vertical 1080"),
         {"TikTok Vertical 1080"}},
        {"instagram reels", {"Instagram_Reels", "Instagram-Stories"}, QStringLiteral("Instagram_Reels"),
         {"Instagram_Reels"}},
        {"profiles", {"Profile A", "Profile B"}, QStringLiteral("Profile A"), {"Profile A", "Profile B"}},
        {"4k", {"Master 4K", "Web"}, QStringLiteral("Master 4K"), {"Master 4K"}},
        {"a", {"Alpha", "Beta"}, QStringLiteral("Alpha"), {}},
        {"summer campaign", {"Winter", "Campaign Summer 2024"}, QStringLiteral("Campaign Summer 2024"),
         {"Campaign Summer 2024"}},
        {"print cmyk", {"Print", "Web"}, QStringLiteral("Print"), {"Print"}},
        {"anything", {}, std::nullopt, {}},
        {"nothing here", {"TV", "Web"}, std::nullopt, {}},
    };
    for (const auto& row : table) {
        EXPECT_EQ(bestMatchingName(row.request, row.names), row.best) << row.request.toStdString();
        EXPECT_EQ(matchingNames(row.request, row.names), row.matching) << row.request.toStdString();
    }
}

TEST(NameMatchingTest, CountsTakeTheSingularOnlyForOne)
{
    // Zero and negative counts take the plural. A final y becomes "ies" in "family" and "copy" but
    // stays in "key", where a vowel precedes it, and in upper-case "COPY", which just gains an s.
    const struct {
        qint64 count;
        const char* word;
        const char* phrase;
    } table[] = {
        {1, "file", "1 file"},
        {0, "file", "0 files"},
        {-2, "file", "-2 files"},
        {2, "font family", "2 font families"},
        {3, "extra copy", "3 extra copies"},
        {2, "key", "2 keys"},
        {2, "COPY", "2 COPYs"},
        {1, "extra copy", "1 extra copy"},
    };
    for (const auto& row : table)
        EXPECT_EQ(counted(row.count, QString::fromUtf8(row.word)), QString::fromUtf8(row.phrase)) << row.word;
}

} // namespace
} // namespace tarnwick::Agent
