/*
 * Turns a StudioStyle into compact JSON and back, and keeps it in two places: a side file for each
 * recording (save, load) and one entry in Defaults (remember, lastUsed). Plain number, flag and
 * integer fields go through tables of key and member pointer that writing and reading share;
 * enums, colours, optional values and lists are handled by hand. Writing refuses a style with a
 * number that is not finite by returning empty bytes, which remember and save test before storing.
 * Both stores are read through decodeLeniently, so a style stored without some keys still loads,
 * with defaults in their place.
 */
#include "capture/studio/StudioStyle.h"

#include "capture/studio/StudioJson.h"
#include "capture/studio/StudioSideFile.h"
#include "platform/store/Defaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

Q_LOGGING_CATEGORY(lcStudioStyle, "tarnwick.studiostyle")

const QString kLastStyle = u"studio.lastStyle"_s;

// The number fields, by key.
struct NumberField {
    const char* key;
    double StudioStyle::*field;
};
// Writing, reading and the finite check all walk this table, so a double added to StudioStyle
// without a row here is neither saved nor loaded. The keys are the stored format: after a rename,
// older text lacks the new key and the field comes back as its default. The array size has to grow
// with the rows.
constexpr std::array<NumberField, 11> kNumbers{{
    {"padding", &StudioStyle::padding},
    {"corner", &StudioStyle::corner},
    {"shadow", &StudioStyle::shadow},
    {"zoomDepth", &StudioStyle::zoomDepth},
    {"cursorScale", &StudioStyle::cursorScale},
    {"cursorSmoothing", &StudioStyle::cursorSmoothing},
    {"trimStart", &StudioStyle::trimStart},
    {"cameraSize", &StudioStyle::cameraSize},
    {"systemVolume", &StudioStyle::systemVolume},
    {"micVolume", &StudioStyle::micVolume},
    {"captionScale", &StudioStyle::captionScale},
}};

struct FlagField {
    const char* key;
    bool StudioStyle::*field;
};
constexpr std::array<FlagField, 5> kFlags{{
    {"autoZoom", &StudioStyle::autoZoom},
    {"clickRings", &StudioStyle::clickRings},
    {"cameraVisible", &StudioStyle::cameraVisible},
    {"cameraMirror", &StudioStyle::cameraMirror},
    {"captions", &StudioStyle::captions},
}};

struct IntegerField {
    const char* key;
    qint64 StudioStyle::*field;
};
// Apart from kNumbers because a pointer to a double member cannot name a qint64 one, and because
// these are read with StudioJson::integer.
constexpr std::array<IntegerField, 2> kIntegers{{
    {"gradient", &StudioStyle::gradient},
    {"outputSize", &StudioStyle::outputSize},
}};

QString keyText(const char* key) { return QString::fromLatin1(key); }

template <typename Element>
QJsonArray arrayOf(const QList<Element>& list)
{
    QJsonArray array;
    for (const Element& each : list)
        array.append(each.toJson());
    return array;
}

// One element that does not parse rejects the whole list, so a damaged cut fails the reading
// instead of quietly vanishing from the edit. An empty array gives an empty list, which is not the
// same as none.
template <typename Element>
std::optional<QList<Element>> listOf(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<Element> list;
    for (const QJsonValue& each : value.toArray()) {
        std::optional<Element> element = Element::fromJson(each);
        if (!element)
            return std::nullopt;
        list.append(std::move(*element));
    }
    return list;
}

// JSON has no NaN or infinity and Qt would write null, which does not read back as a number, so
// toJson asks here first. A double added to a span or a mark needs its own test in the matching
// lambda; only the fields in kNumbers are covered by table.
bool allFinite(const StudioStyle& style)
{
    auto finite = [](double value) { return std::isfinite(value); };
    if (!std::ranges::all_of(kNumbers, [&](const NumberField& each) { return finite(style.*each.field); }))
        return false;
    if (style.trimEnd && !finite(*style.trimEnd))
        return false;
    if (!std::ranges::all_of(style.skippedZooms, finite))
        return false;
    if (!std::ranges::all_of(style.cuts, [&](const TimeSpan& s) { return finite(s.start) && finite(s.end); }))
        return false;
    if (!std::ranges::all_of(style.speeds,
                             [&](const SpeedSpan& s) { return finite(s.start) && finite(s.end) && finite(s.rate); }))
        return false;
    return std::ranges::all_of(style.annotations, [&](const StudioMark& m) {
        return finite(m.start) && finite(m.end) && finite(m.x) && finite(m.y) && finite(m.x2) && finite(m.y2)
               && finite(m.scale);
    });
}

} // namespace

