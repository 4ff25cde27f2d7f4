/*
 * Builds the preview of a share step and settles which storage it goes to. The storage comes first
 * because the summary and the preview's copy of the step both use it. The objections follow and
 * write to one problem field, so their order decides which of them the user sees.
 */
#include "agent/preview/SharePreview.h"

#include "agent/services/Counted.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

QStringList shareDestinationNames(const QList<ShareDestination>& destinations)
{
    QStringList names;
    for (const ShareDestination destination : destinations)
        names.append(destination.shortName());
    return names;
}

QCoro::Task<HandedOn> previewShare(ToolStage& stage)
{
    const Step& step = stage.step;
    Preview& preview = stage.preview;
    const StepOptions& options = step.options;
    const std::optional<ShareDestination> shelf = stage.context.shelfDestination;

    std::optional<ShareDestination> storage = options.share;
    // With two or more choices left open the shelf is not consulted, so the storage stays empty
    // and the question at the end asks for it.
    if (!storage && options.shareChoices.size() < 2 && shelf) {
        if (!options.shareRejected.contains(*shelf))
            storage = shelf;
        else
            preview.problem = localized(u"Which storage? The shelf is set to %1, and you said not to use it — "
                                        "name another one."_s)
                                  .arg(shelf->shortName());
    }
    preview.step.options.share = storage;

    QString object;
    if (!preview.targets.isEmpty())
        object = counted(preview.targets.size(), u"item"_s);
    else if (step.source == Source::previous)
        object = localized(u"the files of the previous step"_s);
    else
        object = localized(u"the file you mean"_s);
    const QString storageName = storage ? storage->title() : localized(u"the storage chosen on the share shelf"_s);
    // The three-argument arg() fills the markers in one pass, so a “%1” inside a storage title is
    // not expanded.
    preview.summary = localized(u"Share %1%2 via %3 — the link is copied when it's ready"_s)
                          .arg(object, step.sourcePhrase(), storageName);

    if (!stage.context.tools.sharer)
        preview.problem = localized(u"Sharing isn't available here."_s);
    // This question yields to a problem already set, while the one about several storages below
    // replaces whatever stands.
    if (preview.targets.isEmpty() && step.source != Source::previous && !preview.problem)
        preview.problem = localized(u"Which file? Nothing here matches — select what to send, or say its name."_s);
    if (!options.share && options.shareChoices.size() >= 2) {
        QStringList names = shareDestinationNames(options.shareChoices);
        // At least two names are present here, so something remains to join: A, B and C read “A, B
        // or C”.
        const QString last = names.takeLast();
        preview.problem = localized(u"Which storage — %1 or %2?"_s).arg(names.join(u", "_s), last);
    }
    co_return HandedOn{preview.targets, false};
}

} // namespace tarnwick::Agent
