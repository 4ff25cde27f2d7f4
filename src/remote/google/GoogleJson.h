#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// Reading Google's JSON replies leniently: a value of another type than the
// one expected counts as absent. Pure, any thread.
namespace tarnwick::GoogleJson {

// The objects of a list; none at all when the value is no list or any
// entry is no object.
QList<QJsonObject> objects(const QJsonValue& value);

// The text under `key`; none when it is missing or of another type.
std::optional<QString> text(const QJsonObject& object, const QString& key);

} // namespace tarnwick::GoogleJson