// A style stores its gradient as an index into this table, so reordering the rows changes how
// saved styles look.
const std::array<StudioStyle::Gradient, 6> StudioStyle::gradients{{
    {u"Tarnwick"_s, 0x2A1846, 0x8A4FBF},
    {u"Ocean"_s, 0x0B2140, 0x2F7BD9},
    {u"Ember"_s, 0xFF4F18, 0xFFB36B},
    {u"Mint"_s, 0x0E4D45, 0x4FD1B5},
    {u"Graphite"_s, 0x161618, 0x4A4A4E},
    {u"Sand"_s, 0xE6D6BE, 0xF8F2E8},
}};

// Clamps before the cast to an unsigned index, where a negative number would become huge: −1 gives
// the first preset and 9 gives the last, at index 5. The field itself keeps its value.
const StudioStyle::Gradient& StudioStyle::gradientPreset() const
{
    return gradients[std::size_t(std::clamp<qint64>(gradient, 0, qint64(gradients.size()) - 1))];
}

QByteArray StudioStyle::toJson() const
{
    if (!allFinite(*this))
        return {};
    QJsonObject object;
    for (const NumberField& each : kNumbers)
        object.insert(keyText(each.key), this->*each.field);
    for (const FlagField& each : kFlags)
        object.insert(keyText(each.key), this->*each.field);
    for (const IntegerField& each : kIntegers)
        object.insert(keyText(each.key), this->*each.field);
    // Enums are stored as the words in their RawValueTable, not as numbers, so enumerators may be
    // reordered but their words may not change without losing stored choices.
    object.insert(u"background"_s, rawValue(background));
    object.insert(u"aspect"_s, rawValue(aspect));
    object.insert(u"cameraSpot"_s, cameraSpot.rawValue());
    object.insert(u"cameraShape"_s, rawValue(cameraShape));
    object.insert(u"captionPlace"_s, rawValue(captionPlace));
    // The cast picks one constructor: a quint32 converts equally well to several of the types
    // QJsonValue takes, and the call would be ambiguous.
    object.insert(u"color"_s, qint64(color));
    if (imagePath)
        object.insert(u"imagePath"_s, *imagePath);
    if (trimEnd)
        object.insert(u"trimEnd"_s, *trimEnd);
    QJsonArray skipped;
    for (const double each : skippedZooms)
        skipped.append(each);
    object.insert(u"skippedZooms"_s, skipped);
    object.insert(u"cuts"_s, arrayOf(cuts));
    object.insert(u"speeds"_s, arrayOf(speeds));
    object.insert(u"annotations"_s, arrayOf(annotations));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Fills a default style key by key and gives up at the first problem, so a caller gets a complete
// style or none, not a half-read one.
std::optional<StudioStyle> StudioStyle::fromJson(const QByteArray& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    StudioStyle style;
    for (const NumberField& each : kNumbers) {
        const std::optional<double> number = StudioJson::number(object, keyText(each.key));
        if (!number)
            return std::nullopt;
        style.*each.field = *number;
    }
    for (const FlagField& each : kFlags) {
        const QJsonValue flag = object.value(keyText(each.key));
        if (!flag.isBool())
            return std::nullopt;
        style.*each.field = flag.toBool();
    }
    for (const IntegerField& each : kIntegers) {
        const std::optional<qint64> integer = StudioJson::integer(object, keyText(each.key));
        if (!integer)
            return std::nullopt;
        style.*each.field = *integer;
    }
    const auto background = StudioJson::rawText<Background>(object, u"background"_s);
    const auto aspect = StudioJson::rawText<Aspect>(object, u"aspect"_s);
    // The type is tested first because toString() on anything but a string gives an empty string,
    // which would hide a wrong type.
    const QJsonValue spotText = object.value(u"cameraSpot"_s);
    const std::optional<CameraSpot> spot =
        spotText.isString() ? CameraSpot::fromRawValue(spotText.toString()) : std::nullopt;
    const auto shape = StudioJson::rawText<CameraShape>(object, u"cameraShape"_s);
    const auto place = StudioJson::rawText<CaptionPlace>(object, u"captionPlace"_s);
    const std::optional<quint32> color = StudioJson::colour(object, u"color"_s);
    if (!background || !aspect || !spot || !shape || !place || !color)
        return std::nullopt;
    style.background = *background;
    style.aspect = *aspect;
    style.cameraSpot = *spot;
    style.cameraShape = *shape;
    style.captionPlace = *place;
    style.color = *color;

    const QJsonValue path = object.value(u"imagePath"_s);
    const QJsonValue trimEnd = object.value(u"trimEnd"_s);
    // An absent or null value leaves the field unset, but a wrong type is an error: a trimEnd of
    // "5" in quotes fails the whole reading.
    if (!(path.isUndefined() || path.isNull() || path.isString())
        || !(trimEnd.isUndefined() || trimEnd.isNull() || trimEnd.isDouble()))
        return std::nullopt;
    if (path.isString())
        style.imagePath = path.toString();
    if (trimEnd.isDouble())
        style.trimEnd = trimEnd.toDouble();

    const QJsonValue skipped = object.value(u"skippedZooms"_s);
    if (!skipped.isArray())
        return std::nullopt;
    for (const QJsonValue& each : skipped.toArray()) {
        if (!each.isDouble())
            return std::nullopt;
        style.skippedZooms.append(each.toDouble());
    }
    std::optional<QList<TimeSpan>> cuts = listOf<TimeSpan>(object.value(u"cuts"_s));
    std::optional<QList<SpeedSpan>> speeds = listOf<SpeedSpan>(object.value(u"speeds"_s));
    std::optional<QList<StudioMark>> marks = listOf<StudioMark>(object.value(u"annotations"_s));
    if (!cuts || !speeds || !marks)
        return std::nullopt;
    style.cuts = std::move(*cuts);
    style.speeds = std::move(*speeds);
    style.annotations = std::move(*marks);
    return style;
}

// Text holding only {"padding":0.1} fails the strict reading for want of the other keys; merged
// over the defaults it reads as padding 0.1, corner 0.025 and so on. A key present with a wrong
// type replaces the good default, so the second reading fails too.
std::optional<StudioStyle> StudioStyle::decodeLeniently(const QByteArray& text)
{
    if (std::optional<StudioStyle> strict = fromJson(text))
        return strict;
    const QJsonDocument stored = QJsonDocument::fromJson(text);
    if (!stored.isObject())
        return std::nullopt;
    // This relies on the default values being finite; otherwise toJson would return nothing and
    // there would be no defaults to merge into.
    QJsonObject merged = QJsonDocument::fromJson(StudioStyle().toJson()).object();
    const QJsonObject object = stored.object();
    for (auto each = object.begin(); each != object.end(); ++each)
        merged.insert(each.key(), each.value());
    return fromJson(QJsonDocument(merged).toJson(QJsonDocument::Compact));
}

StudioStyle StudioStyle::lastUsed(const Defaults& defaults)
{
    const std::optional<QByteArray> stored = defaults.data(kLastStyle);
    if (!stored)
        return {};
    return decodeLeniently(*stored).value_or(StudioStyle());
}

void StudioStyle::remember(const StudioStyle& style, Defaults& defaults)
{
    // The recording's own edits are dropped from a copy before encoding, so a cut or trim that is
    // not finite cannot keep the look from being remembered.
    StudioStyle look = style;
    look.trimStart = 0;
    look.trimEnd.reset();
    look.skippedZooms.clear();
    look.cuts.clear();
    look.speeds.clear();
    look.annotations.clear();
    const QByteArray text = look.toJson();
    // Returning here leaves the look remembered earlier in place instead of replacing it with
    // empty bytes.
    if (text.isEmpty()) {
        qCWarning(lcStudioStyle) << "a look with a number that is not finite was not remembered";
        return;
    }
    defaults.set(kLastStyle, text);
}

bool StudioStyle::save(const StudioStyle& style, const QUrl& recording, const QUrl& folder)
{
    // Unlike remember, this keeps trims, cuts, speeds and marks. An encoding that fails returns
    // before the write, so an earlier side file is not touched.
    const QByteArray text = style.toJson();
    if (text.isEmpty()) {
        qCWarning(lcStudioStyle) << "a style with a number that is not finite was not saved";
        return false;
    }
    return StudioSideFile::write(recording, folder, u".style.json"_s, text, "the studio style");
}

std::optional<StudioStyle> StudioStyle::load(const QUrl& recording, const QUrl& folder)
{
    const std::optional<QByteArray> text = StudioSideFile::read(recording, folder, u".style.json"_s);
    return text ? decodeLeniently(*text) : std::nullopt;
}

} // namespace tarnwick
