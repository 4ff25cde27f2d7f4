#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// How a workbook's stored cell values become the texts a person reads:
// numbers without floating-point noise, serial day numbers as dates and
// times, and cell references as columns. Pure; any thread.
namespace tarnwick::SpreadsheetConvert {

// What a number format shows of a serial day number.
enum class DateKind { date, time, dateTime };

// The kind a cell's number format shows: built-in ids (below 164) decide
// alone (14–17 date, 18–21 and 45–47 time, 22 both); a workbook's own
// format (164 and up) by the letters of its code outside quoted literals,
// bracketed sections and backslash escapes. None for a plain number.
std::optional<DateKind> dateKind(int numFmtId, const std::optional<QString>& code);

// The 0-based column of a reference such as "BA7": its leading letters as
// a bijective base-26 number, less one; 0 without letters. Saturates at
// the largest int instead of overflowing on a long run of letters.
int columnIndex(QStringView reference);

// The whole text as a finite double in the C locale's syntax ("+3" and
// "1E3" too); none for anything else, a leading space or 1e400 included.
std::optional<double> finiteNumber(const QString& text);

// A stored number as a person reads it: whole numbers below 10^15 in plain
// digits, others with 15 significant digits and no trailing zeros. A text
// that is not a finite number in full (a leading space, a unit after the
// digits, 1e400) comes back as it is.
QString numberText(const QString& value);

// A serial day number as "yyyy-MM-dd", "HH:mm:ss" or, for `dateTime`,
// the date alone when the number is whole and both otherwise, in UTC from
// 1899-12-30 (the 1900 system) or 1904-01-01. The number must lie within
// ±kLargestSerial.
QString dateText(double serial, DateKind kind, bool date1904);

// The largest serial day number written as a date (about the year 275,000):
// beyond it a cell keeps its number's text.
inline constexpr double kLargestSerial = 1e8;

} // namespace tarnwick::SpreadsheetConvert
