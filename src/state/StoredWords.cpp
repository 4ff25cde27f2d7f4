/*
 * Turns loosely typed stored values into typed lists and dictionaries, all or nothing: the first
 * value of a wrong type discards the whole result. A missing value and a malformed one give the
 * same answer, so callers cannot tell them apart.
 */
#include "state/StoredWords.h"

namespace tarnwick {

namespace {

bool isNumber(const QVariant& value)
{
    // The store keeps every number as one of these two.
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong;
}

} // namespace

std::optional<QStringList> textList(const std::optional<QVariantList>& stored)
{
    if (!stored)
        return std::nullopt;
    QStringList texts;
    for (const QVariant& element : *stored) {
        // The type itself is tested, because QVariant would willingly turn the number 5 into the
        // text "5".
        if (element.typeId() != QMetaType::QString)
            return std::nullopt;
        texts.append(element.toString());
    }
    return texts;
}

std::optional<QHash<QString, QString>> stringDictionary(const std::optional<QVariantMap>& stored)
{
    if (!stored)
        return std::nullopt;
    QHash<QString, QString> texts;
    for (auto entry = stored->cbegin(); entry != stored->cend(); ++entry) {
        if (entry.value().typeId() != QMetaType::QString)
            return std::nullopt;
        texts.insert(entry.key(), entry.value().toString());
    }
    return texts;
}

std::optional<QHash<QString, QList<double>>> numberListDictionary(const std::optional<QVariantMap>& stored)
{
    if (!stored)
        return std::nullopt;
    QHash<QString, QList<double>> lists;
    for (auto entry = stored->cbegin(); entry != stored->cend(); ++entry) {
        // An empty list passes and stays as a key without numbers.
        if (entry.value().typeId() != QMetaType::QVariantList)
            return std::nullopt;
        QList<double> numbers;
        for (const QVariant& element : entry.value().toList()) {
            if (!isNumber(element))
                return std::nullopt;
            // Whole numbers beyond 2^53 may be rounded here, as a double cannot hold them all.
            numbers.append(element.toDouble());
        }
        lists.insert(entry.key(), numbers);
    }
    return lists;
}

} // namespace tarnwick
