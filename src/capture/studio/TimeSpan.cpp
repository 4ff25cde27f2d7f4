/*
 * Reads and writes the two kinds of span as JSON objects; StudioStyle uses these for its lists of
 * cuts and speeds, where one span that reads as none rejects the whole list.
 */
#include "capture/studio/TimeSpan.h"

#include "capture/studio/StudioJson.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

QJsonObject TimeSpan::toJson() const { return {{u"start"_s, start}, {u"end"_s, end}}; }

std::optional<TimeSpan> TimeSpan::fromJson(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    const std::optional<double> start = StudioJson::number(object, u"start"_s);
    const std::optional<double> end = StudioJson::number(object, u"end"_s);
    if (!value.isObject() || !start || !end)
        return std::nullopt;
    return TimeSpan{*start, *end};
}

QJsonObject SpeedSpan::toJson() const { return {{u"start"_s, start}, {u"end"_s, end}, {u"rate"_s, rate}}; }

std::optional<SpeedSpan> SpeedSpan::fromJson(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    const std::optional<double> start = StudioJson::number(object, u"start"_s);
    const std::optional<double> end = StudioJson::number(object, u"end"_s);
    const std::optional<double> rate = StudioJson::number(object, u"rate"_s);
    // A missing rate is refused and not taken as normal speed, although the struct's own default
    // is 1.
    if (!value.isObject() || !start || !end || !rate)
        return std::nullopt;
    return SpeedSpan{*start, *end, *rate};
}

} // namespace tarnwick
