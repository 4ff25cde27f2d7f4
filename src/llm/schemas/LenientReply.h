#pragma once

#include <QJsonDocument>
#include <QString>

#include <optional>

// A language model's answer read as the JSON it was asked for, leniently:
// models wrap it in Markdown code fences or pad it with blank lines even
// when told not to. Pure; any thread.
namespace tarnwick::LenientReply {

// `reply` trimmed of white space and line breaks, without any "```json" and
// then any "```".
QString unfenced(const QString& reply);

// The unfenced reply as JSON; none when it does not read as a JSON document.
std::optional<QJsonDocument> json(const QString& reply);

} // namespace tarnwick::LenientReply
