/*
 * Shows a step's items in the pane and leaves the files alone: one step opens a tool on them, the
 * other lists them as differences. The pane may be null; the report line is written and the inputs
 * are handed on all the same.
 */
#include "agent/run/ToolWindowSteps.h"

#include "agent/run/AgentRun.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/Counted.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QCoro::Task<> runOpenTool(RunStep& in)
{
    const std::optional<OpenTarget> tool = OpenTarget::fromRawValue(in.step.options.format);
    // A format that names no known tool ends the step here, with no line and the carried state
    // untouched.
    if (!tool)
        co_return;
    if (const RunPane* pane = in.run.pane())
        pane->openTool(*tool, in.inputs, in.preview.destination);
    in.run.report().lines.append(in.inputs.isEmpty()
                                     ? localized(u"Opened %1"_s).arg(tool->title())
                                     : localized(u"Opened %1 with %2"_s)
                                           .arg(tool->title(), counted(in.inputs.size(), u"file"_s)));
    in.leaveInputs();
}

QCoro::Task<> runCompare(RunStep& in)
{
    if (const RunPane* pane = in.run.pane()) {
        const std::optional<QUrl>& other = in.preview.destination;
        const QString name = other ? itemName(*other) : localized(u"the other pane"_s);
        // Nothing is compared here: the inputs are listed as the differences just as they arrive.
        pane->showList(localized(u"Differs from “%1”"_s).arg(name), in.inputs);
    }
    in.run.report().lines.append(in.preview.summary);
    in.leaveInputs();
    // Nothing is awaited in this function, so this statement is what makes it a coroutine.
    co_return;
}

} // namespace

void addToolWindowBranches(StepBranches& table)
{
    table.set(Tool::openTool, runOpenTool);
    table.set(Tool::compare, runCompare);
    // An `ask` step keeps the table's branch that does nothing.
}

} // namespace tarnwick::Agent
