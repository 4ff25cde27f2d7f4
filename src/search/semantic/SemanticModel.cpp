#include "search/semantic/SemanticModel.h"

#include "platform/text/Localization.h"

#include <QJsonArray>

namespace tarnwick::SemanticModel {

QJsonObject FileSpec::toJson() const
{
    return QJsonObject{
        {QStringLiteral("name"), name},
        {QStringLiteral("urls"), QJsonArray::fromStringList(urls)},
        {QStringLiteral("sha256"), sha256},
        {QStringLiteral("bytes"), QJsonValue(bytes)},
    };
}

QString Manifest::key() const
{
    return id + u'@' + QString::number(version);
}

Failure::Failure(Case kind, const QString& message)
    : Error(message)
    , kind_(kind)
{
}

Failure Failure::notInstalled()
{
    return Failure(Case::notInstalled,
                   localized(QStringLiteral("The SigLIP 2 model is not installed — Settings ▸ Tools ▸ Semantic search.")));
}

Failure Failure::noOutput()
{
    return Failure(Case::noOutput, localized(QStringLiteral("The model returned no embedding.")));
}

} // namespace tarnwick::SemanticModel
