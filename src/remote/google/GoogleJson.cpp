/*
 * Reads lists of objects and text fields out of JSON, checking types before converting.
 */
#include "remote/google/GoogleJson.h"

#include <QJsonArray>

namespace tarnwick::GoogleJson {

QList<QJsonObject> objects(const QJsonValue& value)
{
    QList<QJsonObject> found;
    for (const QJsonValue item : value.toArray()) {
        // Entries already collected are given up too: [{}, 5] gives an empty list.
        if (!item.isObject())
            return {};
        found.append(item.toObject());
    }
    return found;
}

std::optional<QString> text(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

} // namespace tarnwick::GoogleJson
