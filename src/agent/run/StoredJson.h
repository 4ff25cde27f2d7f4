#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonValue>

#include <optional>

// The form the command memory files share with the journal entries inside
// them: dates as internet date-time in UTC with whole seconds
// ("2025-03-14T09:26:53Z"), and every "/" inside a string written "\/".
// Pure; any thread.
namespace tarnwick::Agent {

QString storedDate(const QDateTime& date);
// A date in that form (any ISO 8601 date-time is taken); none otherwise.
std::optional<QDateTime> readStoredDate(const QJsonValue& value);
// The document's JSON with its slashes escaped.
QByteArray storedJson(const QJsonDocument& document, QJsonDocument::JsonFormat format);

} // namespace tarnwick::Agent
