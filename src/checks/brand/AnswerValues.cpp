/*
 * Each reader tests the JSON kind before it takes the value, and the list readers run those same
 * single-value tests on the elements, so an element is held to the rule of a lone member. Nothing
 * is converted between kinds: the string "5" is no number.
 */
#include "checks/brand/AnswerValues.h"
#include "checks/preflight/PreflightNumbers.h"

#include <QJsonArray>

namespace tarnwick::BrandAnalyzer {
namespace {

// Every element through `read`, or nothing when one does not read.
template <typename Element, typename Read>
QList<Element> wholeList(const QJsonValue& value, Read read)
{
    QList<Element> elements;
    for (const QJsonValue& element : value.toArray()) {
        const std::optional<Element> one = read(element);
        // One misfit throws away what was already read: [1, "2", 3] gives an empty list, the same
        // as an empty array or no array.
        if (!one)
            return {};
        elements.append(*one);
    }
    return elements;
}

std::optional<QJsonObject> object(const QJsonValue& value)
{
    return value.isObject() ? std::optional(value.toObject()) : std::nullopt;
}

} // namespace

std::optional<QString> stringValue(const QJsonValue& value)
{
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

std::optional<double> numberValue(const QJsonValue& value)
{
    return value.isDouble() ? std::optional(value.toDouble()) : std::nullopt;
}

std::optional<qint64> integerValue(const QJsonValue& value)
{
    return value.isDouble() ? Preflight::wholeNumber(value.toDouble()) : std::nullopt;
}

QStringList stringList(const QJsonValue& value)
{
    return wholeList<QString>(value, stringValue);
}

QList<double> numberList(const QJsonValue& value)
{
    return wholeList<double>(value, numberValue);
}

QList<QJsonObject> objectList(const QJsonValue& value)
{
    return wholeList<QJsonObject>(value, object);
}

} // namespace tarnwick::BrandAnalyzer
