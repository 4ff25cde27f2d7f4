#pragma once

#include "checks/preflight/PreflightReport.h"

#include <QList>

// How the run's preflight and brand-check steps count their reports, by each
// report's overall status. Pure; any thread.
namespace tarnwick::Agent {

// The reports that passed: overall pass or info, in order.
QList<Preflight::Report> passedReports(const QList<Preflight::Report>& reports);
// The reports whose worst item is a warning, in order.
QList<Preflight::Report> warningReports(const QList<Preflight::Report>& reports);
// Some report warns or fails, so an explanation is worth asking for.
bool needsExplaining(const QList<Preflight::Report>& reports);

} // namespace tarnwick::Agent
