#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tarnwick::Agent {

// The days a command's "older than" phrase names ("старше двух недель" →
// 14, "older than a year" → 365, "starší než 10 dní" → 10): a number in
// digits or a few number words and a unit among the first four words after
// the comparison word; no number means one, and fewer than two days reads
// as one. None without such a phrase, with the unit further on, or when the
// count does not fit 64 bits. Takes the command lower-cased with quoted
// fragments blanked; pure, any thread.
std::optional<qint64> olderThanDays(const QString& lowered);

} // namespace tarnwick::Agent
