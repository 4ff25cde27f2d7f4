#include "capture/studio/StudioMark.h"

#include "capture/studio/StudioJson.h"

#include <QJsonValue>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

// The longest rise and fall of a mark that comes and goes.
constexpr double kLongestRamp = 0.25;

} // namespace

double StudioMark::presence(double time) const
{
    if (std::isnan(time) || time < start || end < time)
        return 0;
    if (motion == Motion::none)
        return 1;
    double ramp = (end - start) * 0.5;
    if (ramp >= kLongestRamp)
        ramp = kLongestRamp;
    else if (ramp <= 0)
        return 1;
    return std::min({1.0, (time - start) / ramp, (end - time) / ramp});
}

QJsonObject StudioMark::toJson() const
{
    QJsonObject object{
        {u"id"_s, id.toString(QUuid::WithoutBraces).toUpper()},
        {u"kind"_s, rawValue(kind)},
        {u"start"_s, start},
        {u"end"_s, end},
        {u"x"_s, x},
        {u"y"_s, y},
        {u"x2"_s, x2},
        {u"y2"_s, y2},
        {u"text"_s, text},
        {u"color"_s, qint64(color)},
        {u"motion"_s, rawValue(motion)},
        {u"scale"_s, scale},
    };
    if (imagePath)
        object.insert(u"imagePath"_s, *imagePath);
    return object;
}

std::optional<StudioMark> StudioMark::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(u"id"_s);
    const QUuid uuid = id.isString() ? QUuid::fromString(id.toString()) : QUuid();
    const std::optional<Kind> kind = StudioJson::rawText<Kind>(object, u"kind"_s);
    const std::optional<Motion> motion = StudioJson::rawText<Motion>(object, u"motion"_s);
    const QJsonValue text = object.value(u"text"_s);
    const std::optional<quint32> color = StudioJson::colour(object, u"color"_s);
    const QJsonValue path = object.value(u"imagePath"_s);
    StudioMark mark;
    if (uuid.isNull() || !kind || !motion || !text.isString() || !color
        || !(path.isUndefined() || path.isNull() || path.isString()))
        return std::nullopt;
    for (auto [key, field] : {std::pair{u"start"_s, &mark.start}, {u"end"_s, &mark.end}, {u"x"_s, &mark.x},
                              {u"y"_s, &mark.y}, {u"x2"_s, &mark.x2}, {u"y2"_s, &mark.y2},
                              {u"scale"_s, &mark.scale}}) {
        const std::optional<double> number = StudioJson::number(object, key);
        if (!number)
            return std::nullopt;
        *field = *number;
    }
    mark.id = uuid;
    mark.kind = *kind;
    mark.motion = *motion;
    mark.text = text.toString();
    mark.color = *color;
    if (path.isString())
        mark.imagePath = path.toString();
    return mark;
}

} // namespace tarnwick
