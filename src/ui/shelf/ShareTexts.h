#pragma once

#include <QString>

#include <utility>

// The small texts of the share shelf's cards. Pure; any thread.
namespace tarnwick::ShareTexts {

// The running card's caption for a share status: its first word, stripped
// of "…" and "." at both ends, as "Copying", "Uploading" (for "Uploading",
// "Uploaded" and "Úschovna"), "Packing", "Making link" (for "Making") or
// "Connecting"; "Preparing" for any other word or none. English keys.
QString shareCaption(const QString& status);

// "0.7" and " / 1.5 KB": the sent part (never above the total) and the
// total, both in the largest decimal unit the total reaches (B below
// 1000).
std::pair<QString, QString> shareAmountText(qint64 sent, qint64 total);

// `number` ÷ `divisor` with one decimal when the divisor is above 1 and
// the quotient below 10, else rounded half away from zero to a whole.
QString shareNumber(qint64 number, qint64 divisor);

} // namespace tarnwick::ShareTexts
