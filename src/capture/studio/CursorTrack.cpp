/*
 * Answers where the pointer was and which image it showed at a given time, derives a smoothed
 * path, and converts the track to and from JSON. The time lookups share one binary search and so
 * need points in ascending time; smoothed is built on the same lookups, sampling the original path
 * at even steps. Saving and loading pass through toJson and fromJson, with the side file doing the
 * disk work. Reading is all or nothing: one malformed entry rejects the whole track.
 */
#include "capture/studio/CursorTrack.h"

#include "capture/studio/StudioJson.h"
#include "capture/studio/StudioSideFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

Q_LOGGING_CATEGORY(lcCursorTrack, "tarnwick.cursortrack")

// The last point at or before `t` (the first point when `t` is before it).
qsizetype indexAtOrBefore(const QList<CursorTrack::Point>& points, double t)
{
    // upper_bound finds the first point later than the time, so one step back is the last at or
    // before it. With points at 0, 1, 1 and 2, a time of 1 gives index 2, the later of the equal
    // pair; a time before the first gives −1, which the max lifts to 0. The list must not be
    // empty, which the callers check.
    const auto after = std::upper_bound(points.begin(), points.end(), t,
                                        [](double time, const CursorTrack::Point& point) { return time < point.t; });
    return std::max<qsizetype>(0, (after - points.begin()) - 1);
}

QJsonArray pointsJson(const QList<CursorTrack::Point>& points)
{
    QJsonArray array;
    for (const CursorTrack::Point& point : points)
        array.append(QJsonObject{{u"t"_s, point.t}, {u"x"_s, point.x}, {u"y"_s, point.y}, {u"c"_s, point.c}});
    return array;
}

std::optional<QList<CursorTrack::Point>> pointsFrom(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<CursorTrack::Point> points;
    for (const QJsonValue& each : value.toArray()) {
        // An entry that is no object becomes an empty one here and fails on its missing keys.
        const QJsonObject object = each.toObject();
        const std::optional<double> t = StudioJson::number(object, u"t"_s);
        const std::optional<double> x = StudioJson::number(object, u"x"_s);
        const std::optional<double> y = StudioJson::number(object, u"y"_s);
        const std::optional<double> c = StudioJson::number(object, u"c"_s);
        // JSON numbers arrive as doubles. The index must be whole, and the bound keeps it within
        // the range of int, since converting a larger double would be undefined.
        if (!t || !x || !y || !c || *c != std::floor(*c) || std::abs(*c) > 2e9)
            return std::nullopt;
        points.append({*t, *x, *y, int(*c)});
    }
    return points;
}

// JSON has no way to write NaN or infinity, so every double of the track is checked before any
// text is made.
bool finite(const CursorTrack& track)
{
    auto pointFinite = [](const CursorTrack::Point& p) {
        return std::isfinite(p.t) && std::isfinite(p.x) && std::isfinite(p.y);
    };
    return std::ranges::all_of(track.points, pointFinite) && std::ranges::all_of(track.clicks, pointFinite)
           && std::ranges::all_of(track.cursors,
                                  [](const CursorTrack::Shape& s) {
                                      return std::isfinite(s.hotX) && std::isfinite(s.hotY)
                                             && std::isfinite(s.width) && std::isfinite(s.height);
                                  })
           && std::isfinite(track.areaWidth) && (!track.cameraOffset || std::isfinite(*track.cameraOffset));
}

} // namespace

std::optional<QPointF> CursorTrack::position(double t) const
{
    if (points.isEmpty())
        return std::nullopt;
    if (t <= points.first().t)
        return QPointF(points.first().x, points.first().y);
    if (t >= points.last().t)
        return QPointF(points.last().x, points.last().y);
    // The two returns above leave only times strictly between the first and last point, so a point
    // after the found one exists.
    const qsizetype at = indexAtOrBefore(points, t);
    const Point& a = points[at];
    const Point& b = points[at + 1];
    // The fraction of the way from a to b, with 0 in place of a division by zero. For points at 1
    // s and 3 s with x 0.2 and 0.6, a time of 1.5 gives 0.25 and so x 0.3.
    const double f = b.t <= a.t ? 0 : (t - a.t) / (b.t - a.t);
    return QPointF(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y));
}

int CursorTrack::shapeIndex(double t) const
{
    if (points.isEmpty())
        return -1;
    return points[indexAtOrBefore(points, t)].c;
}

