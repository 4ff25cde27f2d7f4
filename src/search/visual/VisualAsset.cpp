/*
 * Writes visual records as JSON objects and reads them back, refusing a damaged record as a whole
 * instead of filling gaps with defaults. The small typed readers at the top return nothing for a
 * missing key or a wrong type, and the fromJson functions collect their results before testing
 * them together. A record hands its labels, text boxes and swatches to the array templates of the
 * header, which call the element's own toJson or fromJson, so one unreadable element makes the
 * whole record unreadable. Writer and reader must use the same key texts.
 */
#include "search/visual/VisualAsset.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

// A key's value when it is present with the type asked for.
std::optional<QString> textOf(const QJsonObject& json, QLatin1StringView key)
{
    // A missing key gives an undefined value, which fails the type test just as a number or null
    // would.
    const QJsonValue value = json.value(key);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

// Whole numbers pass too, since JSON has a single number type: 3 is read as 3.0.
std::optional<double> number(const QJsonObject& json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    return value.isDouble() ? std::optional(value.toDouble()) : std::nullopt;
}

// A whole number within the range of `Integer`; a fraction or a number out
// of range is of another type.
template <typename Integer>
std::optional<Integer> integer(const QJsonObject& json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    // The fallback 0.5 is itself no whole number, so a value that is not a number also fails the
    // floor comparison below.
    const double number = value.toDouble(0.5);
    if (!value.isDouble() || number != std::floor(number) || number < double(std::numeric_limits<Integer>::min())
        || number > double(std::numeric_limits<Integer>::max()))
        return std::nullopt;
    // Reads the stored integer rather than casting the double, which holds whole numbers exactly
    // only up to 2^53; a larger file size could otherwise come back changed.
    return Integer(value.toInteger());
}

// An optional number: absent when the key is missing, unreadable when it is
// there with another type (JSON null counts as absent).
bool optionalNumber(const QJsonObject& json, QLatin1StringView key, std::optional<double>& out)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isDouble())
        return false;
    // Only this path writes to the caller's optional, so an absent key leaves it as it was.
    out = value.toDouble();
    return true;
}

} // namespace

QJsonObject VisualAsset::Label::toJson() const
{
    return {{"name"_L1, name}, {"confidence"_L1, confidence}};
}

std::optional<VisualAsset::Label> VisualAsset::Label::fromJson(const QJsonObject& json)
{
    const auto name = textOf(json, "name"_L1);
    const auto confidence = number(json, "confidence"_L1);
    if (!name || !confidence)
        return std::nullopt;
    return Label{*name, *confidence};
}

QJsonObject VisualAsset::TextBox::toJson() const
{
    QJsonObject json{{"text"_L1, text}, {"x"_L1, x}, {"y"_L1, y}, {"width"_L1, width}, {"height"_L1, height}};
    // The key is left out rather than written as null or 0, so a line from a still picture stays
    // distinct from one read at second 0 of a video.
    if (time)
        json.insert("time"_L1, *time);
    return json;
}

std::optional<VisualAsset::TextBox> VisualAsset::TextBox::fromJson(const QJsonObject& json)
{
    TextBox box;
    const auto line = textOf(json, "text"_L1);
    const auto x = number(json, "x"_L1);
    const auto y = number(json, "y"_L1);
    const auto width = number(json, "width"_L1);
    const auto height = number(json, "height"_L1);
    // The optional time is read straight into the box as the last test; on a wrong type the
    // half-filled box is dropped with the return.
    if (!line || !x || !y || !width || !height || !optionalNumber(json, "time"_L1, box.time))
        return std::nullopt;
    box.text = *line;
    box.x = *x;
    box.y = *y;
    box.width = *width;
    box.height = *height;
    return box;
}

QJsonObject VisualAsset::Swatch::toJson() const
{
    return {{"hex"_L1, hex}, {"share"_L1, share}, {"name"_L1, name}};
}

std::optional<VisualAsset::Swatch> VisualAsset::Swatch::fromJson(const QJsonObject& json)
{
    const auto hex = textOf(json, "hex"_L1);
    const auto share = number(json, "share"_L1);
    const auto name = textOf(json, "name"_L1);
    if (!hex || !share || !name)
        return std::nullopt;
    return Swatch{*hex, *share, *name};
}

QJsonObject VisualAsset::toJson() const
{
    // The times become a nested object keyed by label name. It is written even when empty, because
    // the reader insists on an object under this key.
    QJsonObject times;
    for (auto it = labelTimes.begin(); it != labelTimes.end(); ++it)
        times.insert(it.key(), it.value());
    QJsonObject json{{"path"_L1, path},
                     {"mtime"_L1, mtime},
                     {"size"_L1, size},
                     {"width"_L1, width},
                     {"height"_L1, height},
                     {"labels"_L1, jsonArray(labels)},
                     {"text"_L1, jsonArray(text)},
                     {"colors"_L1, jsonArray(colors)},
                     {"labelTimes"_L1, times},
                     {"lowRes"_L1, lowRes}};
    // Absent values get no key, which fromJson reads back as an empty optional.
    if (created)
        json.insert("created"_L1, *created);
    if (duration)
        json.insert("duration"_L1, *duration);
    return json;
}

std::optional<VisualAsset> VisualAsset::fromJson(const QJsonObject& json)
{
    VisualAsset asset;
    const auto path = textOf(json, "path"_L1);
    const auto mtime = number(json, "mtime"_L1);
    const auto size = integer<qint64>(json, "size"_L1);
    const auto width = integer<qint32>(json, "width"_L1);
    const auto height = integer<qint32>(json, "height"_L1);
    // A missing key arrives as an undefined value, which is no array and so counts as unreadable;
    // an empty array is a valid empty list.
    auto labels = fromJsonArray<Label>(json.value("labels"_L1));
    auto boxes = fromJsonArray<TextBox>(json.value("text"_L1));
    auto colors = fromJsonArray<Swatch>(json.value("colors"_L1));
    const QJsonValue times = json.value("labelTimes"_L1);
    const QJsonValue lowRes = json.value("lowRes"_L1);
    // The required values are dereferenced further down without another check, so a new required
    // field has to be tested here as well.
    if (!path || !mtime || !size || !width || !height || !labels || !boxes || !colors || !times.isObject()
        || !lowRes.isBool() || !optionalNumber(json, "created"_L1, asset.created)
        || !optionalNumber(json, "duration"_L1, asset.duration))
        return std::nullopt;
    const QJsonObject timesObject = times.toObject();
    for (auto it = timesObject.begin(); it != timesObject.end(); ++it) {
        // A single time of another type refuses the record. Null is refused here too, unlike for
        // the optional numbers above.
        if (!it.value().isDouble())
            return std::nullopt;
        asset.labelTimes.insert(it.key(), it.value().toDouble());
    }
    asset.path = *path;
    asset.mtime = *mtime;
    asset.size = *size;
    asset.width = *width;
    asset.height = *height;
    asset.labels = std::move(*labels);
    asset.text = std::move(*boxes);
    asset.colors = std::move(*colors);
    asset.lowRes = lowRes.toBool();
    return asset;
}

} // namespace tarnwick
