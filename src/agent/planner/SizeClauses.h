#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// File weights a command names ("больше 100 мб", "from 1 to 10 MB", "не
// больше полгига", "menší než 2 GB") as decimal byte bounds: a kilobyte is
// 1,000 bytes, "kib" too. Pure functions of a lower-case text (the patterns
// are case-sensitive); any thread.
namespace tarnwick::Agent {

// One size condition of a command; it has at least one bound.
struct SizeClause {
    std::optional<qint64> min;
    std::optional<qint64> max;
    qint64 at = 0; // UTF-16 offset of its words in the text, for ordering

    friend bool operator==(const SizeClause&, const SizeClause&) = default;
};

// The bounds all of a command's clauses leave; either may be open.
struct SizeLimits {
    std::optional<qint64> min;
    std::optional<qint64> max;

    friend bool operator==(const SizeLimits&, const SizeLimits&) = default;
};

// The text with spoken sizes in digits: a half before a unit ("полгига" →
// "0.5 гига"), number words before a unit ("two gigs" → "2 gigs") and a
// comparison word directly before a unit ("больше мегабайта" → "больше 1
// мегабайта").
QString normalizingSizeWords(const QString& lowered);

// The bytes of a number as written ("1,5", "2.5", "10") in a unit word
// ("гб", "megabytes", "kib"; any other word counts bytes), truncated toward
// zero. None when the number does not parse or the count does not fit 64
// bits, so an absurd size sets no bound rather than a wrong one.
std::optional<qint64> byteCount(const QString& number, const QString& unit);

// Every size condition of the text, by position: ranges first, then "at
// most", "at least", "over" and "under", each read only from words no
// earlier pattern took ("не больше 5 мб" is an upper bound, not "больше 5
// мб"). A bare size ("5 mb") and an inverted range ("от 5 до 1 мб") give
// none.
QList<SizeClause> sizeClauses(const QString& lowered);

// The tightest lower and upper bound of all clauses; none when the text has
// no clause or the bounds leave no size between them.
std::optional<SizeLimits> sizeLimits(const QString& lowered);

// Whether the text speaks of file weight at all ("самые тяжёлые", "5 мб").
bool mentionsSize(const QString& lowered);

} // namespace tarnwick::Agent
