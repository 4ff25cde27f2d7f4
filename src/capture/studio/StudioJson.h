#pragma once

#include "platform/RawValues.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// Strict reading of the studio's JSON records: a key must be there with a
// value of its type.
namespace tarnwick::StudioJson {

// The number under `key`; none when missing or not a number.
inline std::optional<double> number(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isDouble() ? std::optional(value.toDouble()) : std::nullopt;
}

// The case whose raw text is under `key` (exact match); none otherwise.
template <typename Enum>
std::optional<Enum> rawText(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? fromRawValue<Enum>(value.toString()) : std::nullopt;
}

} // namespace tarnwick::StudioJson
