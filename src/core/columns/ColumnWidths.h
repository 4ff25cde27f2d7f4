#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The widths the user gave the columns of the program's tables, kept in
// the setting "columnWidths": table name → (column identifier → points).
// The file list names its tables by layout: "list", "images", "video",
// "slides". A stored value of another shape counts as absent. Main thread.
namespace tarnwick {

class Defaults;

inline constexpr const char* kColumnWidthsKey = "columnWidths";
// Set once the file list's widths were dropped to be fitted afresh.
inline constexpr const char* kColumnWidthsRefitKey = "columnWidthsRefit20261013";
// The whole "columnWidths" as it was just before that.
inline constexpr const char* kColumnWidthsBackupKey = "columnWidthsBefore20261013";

// The table's widths; empty when none are stored.
QHash<QString, double> storedColumnWidths(const QString& table, const Defaults& defaults);
// Stores a width rounded to whole points, halves away from zero.
void storeColumnWidth(double width, const QString& column, const QString& table,
                      Defaults& defaults);
// Drops the widths of each table, one read and write of the setting per
// table in the given order; a stored value of another shape is replaced by
// what remains (an empty dictionary). Other tables keep theirs.
void forgetColumnWidths(const QStringList& tables, Defaults& defaults);
// Once per user: marks the refit done, keeps a copy of the stored widths
// and drops those of the given tables.
void refitColumnWidthsOnce(const QStringList& tables, Defaults& defaults);

} // namespace tarnwick