CursorTrack CursorTrack::smoothed(double lag, double step) const
{
    if (!(lag > 0) || !(step > 0) || points.isEmpty() || !(points.first().t < points.last().t))
        return *this;
    // Behind a target moving at constant speed, a critically damped spring trails by 2 / omega
    // seconds, so this choice makes the delay equal the lag. A lag of 0.2 gives omega 10, a pull
    // of 100 and a damping of 20.
    const double omega = 2 / lag;
    QPointF position(points.first().x, points.first().y);
    QPointF velocity(0, 0);
    // The copy carries over clicks, images and the other fields; only the points are replaced, so
    // clicks keep their original positions.
    CursorTrack smooth = *this;
    smooth.points.clear();
    const double first = points.first().t;
    const double until = points.last().t + 2 * lag;
    for (qint64 index = 0;; ++index) {
        // Multiplied from the index rather than summed, so rounding errors do not pile up over a
        // long recording.
        const double s = first + double(index) * step;
        if (s > until)
            break;
        // The this-> is needed because the local position hides the method. The result always
        // holds a value, as an empty track has returned above.
        const QPointF target = *this->position(s);
        // Velocity is updated first and the position then moves by the new velocity. The step has
        // to stay small against the lag, below about 0.4 of it, or the path swings ever wider
        // instead of settling.
        velocity += ((target - position) * omega * omega - velocity * 2 * omega) * step;
        position += velocity * step;
        smooth.points.append({s, position.x(), position.y(), shapeIndex(s)});
    }
    return smooth;
}

QByteArray CursorTrack::toJson() const
{
    if (!finite(*this))
        return {};
    QJsonArray shapes;
    // The image bytes go in as Base64 because a JSON string holds text.
    for (const Shape& shape : cursors)
        shapes.append(QJsonObject{{u"png"_s, QString::fromLatin1(shape.png.toBase64())},
                                  {u"hotX"_s, shape.hotX},
                                  {u"hotY"_s, shape.hotY},
                                  {u"width"_s, shape.width},
                                  {u"height"_s, shape.height}});
    QJsonObject object{{u"points"_s, pointsJson(points)}, {u"clicks"_s, pointsJson(clicks)},
                       {u"cursors"_s, shapes},           {u"areaWidth"_s, areaWidth},
                       {u"cursorSeparate"_s, cursorSeparate}};
    // Unset optionals leave their key out, so they read back as unset; an empty list of audio
    // tracks is still written and stays distinct from none.
    if (cameraOffset)
        object.insert(u"cameraOffset"_s, *cameraOffset);
    if (audioTracks)
        object.insert(u"audioTracks"_s, QJsonArray::fromStringList(*audioTracks));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<CursorTrack> CursorTrack::fromJson(const QByteArray& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    CursorTrack track;
    std::optional<QList<Point>> points = pointsFrom(object.value(u"points"_s));
    std::optional<QList<Point>> clicks = pointsFrom(object.value(u"clicks"_s));
    const std::optional<double> areaWidth = StudioJson::number(object, u"areaWidth"_s);
    const QJsonValue separate = object.value(u"cursorSeparate"_s);
    const QJsonValue shapes = object.value(u"cursors"_s);
    if (!points || !clicks || !areaWidth || !separate.isBool() || !shapes.isArray())
        return std::nullopt;
    for (const QJsonValue& each : shapes.toArray()) {
        const QJsonObject shape = each.toObject();
        const QJsonValue png = shape.value(u"png"_s);
        // A value that is no string turns into empty text, which decodes without an error, so the
        // type is tested separately below.
        const auto bytes = QByteArray::fromBase64Encoding(png.toString().toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
        const std::optional<double> hotX = StudioJson::number(shape, u"hotX"_s);
        const std::optional<double> hotY = StudioJson::number(shape, u"hotY"_s);
        const std::optional<double> width = StudioJson::number(shape, u"width"_s);
        const std::optional<double> height = StudioJson::number(shape, u"height"_s);
        if (!png.isString() || !bytes || !hotX || !hotY || !width || !height)
            return std::nullopt;
        track.cursors.append({*bytes, *hotX, *hotY, *width, *height});
    }
    // A missing key and an explicit null both mean no offset, while any other type rejects the
    // track. The audio tracks below follow the same rule.
    const QJsonValue offset = object.value(u"cameraOffset"_s);
    if (offset.isDouble())
        track.cameraOffset = offset.toDouble();
    else if (!offset.isUndefined() && !offset.isNull())
        return std::nullopt;
    const QJsonValue names = object.value(u"audioTracks"_s);
    if (names.isArray()) {
        QStringList kinds;
        for (const QJsonValue& name : names.toArray()) {
            if (!name.isString())
                return std::nullopt;
            kinds << name.toString();
        }
        track.audioTracks = kinds;
    } else if (!names.isUndefined() && !names.isNull()) {
        return std::nullopt;
    }
    track.points = std::move(*points);
    track.clicks = std::move(*clicks);
    track.areaWidth = *areaWidth;
    track.cursorSeparate = separate.toBool();
    return track;
}

bool CursorTrack::save(const QUrl& recording, const QUrl& folder) const
{
    const QByteArray text = toJson();
    // Even a track without points gives a JSON object with its keys, so empty text can only mean
    // that toJson refused.
    if (text.isEmpty()) {
        qCWarning(lcCursorTrack) << "a pointer track with a number that is not finite was not saved";
        return false;
    }
    return StudioSideFile::write(recording, folder, u".json"_s, text, "the pointer track");
}

std::optional<CursorTrack> CursorTrack::load(const QUrl& recording, const QUrl& folder)
{
    const std::optional<QByteArray> text = StudioSideFile::read(recording, folder, u".json"_s);
    return text ? fromJson(*text) : std::nullopt;
}

} // namespace tarnwick
