#pragma once

#include "checks/specs/SpecCheckResult.h"

#include <QList>
#include <QStringList>

namespace tarnwick::SpecCheck {

// One summary per group that has rows: the sheet's groups in their order,
// then the groups rows carry that the sheet does not list, in the order of
// their first row. Names compare exactly. A delivered row passes unless its
// report has a failing item. Pure; any thread.
QList<GroupSummary> groupSummaries(const QList<RowResult>& rows, const QStringList& groups);

} // namespace tarnwick::SpecCheck
