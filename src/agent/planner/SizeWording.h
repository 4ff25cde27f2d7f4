#pragma once

#include "agent/planner/AgentMatch.h"
#include "agent/planner/AgentSizeBucket.h"
#include "agent/planner/SizeClauses.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// Size conditions read from a command, worded back to the user and turned
// into the named buckets of an organize step. Counts are written by
// formatBytes. Pure; any thread.
namespace tarnwick::Agent {

// Two counts joined by an en dash, the unit written once when both share it:
// "1–5 MB", "500 KB–2 MB".
QString sizeRangeText(qint64 lower, qint64 upper);

// The match's size bounds in lower case ("up to 10 MB", "over 10 MB",
// "1–5 MB"); none when it has none.
std::optional<QString> sizeText(const Match& match);

// The name of a bucket or folder of files between the bounds ("Under 1 MB",
// "Over 10 MB", "1–10 MB", "Files" when both are open).
QString sizeBucketName(std::optional<qint64> min, std::optional<qint64> max);

// Whether the clauses describe several buckets rather than one range: two
// clauses that are a lower and an upper bound with room between them are one
// range ("больше 1 мб и меньше 10 мб"), three or more are always buckets.
bool sizeClausesFormBuckets(const QList<SizeClause>& clauses);

// One bucket per clause, in clause order, with the clause's own bounds.
// Files go to the first bucket that fits, so an open side of a bucket is
// named by what earlier buckets leave ("under 1 MB" then "under 10 MB" are
// "Under 1 MB" and "1–10 MB"). The given names are used instead when there
// is exactly one per clause.
QList<SizeBucket> sizeBuckets(const QList<SizeClause>& clauses, const QStringList& names);

} // namespace tarnwick::Agent
