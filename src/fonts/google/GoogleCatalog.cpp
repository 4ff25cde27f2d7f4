#include "fonts/google/GoogleFonts.h"

#include "platform/text/LocalizedStandardCompare.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {

QList<GoogleFamily> GoogleFonts::parseCatalog(const QByteArray& body)
{
    // The service guards its JSON against being run as a script with this
    // prefix; a cache written from such an answer carries it too.
    QByteArrayView data(body);
    if (data.startsWith(")]}'"))
        data = data.sliced(4);
    const QJsonDocument document = QJsonDocument::fromJson(data.toByteArray());
    if (!document.isObject())
        return {};
    const QJsonValue list = document.object().value("familyMetadataList"_L1);
    if (!list.isArray())
        return {};
    const QJsonArray elements = list.toArray();
    // One element that is not an object makes the whole list unusable.
    if (!std::all_of(elements.begin(), elements.end(), [](const QJsonValue& element) { return element.isObject(); }))
        return {};
    QList<GoogleFamily> families;
    families.reserve(elements.size());
    for (const QJsonValue& element : elements)
        if (auto family = GoogleFamily::fromMetadata(element.toObject()))
            families.append(std::move(*family));
    // Keys are worked out once per name; a name the keys cannot order
    // (digits of another script) falls back to the comparison itself.
    struct Keyed {
        std::optional<QByteArray> key;
        qsizetype index;
    };
    QList<Keyed> keyed;
    keyed.reserve(families.size());
    for (qsizetype index = 0; index < families.size(); ++index)
        keyed.append({localizedStandardSortKey(families[index].family), index});
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (a.key && b.key)
            return compareSortKeys(*a.key, *b.key) < 0;
        return localizedStandardCompare(families[a.index].family, families[b.index].family) < 0;
    });
    QList<GoogleFamily> sorted;
    sorted.reserve(families.size());
    for (const Keyed& entry : keyed)
        sorted.append(std::move(families[entry.index]));
    return sorted;
}

} // namespace tarnwick
