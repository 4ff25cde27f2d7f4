/*
 * Turns one JSON object of the service's family list into a record and interprets the variant keys
 * it holds. A key stays as text in the record; sorting and style names both read it through
 * variantInfo, so they agree on its weight and slant. The variants are sorted while the record is
 * built, and previewVariant counts on that order when it takes the first match. Nothing is kept
 * between calls.
 */
#include "fonts/google/GoogleFamily.h"

#include "platform/text/Localization.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

// A JSON number that is a whole number inside qint64; the reader keeps
// integers that large only as doubles.
std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // NaN is caught by differing from itself. The bounds are -2^63, allowed, and 2^63, refused, as
    // qint64 ends one below it; they must be tested before the cast, which is undefined for a
    // double out of range. The last test refuses fractions: 12.5 casts to 12 and no longer
    // matches.
    if (number != number || number < -9.2233720368547758e18 || number >= 9.2233720368547758e18
        || number != double(qint64(number)))
        return std::nullopt;
    return qint64(number);
}

} // namespace

std::optional<GoogleFamily> GoogleFamily::fromMetadata(const QJsonObject& metadata)
{
    const QJsonValue name = metadata.value("family"_L1);
    if (!name.isString())
        return std::nullopt;
    GoogleFamily record;
    record.family = name.toString();
    record.category = metadata.value("category"_L1).toString();
    const QJsonValue designers = metadata.value("designers"_L1);
    if (designers.isArray()) {
        const QJsonArray list = designers.toArray();
        // One entry that is not a string discards the whole list, so a record never shows part of
        // its designers.
        bool allText = true;
        QStringList names;
        for (const QJsonValue& designer : list) {
            if (!designer.isString()) {
                allText = false;
                break;
            }
            names.append(designer.toString());
        }
        if (allText)
            record.designers = std::move(names);
    }
    if (const auto popularity = wholeNumber(metadata.value("popularity"_L1)))
        record.popularity = *popularity;
    // A missing or mistyped "fonts" gives an empty object and so no variants. The object's keys
    // come in text order, where "1000" stands before "400", hence the sort.
    record.variants = metadata.value("fonts"_L1).toObject().keys();
    sortVariants(record.variants);
    return record;
}

QString GoogleFamily::previewVariant() const
{
    const QString regular = u"400"_s;
    if (variants.isEmpty() || variants.contains(regular))
        return regular;
    // With the keys in ascending weight this finds the lightest upright: "300", "300i", "700"
    // gives "300".
    const auto upright = std::find_if(variants.cbegin(), variants.cend(),
                                      [](const QString& key) { return !key.endsWith(u'i'); });
    return upright != variants.cend() ? *upright : variants.first();
}

GoogleFamily::VariantInfo GoogleFamily::variantInfo(const QString& key)
{
    VariantInfo info;
    info.italic = key.endsWith(u'i');
    // "700i" leaves "700". A bare "i" leaves nothing, so it is italic at the default weight.
    QStringView number = info.italic ? QStringView(key).chopped(1) : QStringView(key);
    QStringView digits = number;
    // The sign is dropped only for the digit check; `number` keeps it for the conversion.
    if (digits.startsWith(u'+') || digits.startsWith(u'-'))
        digits = digits.mid(1);
    const bool onlyDigits = !digits.isEmpty()
        && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    bool ok = false;
    // QStringView::toLongLong would also take white space and other signs.
    const qint64 weight = onlyDigits ? number.toLongLong(&ok, 10) : 0;
    // A number too large for qint64 leaves `ok` false and the weight at 400.
    if (ok)
        info.weight = weight;
    return info;
}

QString GoogleFamily::styleName(const QString& key)
{
    const VariantInfo info = variantInfo(key);
    QString name;
    switch (info.weight) {
    case 100: name = localized(u"Thin"_s); break;
    case 200: name = localized(u"ExtraLight"_s); break;
    case 300: name = localized(u"Light"_s); break;
    case 400: name = localized(u"Regular"_s); break;
    case 500: name = localized(u"Medium"_s); break;
    case 600: name = localized(u"SemiBold"_s); break;
    case 700: name = localized(u"Bold"_s); break;
    case 800: name = localized(u"ExtraBold"_s); break;
    case 900: name = localized(u"Black"_s); break;
    default: name = QString::number(info.weight); break;
    }
    if (!info.italic)
        return name;
    if (info.weight == 400)
        return localized(u"Italic"_s);
    return name + u' ' + localized(u"Italic"_s);
}

bool GoogleFamily::variantLess(const QString& first, const QString& second)
{
    const VariantInfo a = variantInfo(first);
    const VariantInfo b = variantInfo(second);
    return std::tie(a.weight, a.italic) < std::tie(b.weight, b.italic);
}

void GoogleFamily::sortVariants(QStringList& keys)
{
    // Keys that read alike, such as "400" and "regular", keep their order.
    std::stable_sort(keys.begin(), keys.end(), variantLess);
}

} // namespace tarnwick
