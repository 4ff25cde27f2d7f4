#include "agent/planner/AgentTools.h"

#include "agent/services/SemanticFileSearch.h"
#include "platform/threads/OnWorkPool.h"
#include "remote/sharing/DriveLinks.h"
#include "search/index/VisualIndex.h"
#include "search/semantic/SemanticCatalog.h"

namespace tarnwick::Agent {

Tools::Tools(const QUrl& cloudStorage)
    : driveID([cloudStorage](const QUrl& file) { return driveItemID(file, cloudStorage); })
    , modified([](const QUrl& file) { return modificationDate(file); })
{
}

namespace {

constexpr qsizetype kMostFound = 300;

QCoro::Task<QList<QUrl>> searchIndex(QString phrase)
{
    // GCC 12 destroys a temporary inside a co_await operand twice: the work
    // is a local first.
    const auto search = [phrase] { return searchFiles(phrase, VisualIndex::shared(), kMostFound); };
    co_return co_await onWorkPool(search);
}

} // namespace

Tools Tools::make(const QUrl& cloudStorage)
{
    Tools tools(cloudStorage);
    tools.contentThreshold = contentThresholdFor(QString::fromLatin1(SemanticModel::kBaseImageModel));
    tools.searcher = &searchIndex;
    return tools;
}

float Tools::contentThresholdFor(const QString& imageModel)
{
    return imageModel == QLatin1String(SemanticModel::kLargeImageModel) ? 0.7f : 0.78f;
}

} // namespace tarnwick::Agent
