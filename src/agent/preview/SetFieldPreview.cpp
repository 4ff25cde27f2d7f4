/*
 * Previews setting a field on the targets or, when no value is given, only creating its column.
 * Field name and open folder are checked first, then the field list is looked up on the work pool.
 * The destination is the folder that lookup returns.
 */
#include "agent/preview/SetFieldPreview.h"

#include "agent/preview/FieldListLookup.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/Counted.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

QCoro::Task<HandedOn> previewSetField(ToolStage& stage)
{
    Preview& preview = stage.preview;
    const StepOptions& options = stage.step.options;
    // Handed on unchanged when the step is refused, so later steps keep their input.
    const HandedOn received{stage.run.previousOutputs, stage.run.afterCheck};
    if (options.field.isEmpty()) {
        preview.problem = localized(u"Which field? Say it like “field Client = Kelmar”."_s);
        co_return received;
    }
    const std::optional<QUrl> here = stage.run.simulation.here;
    if (!here) {
        preview.problem = localized(u"Open a folder first."_s);
        co_return received;
    }

    // The captured references stay valid because the coroutine's frame outlives the awaited job.
    auto lookup = QtConcurrent::run(&workPool(), [&] { return lookUpFieldList(*here, options); });
    const FieldListLookup list = co_await lookup;
    preview.destination = list.folder;
    if (!options.text.isEmpty()) {
        preview.summary = localized(u"Set “%1” = “%2” on %3"_s)
                              .arg(options.field, options.text, counted(preview.targets.size(), u"item"_s))
            + stage.step.sourcePhrase() + (list.known ? QString() : localized(u" — creates the field"_s));
        co_return HandedOn{preview.targets, false};
    }

    // Only the column is made: no file receives a value.
    preview.targets.clear();
    // A warning set earlier goes together with the targets, as no file is touched now.
    preview.warning.reset();
    if (list.known)
        preview.problem = localized(u"“%1” is already a column here."_s).arg(options.field);
    preview.summary =
        localized(u"Create the field “%1” — a new column in “%2”"_s).arg(options.field, itemName(list.folder));
    // Without targets there is nothing to pass to the next step.
    co_return HandedOn{};
}

} // namespace tarnwick::Agent
