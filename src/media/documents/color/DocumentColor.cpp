/*
 * Tallies colour use in two steps and carries the result as JSON. A PageColors holds one page:
 * mark sets what occurs on it, record also turns the components into a text key and counts it. add
 * then folds a page, or another whole value, into a DocumentColor, where page flags become page
 * counts and the use maps are summed. The keys are what joins equal colours from different pages,
 * so a change in their rounding or form splits counts. toJson and fromJson have to agree on their
 * member names, as a name known to one side alone reads back as 0 or empty.
 */
#include "media/documents/color/DocumentColor.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Maps a component of 0 to 1 onto 0 to `full`. Values of 1 or more return early, so a huge one
// never reaches the integer conversion.
qint64 scaled(double component, int full)
{
    if (component >= 1)
        return full;
    return qint64(std::round(std::max(component, 0.0) * full));
}

void addUses(QMap<QString, qint64>& into, const QMap<QString, qint64>& uses)
{
    // operator[] starts a key that is new to `into` at 0, so it needs no lookup first.
    for (auto use = uses.cbegin(); use != uses.cend(); ++use)
        into[use.key()] += use.value();
}

QJsonObject usesJson(const QMap<QString, qint64>& uses)
{
    QJsonObject object;
    for (auto use = uses.cbegin(); use != uses.cend(); ++use)
        object.insert(use.key(), use.value());
    return object;
}

// A value that is no object gives an empty map; an entry whose value is no integer stays in with a
// count of 0.
QMap<QString, qint64> usesFromJson(const QJsonValue& value)
{
    QMap<QString, qint64> uses;
    const QJsonObject object = value.toObject();
    for (auto use = object.constBegin(); use != object.constEnd(); ++use)
        uses.insert(use.key(), use.value().toInteger());
    return uses;
}

} // namespace

DocumentColor::Family DocumentColor::family(const QString& deviceName)
{
    if (deviceName == u"DeviceCMYK" || deviceName == u"CMYK")
        return Device::cmyk;
    if (deviceName == u"DeviceRGB" || deviceName == u"RGB")
        return Device::rgb;
    if (deviceName == u"DeviceGray" || deviceName == u"G")
        return Device::gray;
    return Device::unknown;
}

void DocumentColor::PageColors::mark(const Family& family)
{
    // A spot is noted under its name alone; the three device flags stay untouched.
    if (const Spot* spot = std::get_if<Spot>(&family)) {
        spots.insert(spot->name);
        return;
    }
    switch (std::get<Device>(family)) {
    case Device::cmyk: cmyk = true; break;
    case Device::rgb: rgb = true; break;
    case Device::gray: gray = true; break;
    case Device::unknown: break;
    }
}

void DocumentColor::PageColors::record(const Family& family, const QList<double>& components)
{
    if (const Spot* spot = std::get_if<Spot>(&family)) {
        spots.insert(spot->name);
        ++spotUses[spot->name];
        return;
    }
    switch (std::get<Device>(family)) {
    case Device::cmyk:
        // With too few components neither the flag nor a count changes, so a shortened key never
        // enters the map.
        if (components.size() >= 4) {
            cmyk = true;
            ++cmykUses[cmykKey(components)];
        }
        break;
    case Device::rgb:
        if (components.size() >= 3) {
            rgb = true;
            ++rgbUses[rgbKey(components)];
        }
        break;
    case Device::gray: gray = true; break;
    case Device::unknown: break;
    }
}

void DocumentColor::add(const DocumentColor& other)
{
    cmyk += other.cmyk;
    rgb += other.rgb;
    gray += other.gray;
    // The search through the list keeps the order of first appearance, which a set would lose.
    for (const QString& spot : other.spots) {
        if (!spots.contains(spot))
            spots.append(spot);
    }
    addUses(cmykUses, other.cmykUses);
    addUses(rgbUses, other.rgbUses);
    addUses(spotUses, other.spotUses);
}

void DocumentColor::add(const PageColors& page)
{
    // However often the page used the family, it adds one here; the maps below count the single
    // uses.
    cmyk += page.cmyk ? 1 : 0;
    rgb += page.rgb ? 1 : 0;
    gray += page.gray ? 1 : 0;
    // A QSet has no dependable order, so without sorting the same page could give its new spots in
    // a different order on another run.
    QStringList names(page.spots.cbegin(), page.spots.cend());
    // Plain code-point order, whatever the locale.
    std::sort(names.begin(), names.end());
    for (const QString& spot : names) {
        if (!spots.contains(spot))
            spots.append(spot);
    }
    addUses(cmykUses, page.cmykUses);
    addUses(rgbUses, page.rgbUses);
    addUses(spotUses, page.spotUses);
}

QString DocumentColor::cmykKey(const QList<double>& components)
{
    QStringList parts;
    // {0, 0.5, 1, 0} gives "0/50/100/0"; fewer than four components give a shorter key.
    for (qsizetype index = 0; index < 4 && index < components.size(); ++index)
        parts.append(QString::number(scaled(components.at(index), 100)));
    return parts.join(u'/');
}

QString DocumentColor::rgbKey(const QList<double>& components)
{
    QString key = u"#"_s;
    // {1, 0.5, 0} gives "#FF8000": 0.5 * 255 is 127.5, rounded to 128, which is 80 in hexadecimal.
    for (qsizetype index = 0; index < 3 && index < components.size(); ++index)
        key += QString::asprintf("%02X", unsigned(scaled(components.at(index), 255)));
    return key;
}

QList<qint64> DocumentColor::cmykValues(const QString& key)
{
    QList<qint64> values;
    // "0/x/100" gives {0, 100}: a skipped piece moves the later ones forward, so check the size
    // before reading by position.
    for (const QString& piece : key.split(u'/', Qt::SkipEmptyParts)) {
        bool isNumber = false;
        const qint64 value = piece.toLongLong(&isNumber, 10);
        if (isNumber)
            values.append(value);
    }
    return values;
}

QJsonObject DocumentColor::toJson() const
{
    return {{"cmyk", cmyk},
            {"rgb", rgb},
            {"gray", gray},
            {"spots", QJsonArray::fromStringList(spots)},
            {"cmykUses", usesJson(cmykUses)},
            {"rgbUses", usesJson(rgbUses)},
            {"spotUses", usesJson(spotUses)}};
}

DocumentColor DocumentColor::fromJson(const QJsonObject& object)
{
    DocumentColor color;
    color.cmyk = object.value(u"cmyk").toInteger();
    color.rgb = object.value(u"rgb").toInteger();
    color.gray = object.value(u"gray").toInteger();
    // Names are taken as they come, without the duplicate check that add makes.
    for (const QJsonValue& spot : object.value(u"spots").toArray())
        color.spots.append(spot.toString());
    color.cmykUses = usesFromJson(object.value(u"cmykUses"));
    color.rgbUses = usesFromJson(object.value(u"rgbUses"));
    color.spotUses = usesFromJson(object.value(u"spotUses"));
    return color;
}

} // namespace tarnwick
