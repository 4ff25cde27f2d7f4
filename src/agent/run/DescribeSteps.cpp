/*
 * Describes files with the run's model services, one awaited answer at a time. The kind of file
 * decides between the summarizer, for documents, and the seer, for the rest; a document without a
 * summary may still go to the seer. Answers collect in the run's report, and the inputs are handed
 * on whatever the answers were.
 */
#include "agent/run/DescribeSteps.h"

#include "agent/run/AgentRun.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/Counted.h"
#include "core/files/FileKind.h"
#include "media/documents/DocumentIndex.h"
#include "platform/files/FileResources.h"
#include "platform/text/Localization.h"
#include "search/visual/VisionFiles.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// A file the index takes text from, unless it is a picture: should the
// index ever read a picture format, pictures still go to the seer.
bool isDocument(const QUrl& url)
{
    return DocumentIndex::canIndex(url) && FileKind::fromExtension(pathExtension(itemName(url))) != FileKind::image;
}

// An absent service counts as no answer, so callers handle both cases alike. The parameters are
// references used inside a coroutine: the service, the URL and the languages must outlive the
// task.
QCoro::Task<std::optional<VisionDescription>> asked(const Tools::Describer& service, const QUrl& url,
                                                    const VisionLM::Languages& languages)
{
    if (!service)
        co_return std::nullopt;
    auto answering = service(url, languages);
    co_return co_await answering;
}

QCoro::Task<std::optional<VisionDescription>> readDocument(const Tools& tools, const QUrl& url,
                                                           const VisionLM::Languages& languages)
{
    auto summarizing = asked(tools.summarizer, url, languages);
    std::optional<VisionDescription> summary = co_await summarizing;
    // The seer's turn comes after the summarizer has given nothing, so a document with a summary
    // costs one service call, not two.
    if (summary || !VisionLM::canDescribe(url))
        co_return summary;
    auto looking = asked(tools.seer, url, languages);
    co_return co_await looking;
}

QCoro::Task<> runDescribe(RunStep& in)
{
    AgentRun& run = in.run;
    const qsizetype count = in.inputs.size();
    for (qsizetype index = 0; index < count; ++index) {
        // After a stop the inputs are still handed on and the closing line is still written.
        if (run.shouldStop())
            break;
        const QUrl& url = in.inputs[index];
        // Decided once per file, since the progress text, the service asked and the failure
        // wording must agree.
        const bool document = isDocument(url);
        run.progress(localizedNumbers(document ? u"Reading %lld of %lld: "_s : u"Looking at %lld of %lld: "_s,
                                      {index + 1, count})
                     + itemName(url));
        auto answering = document ? readDocument(run.tools(), url, run.languages())
                                  : asked(run.tools().seer, url, run.languages());
        const std::optional<VisionDescription> answer = co_await answering;
        if (answer)
            run.report().descriptions.append(Described{url, *answer});
        else
            run.report().failures.append(itemName(url) + u": "_s
                                         + (document ? localized(u"no text to read."_s)
                                                     : localized(u"the model couldn't look at it."_s)));
    }
    in.leaveInputs();
    // The count covers the run, not this step: after a step that left 2 descriptions, one that
    // adds 3 reports 5 items.
    run.report().lines.append(localized(u"Described %1"_s).arg(counted(run.report().descriptions.size(), u"item"_s)));
}

} // namespace

void addDescribeBranches(StepBranches& table) { table.set(Tool::describe, runDescribe); }

} // namespace tarnwick::Agent
