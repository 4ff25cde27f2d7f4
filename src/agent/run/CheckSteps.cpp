/*
 * Runs the preflight and brand-check steps of a plan as one coroutine registered for both tools.
 * Inputs pass one by one through the tools' checker; the reports collected feed the counts, the
 * optional explanation and the list of failing files. That list goes both into the run's report
 * and into the carried state that a following step reads.
 */
#include "agent/run/CheckSteps.h"

#include "agent/run/AgentRun.h"
#include "agent/run/CheckCounts.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/Counted.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QCoro::Task<> runCheck(RunStep& in)
{
    AgentRun& run = in.run;
    Report& report = run.report();
    const Tools& tools = run.tools();
    if (!tools.checker) {
        // Passed over silently, the step would hand a following `previous`
        // step the files before it as if they were the ones that failed.
        report.failures.append(localized(u"Checks aren't available here."_s));
        run.carried().previous = QList<QUrl>();
        run.carried().lastTool = in.step.tool;
        co_return;
    }
    QList<Preflight::Report> reports;
    QList<QUrl> failing;
    const qsizetype count = in.inputs.size();
    for (qsizetype index = 0; index < count; ++index) {
        // A stop leaves the loop but not the function: the reports gathered so far are still
        // counted and their failing files handed on.
        if (run.shouldStop())
            break;
        const QUrl& url = in.inputs[index];
        run.progress(localizedNumbers(u"Checking %lld of %lld: "_s, {index + 1, count}) + itemName(url));
        auto checking = tools.checker(url, in.step);
        const std::optional<Preflight::Report> checked = co_await checking;
        if (!checked) {
            // An input without a report gets a failure line but doesn't join the failing files, so
            // the next step doesn't receive it.
            report.failures.append(itemName(url) + u": "_s + localized(u"couldn't be checked."_s));
            continue;
        }
        reports.append(*checked);
        if (checked->overallStatus() == Preflight::Status::fail)
            failing.append(url);
    }
    report.checks.append(reports);
    // The total is taken over reports, not inputs: with four inputs, one of them without a report,
    // the line speaks of 3 items.
    report.lines.append(localized(u"Checked %1: %2 pass, %3 with warnings, %4 fail"_s)
                            .arg(counted(reports.size(), u"item"_s))
                            .arg(passedReports(reports).size())
                            .arg(warningReports(reports).size())
                            .arg(failing.size()));
    // The explanation is one more background task, which a stop forgoes.
    if (tools.explainer && needsExplaining(reports) && !run.shouldStop()) {
        run.progress(localized(u"Explaining the results…"_s));
        auto explaining = tools.explainer(reports, run.languages().text);
        report.explanation = co_await explaining;
    }
    report.result = failing;
    run.carried().previous = failing;
    run.carried().lastTool = in.step.tool;
}

} // namespace

void addCheckBranches(StepBranches& table)
{
    table.set(Tool::preflight, runCheck);
    table.set(Tool::brandCheck, runCheck);
}

} // namespace tarnwick::Agent
