#pragma once

#include <QList>
#include <QStringView>

#include <optional>

// Where the cell readers' patterns match in a folded cell, found by a scan
// instead of the expression engine: every cell of a sheet passes several of
// them, and the engine costs many times the scan. Each answers exactly as
// ICU answers for the pattern it names (\d any decimal digit, \s and \b as
// ICU has them, leftmost matches, greedy with backtracking); the results
// are views of the text scanned. Pure; any thread.
namespace tarnwick::SpecSheet {

// The length of the decimal digit (\d: any of category Nd) at `at`, in
// UTF-16 units; 0 for none.
qsizetype decimalDigitAt(QStringView text, qsizetype at);

// ^\d{1,2}:\d{2}(:\d{2})?$
bool isClockText(QStringView text);

// ^(\d+(\.\d+)?)\s*(-|–|—|to|az|до)\s*(\d+(\.\d+)?)\s*(UNIT)?\.?$ with the
// units below.
bool isSecondsRangeText(QStringView text);
// ^(\d+(\.\d+)?)\s*(UNIT)?\.?$, UNIT one of s sec secs second seconds sek
// sekund sekundy sekunda с сек секунд секунды " ''.
bool isSecondsText(QStringView text);

// The first match of (\d{2,5})\s*[x×*х]\s*(\d{2,5}).
std::optional<QStringView> frameSizeMatch(QStringView text);

// The first match of
// (\d+(?:[.,]\d+)?(?:e[+-]?\d+)?)\s*(kb|mb|gb|tb|кб|мб|гб)\b: the whole
// match and its number.
struct SizeMatch {
    QStringView whole;
    QStringView number;
};
std::optional<SizeMatch> fileSizeMatch(QStringView text);

// Every match, left to right, of (\d+(?:\.\d+)?)\s*(m|k)?: its number and
// its unit (empty without one).
struct RateMatch {
    QStringView number;
    QStringView unit;
};
QList<RateMatch> rateMatches(QStringView text);

// The first match of (\d+(?:\.\d+)?)\s*[:x×/]\s*(\d+(?:\.\d+)?).
std::optional<QStringView> ratioMatch(QStringView text);

// The first match of (±|\+/-|\+-)\s*\d+(?:[.,]\d+)?.
std::optional<QStringView> toleranceMatch(QStringView text);

} // namespace tarnwick::SpecSheet
