#include "agent/planner/AgentTools.h"

#include "agent/services/DriveLinks.h"

namespace tarnwick::Agent {

Tools::Tools(const QUrl& cloudStorage)
    : driveID([cloudStorage](const QUrl& file) { return driveItemID(file, cloudStorage); })
    , modified([](const QUrl& file) { return modificationDate(file); })
{
}

Tools Tools::make(const QUrl& cloudStorage)
{
    Tools tools(cloudStorage);
    tools.contentThreshold = contentThresholdFor(QString::fromLatin1(kBaseImageModel));
    return tools;
}

float Tools::contentThresholdFor(const QString& imageModel)
{
    return imageModel == QLatin1String(kLargeImageModel) ? 0.7f : 0.78f;
}

} // namespace tarnwick::Agent
