#pragma once

#include "checks/specs/SpecCheckResult.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarnwick::SpecCheck {

// The plain-text report of a check, to copy or save: the title with the
// sheet's file name and the folder's path, the group lines, the columns not
// understood, the sheet's warnings, a line per row with its mark ("✓", "·",
// "⚠", "✕", "✕ MISSING") and, for a warning or failing row, its problems,
// then the files the sheet does not name. Lines end in a line feed. The
// same words in every language. Pure; any thread.
QString reportText(const QList<RowResult>& rows, const QList<Extra>& extras, const QList<SpecSheet::Warning>& warnings,
                   const QStringList& unusedColumns, const QList<GroupSummary>& groups, const QString& sheet,
                   const QString& folder);

} // namespace tarnwick::SpecCheck
