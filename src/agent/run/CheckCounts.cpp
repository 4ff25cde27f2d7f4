/*
 * Sorts preflight reports by overall status: two filters share one helper that copies the matching
 * reports, and a yes-or-no test looks for a warning or worse.
 */
#include "agent/run/CheckCounts.h"

#include <algorithm>

namespace tarnwick::Agent {
namespace {

using Preflight::Report;
using Preflight::Status;

template <typename Test>
QList<Report> keeping(const QList<Report>& reports, Test test)
{
    QList<Report> kept;
    std::copy_if(reports.begin(), reports.end(), std::back_inserter(kept),
                 [&](const Report& report) { return test(report.overallStatus()); });
    return kept;
}

} // namespace

QList<Report> passedReports(const QList<Report>& reports)
{
    // Relies on Status being ordered by severity; a new status placed below info would count as
    // passed.
    return keeping(reports, [](Status status) { return status <= Status::info; });
}

QList<Report> warningReports(const QList<Report>& reports)
{
    return keeping(reports, [](Status status) { return status == Status::warn; });
}

bool needsExplaining(const QList<Report>& reports)
{
    // An empty list gives false, so a step without reports asks for no explanation.
    return std::any_of(reports.begin(), reports.end(),
                       [](const Report& report) { return report.overallStatus() >= Status::warn; });
}

} // namespace tarnwick::Agent
