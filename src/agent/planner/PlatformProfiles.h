#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The social-video platform a command names, and the check profile a step
// names found among the user's profiles, so that "check for TikTok" finds
// "TikTok 9:16" and "instagram" finds "Meta Reels 9:16".
namespace tarnwick::Agent {

// "Reels", "TikTok", "Shorts" or "YouTube" for a lower-cased text that
// names that platform (the first that matches, in this order); none
// otherwise. A platform word must stand alone: "instant" and "shortstop"
// name none.
std::optional<QString> platformProfileName(const QString& loweredText);

// The profile among `profiles` that `requested` names: looked up by name
// first, then through the platform the request names, when that platform is
// not the request itself.
std::optional<QString> profileName(const QString& requested, const QStringList& profiles);

} // namespace tarnwick::Agent
