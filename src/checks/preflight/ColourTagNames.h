#pragma once

#include <QString>

#include <optional>

// The colour tags of a video stream brought to the canonical names profiles
// use ("bt709", "bt2020", "bt601", "p3", "pq", "hlg", "srgb", "linear", or
// any other tag in lower case), by case-sensitive substring rules on the
// tag as read, the first that holds deciding; and those names as shown.
// An absent tag stays absent. Pure; any thread.
namespace tarnwick::Preflight {

std::optional<QString> normalisedPrimaries(const std::optional<QString>& tag);
std::optional<QString> normalisedTransfer(const std::optional<QString>& tag);
std::optional<QString> normalisedMatrix(const std::optional<QString>& tag);

// "BT.709", "PQ (HDR10)" …; "untagged" for none; any other name unchanged.
QString colourTagName(const std::optional<QString>& canonical);

} // namespace tarnwick::Preflight
