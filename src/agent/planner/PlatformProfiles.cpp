/*
 * Finds a platform by trying a short table of patterns in order, and a check profile by two name
 * lookups. The second lookup runs only when the first finds nothing, with the platform's name in
 * place of the request.
 */
#include "agent/planner/PlatformProfiles.h"

#include "agent/services/NameMatching.h"
#include "platform/text/IcuRegex.h"

#include <array>
#include <utility>

namespace tarnwick::Agent {
namespace {

struct PlatformPattern {
    IcuRegex pattern;
    QString name;
};

// Order decides when a text names two platforms: "youtube shorts" gives "Shorts", because that
// pattern stands before the one for YouTube.
const std::array<PlatformPattern, 4>& platformPatterns()
{
    static const std::array<PlatformPattern, 4> patterns{{
        {IcuRegex(QStringLiteral(R"(инстаграм|instagram|(?<![\p{L}])insta(?![\p{L}])|(?<![\p{L}])рилс|(?<![\p{L}])рилз|(?<![\p{L}])reels?(?![\p{L}])|meta\s+reels)")),
         QStringLiteral("Reels")},
        {IcuRegex(QStringLiteral(R"(тик-?\s?ток|tik-?\s?tok)")), QStringLiteral("TikTok")},
        {IcuRegex(QStringLiteral(R"(шортс|(?<![\p{L}])shorts(?![\p{L}]))")), QStringLiteral("Shorts")},
        {IcuRegex(QStringLiteral(R"(ютуб|youtube)")), QStringLiteral("YouTube")},
    }};
    return patterns;
}

} // namespace

std::optional<QString> platformProfileName(const QString& loweredText)
{
    for (const PlatformPattern& platform : platformPatterns()) {
        if (platform.pattern.matches(loweredText))
            return platform.name;
    }
    return std::nullopt;
}

std::optional<QString> profileName(const QString& requested, const QStringList& profiles)
{
    if (auto found = bestMatchingName(requested, profiles))
        return found;
    const std::optional<QString> platform = platformProfileName(requested.toLower());
    // A request that already is the platform's name would only repeat the first lookup. "tiktok"
    // stops here, while "instagram" goes on as "Reels".
    if (!platform || platform->toLower() == requested.toLower())
        return std::nullopt;
    return bestMatchingName(*platform, profiles);
}

} // namespace tarnwick::Agent
