#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QJsonValue>

#include <optional>

namespace tarnwick {

// A stretch of a recording in source seconds: a cut, or a proposed
// silence.
struct TimeSpan {
    double start = 0;
    double end = 0;
    friend bool operator==(const TimeSpan&, const TimeSpan&) = default;
    // 0 and −0 hash alike, as they are equal.
    friend size_t qHash(const TimeSpan& span, size_t seed = 0)
    {
        return qHashMulti(seed, span.start + 0.0, span.end + 0.0);
    }

    // {"start": …, "end": …}
    QJsonObject toJson() const;
    // None when a key is missing or not a number.
    static std::optional<TimeSpan> fromJson(const QJsonValue& value);
};

// A stretch of a recording played at `rate` times normal speed.
struct SpeedSpan {
    double start = 0;
    double end = 0;
    double rate = 1;
    friend bool operator==(const SpeedSpan&, const SpeedSpan&) = default;
    friend size_t qHash(const SpeedSpan& span, size_t seed = 0)
    {
        return qHashMulti(seed, span.start + 0.0, span.end + 0.0, span.rate + 0.0);
    }

    // {"start": …, "end": …, "rate": …}
    QJsonObject toJson() const;
    // None when a key is missing or not a number.
    static std::optional<SpeedSpan> fromJson(const QJsonValue& value);
};

} // namespace tarnwick
