/*
 * Connects the plan preview and run to the application's indexes, stores and local model server.
 * Tools::make starts from the constructor's record, where only driveID and modified are callable,
 * and adds further services as free coroutines or as lambdas that start them. Index searches,
 * swatch measuring and the opening of the index or brand store go through onWorkPool, so a waiting
 * caller is suspended rather than blocked. Each request to the model takes a fresh client from
 * modelServer().
 */
#include "agent/planner/AgentTools.h"

#include "agent/services/AgentShare.h"
#include "agent/services/CheckExplainer.h"
#include "agent/services/CheckService.h"
#include "agent/services/EmbeddingServices.h"
#include "agent/services/FileColours.h"
#include "agent/services/GroupNamer.h"
#include "agent/services/SemanticFileSearch.h"
#include "checks/brand/BrandStore.h"
#include "checks/preflight/PreflightProfile.h"
#include "media/documents/DocumentIndex.h"
#include "platform/store/Defaults.h"
#include "platform/threads/OnWorkPool.h"
#include "remote/sharing/DriveLinks.h"
#include "search/index/VisualIndex.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticModelFolder.h"
#include "search/semantic/SemanticRequirement.h"
#include "search/vlm/VisionDescriber.h"

namespace tarnwick::Agent {

// The URL is captured by copy because driveID is called long after the referenced argument may
// have gone.
Tools::Tools(const QUrl& cloudStorage)
    : driveID([cloudStorage](const QUrl& file) { return driveItemID(file, cloudStorage); })
    , modified([](const QUrl& file) { return modificationDate(file); })
{
}

namespace {

constexpr qsizetype kMostFound = 300;

// A client of the local model server the settings name, one per call.
OllamaClient modelServer()
{
    return OllamaClient(OllamaClient::base(Defaults::standard()));
}

// The services are free coroutines, not coroutine lambdas: a lambda's
// captures would go with the service's copy while the call is still
// suspended. GCC 12 destroys a temporary inside a co_await operand twice,
// so each awaited task or piece of work is a local first.

QCoro::Task<QList<QUrl>> searchIndex(QString phrase)
{
    // The shared index is fetched inside the work, so a first use that opens its database happens
    // on the pool and not on the caller's thread.
    const auto search = [phrase] { return searchFiles(phrase, VisualIndex::shared(), kMostFound); };
    co_return co_await onWorkPool(search);
}

QCoro::Task<std::optional<VisionDescription>> describeFile(QUrl file, VisionLM::Languages languages, QString model)
{
    // The first use of the index opens its database.
    const auto opening = [] { return &VisualIndex::shared(); };
    VisualIndex* index = co_await onWorkPool(opening);
    // file, languages and model are this coroutine's own parameters and stay in its frame until
    // the answer arrives.
    auto describing = VisionLM::describe(file, languages, model, modelServer(), *index);
    co_return co_await describing;
}

// Holding documents by value keeps the index alive across the suspension, even if the Tools record
// that started the call has been destroyed meanwhile.
QCoro::Task<std::optional<VisionDescription>> summarizeFile(std::shared_ptr<const DocumentIndex> documents, QUrl file,
                                                            VisionLM::Languages languages, QString model)
{
    auto summarizing = documents->summary(file, languages.text, model, modelServer());
    co_return co_await summarizing;
}

QCoro::Task<std::optional<QList<VisualAsset::Swatch>>> swatchesOf(QUrl file)
{
    const auto measure = [file] {
        return fileSwatches(file, *CloudSync::CloudPlaceholders::system(), &VisualIndex::shared());
    };
    co_return co_await onWorkPool(measure);
}

QCoro::Task<std::optional<Preflight::Report>> checkFile(QUrl file, Step step)
{
    // Making the store makes its folder.
    const auto opening = [] { return BrandStore(); };
    const BrandStore brands = co_await onWorkPool(opening);
    // brands is a local of this frame, so it lasts until the awaited check has finished.
    auto checking = check(file, step, brands, Defaults::standard());
    co_return co_await checking;
}

// Whether the image model in use can embed pictures here.
bool embeddingModelReady(const SemanticModel::Manifest& model)
{
    // The order matters: the installation is looked up only for a model that can run here.
    return SemanticModel::runsHere(model) && SemanticModel::isInstalled(model);
}

} // namespace

Tools Tools::make(const QUrl& cloudStorage, const QString& visionModel)
{
    Tools tools(cloudStorage);
    // This lambda is no coroutine: it passes its arguments and a copy of the model name into
    // describeFile's parameters, so a suspended call needs nothing from the lambda itself.
    tools.seer = [visionModel](QUrl file, VisionLM::Languages languages) {
        return describeFile(std::move(file), std::move(languages), visionModel);
    };
    const std::shared_ptr<const DocumentIndex> documents = DocumentIndex::shared();
    tools.documents = documents;
    tools.summarizer = [documents, visionModel](QUrl file, VisionLM::Languages languages) {
        return summarizeFile(documents, std::move(file), std::move(languages), visionModel);
    };
    tools.groupNamer = [visionModel](QList<QUrl> files, QString language) {
        return nameGroup(std::move(files), std::move(language), visionModel, modelServer());
    };
    tools.explainer = [visionModel](QList<Preflight::Report> reports, QString language) {
        return explain(std::move(reports), std::move(language), visionModel, modelServer());
    };

    // Read once, so that the embedding services and the threshold below belong to the same model
    // even if the setting changes in between.
    const SemanticModel::Manifest imageModel = SemanticModel::active();
    // Otherwise looks and embedder stay empty, while contentThreshold is still set for the active
    // model.
    if (embeddingModelReady(imageModel))
        addEmbeddingServices(tools, std::make_shared<EmbeddingCache>());
    tools.colors = &swatchesOf;
    tools.searcher = &searchIndex;
    tools.checker = &checkFile;
    tools.contentThreshold = contentThresholdFor(imageModel.id);

    for (const PreflightProfile& profile : PreflightProfile::loadAll(PreflightProfile::folder()).profiles)
        tools.profiles.append(profile.name);
    // The store is opened directly, without onWorkPool, because make itself has to run on a worker
    // thread.
    for (const BrandGuide& guide : BrandStore().list())
        tools.brands.append(guide.name);

    // The qualification is needed: inside this member function the bare name would find the field
    // lucidLinks, not the free function.
    tools.lucidLinks = [](QList<QUrl> files) { return Agent::lucidLinks(std::move(files)); };
    return tools;
}

float Tools::contentThresholdFor(const QString& imageModel)
{
    // A pair of pictures with likeness 0.75 shares a group under the large model (0.7) but not
    // under another one (0.78).
    return imageModel == QLatin1String(SemanticModel::kLargeImageModel) ? 0.7f : 0.78f;
}

} // namespace tarnwick::Agent
