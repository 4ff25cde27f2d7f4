/*
 * Strips the Markdown fences from a model's answer and parses what is left, giving nothing when
 * that fails.
 */
#include "llm/schemas/LenientReply.h"

#include <QJsonParseError>

using namespace Qt::StringLiterals;

namespace tarnwick::LenientReply {

QString unfenced(const QString& reply)
{
    QString text = reply.trimmed();
    // The longer fence goes first; otherwise "json" would be left before the document.
    text.remove(u"```json"_s);
    text.remove(u"```"_s);
    return text;
}

std::optional<QJsonDocument> json(const QString& reply)
{
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(unfenced(reply).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document;
}

} // namespace tarnwick::LenientReply
