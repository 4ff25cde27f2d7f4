#include "llm/schemas/SchemaSplice.h"

#include <QJsonDocument>
#include <QJsonValue>

namespace tarnwick::SchemaSplice {
namespace {

QJsonObject withMember(QJsonObject object, QStringList path, const QJsonValue& value)
{
    const QString key = path.takeFirst();
    object[key] = path.isEmpty() ? value : QJsonValue(withMember(object.value(key).toObject(), path, value));
    return object;
}

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

QByteArray spliced(QJsonObject body, const QStringList& memberPath, QByteArrayView schema)
{
    // The serialiser is deterministic and writes keys in order, so the body
    // with the marker and the body with null there agree up to the start of
    // that one member's value; that is where the schema goes.
    const QByteArray withMarker = compact(withMember(body, memberPath, QString::fromLatin1(kMarker)));
    const QByteArray withNull = compact(withMember(body, memberPath, QJsonValue::Null));
    qsizetype start = 0;
    while (withMarker[start] == withNull[start])
        ++start;
    const qsizetype quotedMarker = qsizetype(qstrlen(kMarker)) + 2;
    return withMarker.left(start) + schema.toByteArray() + withMarker.mid(start + quotedMarker);
}

std::optional<QByteArray> spliced(const QByteArray& body, const QStringList& memberPath, QByteArrayView schema)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    return spliced(document.object(), memberPath, schema);
}

} // namespace tarnwick::SchemaSplice
