#include "agent/planner/AgentTools.h"

#include "agent/services/DriveLinks.h"
#include "search/semantic/SemanticCatalog.h"

namespace tarnwick::Agent {

Tools::Tools(const QUrl& cloudStorage)
    : driveID([cloudStorage](const QUrl& file) { return driveItemID(file, cloudStorage); })
    , modified([](const QUrl& file) { return modificationDate(file); })
{
}

Tools Tools::make(const QUrl& cloudStorage)
{
    Tools tools(cloudStorage);
    tools.contentThreshold = contentThresholdFor(QString::fromLatin1(SemanticModel::kBaseImageModel));
    return tools;
}

float Tools::contentThresholdFor(const QString& imageModel)
{
    return imageModel == QLatin1String(SemanticModel::kLargeImageModel) ? 0.7f : 0.78f;
}

} // namespace tarnwick::Agent
