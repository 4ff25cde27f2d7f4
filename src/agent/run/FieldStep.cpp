#include "agent/run/MetadataSteps.h"

#include "agent/run/AgentRun.h"
#include "agent/run/FieldRunHelpers.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/Counted.h"
#include "core/files/FieldSchema.h"
#include "core/files/FieldValues.h"
#include "platform/Error.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QString quoted(const QString& text) { return u"“"_s + text + u"”"_s; }

// An early end: nothing is handed on, the result and last tool stay.
void endEarly(RunStep& in, const QString& failure)
{
    if (!failure.isEmpty())
        in.run.report().failures.append(failure);
    in.run.carried().previous = QList<QUrl>();
}

// The folder's field of the step's name, added to its list when missing;
// none, after the failure line, when the list does not read or the new
// list cannot be saved.
std::optional<FieldDefinition> stepField(RunStep& in, const QUrl& folder)
{
    Report& report = in.run.report();
    const QString folderName = itemName(folder);
    std::optional<FieldSchema> schema = FieldSchema::own(folder);
    if (!schema) {
        // Saving a list over one that does not read would lose its fields.
        endEarly(in, u"Couldn't read the fields of "_s + quoted(folderName) + u"."_s);
        return std::nullopt;
    }
    if (std::optional<FieldDefinition> found = fieldDefinition(schema->fields, in.step.options))
        return found;
    FieldDefinition field;
    field.id = shortUUID();
    field.name = in.step.options.field;
    schema->fields.append(field);
    try {
        FieldSchema::write(schema->fields, folder);
    } catch (const Error&) {
        endEarly(in, u"Couldn't save the fields of "_s + quoted(folderName) + u"."_s);
        return std::nullopt;
    }
    report.journal.append(Entry::fieldCreated(folder, field.id));
    report.lines.append(u"New field "_s + quoted(field.name) + u" in "_s + quoted(folderName));
    return field;
}

} // namespace

QCoro::Task<> setFieldStep(RunStep& in)
{
    if (!in.preview.destination) {
        endEarly(in, {});
        co_return;
    }
    const std::optional<FieldDefinition> field = stepField(in, *in.preview.destination);
    if (!field)
        co_return;
    Report& report = in.run.report();
    const QString& text = in.step.options.text;
    QList<QUrl> done;
    if (!text.isEmpty()) {
        const QString stored = text.trimmed();
        for (const QUrl& file : std::as_const(in.inputs)) {
            const QString old = fieldValue(field->id, file).value_or(QString());
            setFieldValue(text, field->id, file);
            if (fieldValue(field->id, file).value_or(QString()) != stored) {
                report.failures.append(itemName(file) + u": the value didn't stick."_s);
                continue;
            }
            report.journal.append(Entry::fieldSet(file, field->id, old));
            done.append(file);
        }
        report.lines.append(quoted(field->name) + u" = "_s + quoted(text) + u" on "_s
                            + counted(done.size(), u"item"_s));
    }
    report.result = done;
    in.run.carried().previous = done;
    in.run.carried().lastTool = in.step.tool;
}

} // namespace tarnwick::Agent
