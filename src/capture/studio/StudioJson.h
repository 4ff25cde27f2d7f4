#pragma once

#include "platform/RawValues.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cmath>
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

// The integral number under `key` within the 64-bit range; none otherwise.
inline std::optional<qint64> integer(const QJsonObject& object, const QString& key)
{
    const std::optional<double> value = number(object, key);
    if (!value || *value != std::floor(*value) || std::abs(*value) >= 9.2e18)
        return std::nullopt;
    return qint64(*value);
}

// A 0xRRGGBB colour under `key`: an unsigned 32-bit integer; none otherwise.
inline std::optional<quint32> colour(const QJsonObject& object, const QString& key)
{
    const std::optional<qint64> value = integer(object, key);
    if (!value || *value < 0 || *value > 0xFFFFFFFFLL)
        return std::nullopt;
    return quint32(*value);
}

// The case whose raw text is under `key` (exact match); none otherwise.
template <typename Enum>
std::optional<Enum> rawText(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? fromRawValue<Enum>(value.toString()) : std::nullopt;
}

} // namespace tarnwick::StudioJson
