/*
 * Keeps the last conversion target and options per source extension in the settings store and
 * reads them back. Writing and reading share one path: the stored dictionaries are filtered for
 * entries of the wrong form, keys are built as group, slash and normalised extension, and options
 * pass through the field checks before use. Nothing is cached here, so each call works on what the
 * store holds at that moment. Recording merges new options over the old ones and then writes the
 * whole dictionaries back, while recalling tries the extensions from the most to the least
 * frequent.
 */
#include "media/convert/ConvertMemory.h"

#include "platform/files/FileResources.h"
#include "platform/store/Defaults.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::ConvertMemory {
namespace {

const QString kTargetsKey = u"convert.lastTargets"_s;
const QString kSettingsKey = u"convert.lastSettings"_s;

// QVariant would also convert a text such as "12" or a bool to a number, so the type itself is
// checked and both are refused.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// The stored targets, entries that are not texts left out.
QVariantMap storedTargets(const Defaults& defaults)
{
    QVariantMap targets = defaults.dictionary(kTargetsKey).value_or(QVariantMap{});
    // The loop has no step of its own because erase already returns the entry after the removed
    // one; stepping again would skip an entry or run past the end.
    for (auto entry = targets.begin(); entry != targets.end();) {
        if (entry->typeId() == QMetaType::QString)
            ++entry;
        else
            entry = targets.erase(entry);
    }
    return targets;
}

// The stored settings, entries that are not dictionaries of numbers left out.
QVariantMap storedSettings(const Defaults& defaults)
{
    QVariantMap settings = defaults.dictionary(kSettingsKey).value_or(QVariantMap{});
    for (auto entry = settings.begin(); entry != settings.end();) {
        const QVariantMap fields = entry->toMap();
        // The type check is needed beside all_of: toMap gives an empty map for another type, and
        // all_of is true for an empty one. A stored dictionary without fields therefore passes.
        const bool numbers = entry->typeId() == QMetaType::QVariantMap
            && std::all_of(fields.begin(), fields.end(), [](const QVariant& field) { return isNumber(field); });
        if (numbers)
            ++entry;
        else
            entry = settings.erase(entry);
    }
    return settings;
}

// A missing key yields an invalid QVariant, which isNumber refuses, so it ends up empty just like
// an unlisted number. The comparison is exact: 0.5 is found among the GIF scales, 0.3 is not.
std::optional<double> oneOf(const QVariantMap& dictionary, const QString& key, std::initializer_list<double> values)
{
    const QVariant stored = dictionary.value(key);
    if (!isNumber(stored))
        return std::nullopt;
    const double number = stored.toDouble();
    if (std::find(values.begin(), values.end(), number) == values.end())
        return std::nullopt;
    return number;
}

std::optional<int> wholeOneOf(const QVariantMap& dictionary, const QString& key, std::initializer_list<int> values)
{
    const QVariant stored = dictionary.value(key);
    if (!isNumber(stored))
        return std::nullopt;
    const double number = stored.toDouble();
    // These checks must precede the cast, since converting a NaN or an out-of-range double to int
    // is undefined behaviour. Comparing with trunc refuses 16.5 instead of letting it pass as 16.
    if (!std::isfinite(number) || number != std::trunc(number) || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return std::nullopt;
    const int whole = int(number);
    if (std::find(values.begin(), values.end(), whole) == values.end())
        return std::nullopt;
    return whole;
}

} // namespace

// An unset field leaves no key at all, which is how fromDictionary later tells it from a set one.
// Whole numbers are widened, so a depth of 16 is stored as 16.0.
QVariantMap Settings::dictionary() const
{
    QVariantMap out;
    const auto put = [&](const QString& key, const auto& field) {
        if (field)
            out.insert(key, double(*field));
    };
    put(u"quality"_s, quality);
    put(u"gifFPS"_s, gifFPS);
    put(u"gifScale"_s, gifScale);
    put(u"bitrate"_s, bitrate);
    put(u"depth"_s, depth);
    put(u"dpi"_s, dpi);
    return out;
}

Settings Settings::fromDictionary(const QVariantMap& dictionary)
{
    Settings read;
    const QVariant quality = dictionary.value(u"quality"_s);
    // Quality is the one field checked against a range, both ends included, instead of a list of
    // choices.
    if (isNumber(quality) && std::isfinite(quality.toDouble()) && quality.toDouble() >= 0.1
        && quality.toDouble() <= 1.0)
        read.quality = quality.toDouble();
    read.gifFPS = oneOf(dictionary, u"gifFPS"_s, {5, 10, 12, 15, 24});
    read.gifScale = oneOf(dictionary, u"gifScale"_s, {1, 0.5, 0.25});
    read.bitrate = wholeOneOf(dictionary, u"bitrate"_s, {128000, 192000, 256000, 320000});
    // Zero is a real choice here. It stays distinct from an empty field because the merge in
    // remember tests whether the optional holds something, not its number.
    read.depth = wholeOneOf(dictionary, u"depth"_s, {0, 16, 24});
    read.dpi = oneOf(dictionary, u"dpi"_s, {72, 150, 300});
    return read;
}

QString normalizedExtension(const QUrl& url)
{
    static const QHash<QString, QString> aliases{
        {u"jpeg"_s, u"jpg"_s}, {u"jpe"_s, u"jpg"_s},  {u"tif"_s, u"tiff"_s}, {u"htm"_s, u"html"_s},
        {u"aif"_s, u"aiff"_s}, {u"mpeg"_s, u"mpg"_s}, {u"sami"_s, u"smi"_s}, {u"yml"_s, u"yaml"_s},
    };
    const QString extension = pathExtension(url.fileName()).toLower();
    return aliases.value(extension, extension);
}

void remember(const QString& target, const QString& group, const Settings& settings, const QList<QUrl>& sources,
              Defaults& defaults)
{
    QVariantMap targets = storedTargets(defaults);
    QVariantMap stored = storedSettings(defaults);
    QStringList extensions;
    for (const QUrl& source : sources) {
        const QString extension = normalizedExtension(source);
        // Compared after normalising, so a.jpg, b.jpeg and c.JPG lead to a single "jpg" entry.
        if (!extension.isEmpty() && !extensions.contains(extension))
            extensions.append(extension);
    }
    for (const QString& extension : extensions) {
        const QString key = group + u'/' + extension;
        targets.insert(key, target);
        if (settings.isEmpty())
            continue;
        // The old options pass through fromDictionary too, so an unlisted number in the store is
        // dropped when the entry is rewritten.
        const Settings old = Settings::fromDictionary(stored.value(key).toMap());
        // The values are given by position and must follow the field order of Settings. With a
        // stored quality of 0.8 and a new dpi of 150 only, the result holds both.
        const Settings merged{
            settings.quality ? settings.quality : old.quality, settings.gifFPS ? settings.gifFPS : old.gifFPS,
            settings.gifScale ? settings.gifScale : old.gifScale, settings.bitrate ? settings.bitrate : old.bitrate,
            settings.depth ? settings.depth : old.depth,          settings.dpi ? settings.dpi : old.dpi,
        };
        stored.insert(key, merged.dictionary());
    }
    defaults.set(kTargetsKey, targets);
    if (!settings.isEmpty())
        defaults.set(kSettingsKey, stored);
}

Recalled recall(const QString& group, const QList<QUrl>& sources, const Defaults& defaults)
{
    const QVariantMap targets = storedTargets(defaults);
    if (targets.isEmpty())
        return {};
    QStringList order;
    QHash<QString, int> counts;
    for (const QUrl& source : sources) {
        const QString extension = normalizedExtension(source);
        if (extension.isEmpty())
            continue;
        if (!counts.contains(extension))
            order.append(extension);
        ++counts[extension];
    }
    // The sort must be stable to keep first-seen order among equal counts. For a.png, b.gif,
    // c.jpg, d.jpg the order becomes jpg, png, gif.
    std::stable_sort(order.begin(), order.end(),
                     [&](const QString& a, const QString& b) { return counts[a] > counts[b]; });
    for (const QString& extension : order) {
        const QString key = group + u'/' + extension;
        // Only a stored target makes an extension count; options stored without one are passed
        // over.
        const auto found = targets.constFind(key);
        if (found == targets.constEnd())
            continue;
        return {found->toString(), Settings::fromDictionary(storedSettings(defaults).value(key).toMap())};
    }
    return {};
}

} // namespace tarnwick::ConvertMemory
