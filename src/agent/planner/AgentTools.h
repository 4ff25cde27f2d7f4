#pragma once

#include "agent/planner/AgentStep.h"
#include "agent/run/StepResult.h"
#include "llm/schemas/VisionDescription.h"
#include "remote/sharing/ShareDestination.h"
#include "remote/sharing/SharedItem.h"
#include "search/visual/VisionLanguages.h"
#include "search/visual/VisualAsset.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {
class CancelFlag;
class DocumentIndex;
namespace Preflight {
struct Report;
} // namespace Preflight
} // namespace tarnwick

namespace tarnwick::Agent {

// The services the plan preview and run call for work that needs a model,
// an index or another part of the application. A service is absent when
// its function is empty (its pointer null): the preview that needs it words
// that as the step's problem instead of failing. No service throws: a
// failure is an absent answer, or a failed StepResult for `sharer` and
// `clipper`. The record is a value, copied freely and called from any
// thread with an event loop (`clipper` the main thread's): the suspending
// services resume their caller with the answer, and `driveID` and
// `modified` answer at once.
struct Tools {
    // A proposed name, a description and tags of a file in the languages
    // asked for; none when the model cannot answer.
    using Describer = std::function<QCoro::Task<std::optional<VisionDescription>>(QUrl, VisionLM::Languages)>;

    Describer seer;        // pictures and videos, through the local vision model
    Describer summarizer;  // documents, from the document index's text
    std::shared_ptr<const DocumentIndex> documents;
    // The main colours the visual index recorded for a picture; none for a
    // file it does not hold.
    std::function<QCoro::Task<std::optional<QList<VisualAsset::Swatch>>>(QUrl)> colors;
    // How alike two pictures look; none when either has no embedding.
    std::function<QCoro::Task<std::optional<float>>(QUrl, QUrl)> looks;
    // A picture's embedding, made once per command.
    std::function<QCoro::Task<std::optional<QList<float>>>(QUrl)> embedder;
    // A short name for a group of files in the language given.
    std::function<QCoro::Task<std::optional<QString>>(QList<QUrl>, QString)> groupNamer;
    // The likeness at or above which an organize step by content puts two
    // pictures in one group.
    float contentThreshold = 0.7f;
    // The indexed files whose pictures best match a phrase, best first, at
    // most 300; a blank phrase gives every indexed file.
    std::function<QCoro::Task<QList<QUrl>>(QString)> searcher;
    // One file checked against the profile or brand guide a step names.
    std::function<QCoro::Task<std::optional<Preflight::Report>>(QUrl, Step)> checker;
    // Check results explained to a designer in the language given.
    std::function<QCoro::Task<std::optional<QString>>(QList<Preflight::Report>, QString)> explainer;
    QStringList profiles;  // preflight profile names, in the store's order
    QStringList brands;    // brand guide names, in the store's order
    // Files handed to the share shelf, to the destination given or the
    // shelf's own; the sentence that says so, or why not.
    std::function<QCoro::Task<StepResult<QString>>(QList<QUrl>, std::optional<ShareDestination>)> sharer;
    // The best parts of a video saved as clips: how many, how long in
    // seconds, a function that receives progress lines, and the run's stop
    // flag (none: never stopped), which ends it early. Main thread.
    std::function<QCoro::Task<StepResult<QList<QUrl>>>(QUrl, int, double, std::function<void(QString)>,
                                                       std::shared_ptr<const CancelFlag>)>
        clipper;
    // The links of the files that lie in a LucidLink filespace.
    std::function<QCoro::Task<QHash<QUrl, QString>>(QList<QUrl>)> lucidLinks;
    QList<SharedItem> shareHistory;  // newest first
    // A file's Drive item identifier; the empty text outside Drive.
    std::function<QString(const QUrl&)> driveID;
    // When a file's content last changed; none when it cannot be read.
    std::function<std::optional<QDateTime>(const QUrl&)> modified;

    // The record before a command is submitted: every service absent, the
    // threshold 0.7, no profiles, brands or history; `driveID` (Drive
    // folders directly in `cloudStorage`) and `modified` present.
    explicit Tools(const QUrl& cloudStorage);

    // The bundle a submitted command gets, built once for it: every
    // service present but `looks` and `embedder`, which share one new
    // embedding cache and come only when the image model in use runs here
    // and is installed; the threshold of that model; the names of the
    // preflight profiles (built-in, then the user's) and of the brand
    // guides, in their stores' order. The services that ask the local
    // model name `visionModel` and make their own client (at the server
    // the settings name) per call. Those the command bar adds itself
    // (sharer, clipper, share history) stay absent. Never fails; reads the
    // disk (profiles, guides, the model's folder, the document index):
    // a worker thread.
    static Tools make(const QUrl& cloudStorage, const QString& visionModel);

    // 0.7 for the large image model, whose likenesses run lower; 0.78 for
    // every other one.
    static float contentThresholdFor(const QString& imageModel);
};

} // namespace tarnwick::Agent
