#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The members of a model's answer as the guide readers take them: a member
// of another kind than the one asked for counts as absent, and a list with
// one element of another kind as empty, so a half-right answer is skipped
// rather than guessed at. (An object member of another kind is
// QJsonValue::toObject's empty object.)
namespace tarnwick::BrandAnalyzer {

std::optional<QString> stringValue(const QJsonValue& value);
std::optional<double> numberValue(const QJsonValue& value);
// A number cut toward zero; none beyond the 64-bit range, where a
// conversion would wrap.
std::optional<qint64> integerValue(const QJsonValue& value);

QStringList stringList(const QJsonValue& value);
QList<double> numberList(const QJsonValue& value);
QList<QJsonObject> objectList(const QJsonValue& value);

} // namespace tarnwick::BrandAnalyzer
