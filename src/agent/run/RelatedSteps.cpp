/*
 * Reports the related files the preview already found. runRelated settles its inputs first, since
 * the listing, the result and the hand-on all go by in.inputs, then adds the preview's summary and
 * pairs; relationTitle words the listing's title.
 */
#include "agent/run/RelatedSteps.h"

#include "agent/run/AgentRun.h"
#include "agent/run/RunChecks.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QCoro::Task<> runRelated(RunStep& in)
{
    // The loop hands a `previous` step what the step before left; what the
    // preview found from those files is what this step is about.
    if (in.step.source == Source::previous)
        in.inputs = stepInput(in.preview.targets, in.step.tool);
    // An empty find leaves the pane as it is, while the empty list is still handed on and the
    // summary written.
    if (!in.inputs.isEmpty())
        if (const RunPane* pane = in.run.pane())
            pane->showList(relationTitle(in.step.relation), in.inputs);
    Report& report = in.run.report();
    in.leaveInputs();
    report.lines.append(in.preview.summary);
    report.pairs = in.preview.pairs;
    co_return;
}

} // namespace

void addRelatedBranches(StepBranches& table) { table.set(Tool::related, runRelated); }

QString relationTitle(const std::optional<Relation>& relation)
{
    switch (relation.value_or(Relation::all)) {
    case Relation::all: return localized(u"Related files"_s);
    case Relation::exports: return localized(u"Exports"_s);
    case Relation::sources: return localized(u"Sources"_s);
    case Relation::missingExports: return localized(u"Sources without an export"_s);
    case Relation::missingSources: return localized(u"Exports without a source"_s);
    case Relation::duplicates: return localized(u"Duplicate copies"_s);
    }
    // Reached only by a value outside the enumerators above; the switch has no default, so a
    // compiler can warn when a new one lacks a title.
    return localized(u"Related files"_s);
}

} // namespace tarnwick::Agent
