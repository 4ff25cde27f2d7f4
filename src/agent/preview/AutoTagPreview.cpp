/*
 * Proposes tags for the pictures among the targets by asking the describer about each in turn.
 * Targets are first split into pictures and the rest on the work pool; what gets no tags ends up
 * in the skipped names, and the targets shrink to the tagged files.
 */
#include "agent/preview/AutoTagPreview.h"

#include "agent/preview/FileNameLists.h"
#include "agent/preview/InputPartitions.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/Counted.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

QCoro::Task<HandedOn> previewAutoTag(ToolStage& stage)
{
    Preview& preview = stage.preview;
    // The task holds the stage by reference, so it is awaited before anything here changes the
    // targets it reads.
    auto split = QtConcurrent::run(
        &workPool(), [&stage] { return partitionPictures(stage.run.simulation, stage.preview.targets); });
    const Partition pictures = co_await split;
    preview.skipped.append(fileNames(pictures.skipped));

    const Tools::Describer& seer = stage.context.tools.seer;
    if (!seer) {
        // The missing describer is a problem only when there is a picture to look at.
        if (!pictures.taken.isEmpty())
            preview.problem = localized(u"Looking at pictures needs Qwen3-VL in Ollama — Settings ▸ AI Agent."_s);
        co_return HandedOn{stage.run.previousOutputs, stage.run.afterCheck};
    }

    // One request at a time, in order, so the proposals and the skipped
    // names keep the order of the pictures.
    const qsizetype asked = std::min<qsizetype>(pictures.taken.size(), kAutoTagPictureLimit);
    for (qsizetype index = 0; index < asked; ++index) {
        const QUrl& picture = pictures.taken[index];
        if (stage.progress) {
            stage.progress(localized(u"Looking at %1 of %2: %3"_s)
                               .arg(QString::number(index + 1), QString::number(asked), itemName(picture)));
        }
        auto request = seer(picture, stage.context.languages);
        const std::optional<VisionDescription> answer = co_await request;
        // No answer and an answer without tags both give an empty list, and the picture is
        // skipped.
        const QStringList tags = answer ? answer->tags.mid(0, kAutoTagsPerFile) : QStringList();
        if (tags.isEmpty())
            preview.skipped.append(itemName(picture));
        else
            preview.autoTags.append({picture, tags});
    }
    // The text spells the number out, so it has to change together with kAutoTagPictureLimit.
    if (pictures.taken.size() > kAutoTagPictureLimit)
        preview.warning = localized(u"Only the first 200 are tagged in one go."_s);

    // Rebuilt from the proposals: of five pictures with one left untagged, four remain, and the
    // summary and the next step both see four.
    preview.targets.clear();
    for (const AutoTags& proposal : std::as_const(preview.autoTags))
        preview.targets.append(proposal.url);
    preview.summary = localized(u"Tag %1 by what they show"_s).arg(counted(preview.targets.size(), u"item"_s))
        + stage.step.sourcePhrase();
    co_return HandedOn{preview.targets, false};
}

} // namespace tarnwick::Agent
