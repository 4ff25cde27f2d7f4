#pragma once

#include <QDateTime>
#include <QString>

// The one text form of sizes and dates wherever the system shows them.
namespace tarnwick {

// A byte count in decimal units (1 KB = 1000 bytes) with at most one digit
// after the decimal point: "0 B", "999 B", "1 KB", "1.5 KB", "1000 KB",
// "2.5 GB", "5000 TB". The unit is chosen before rounding, so 999,999 bytes
// read "1000 KB". Negative counts read in bytes ("-5 B").
QString formatBytes(qint64 bytes);

// The decimal separator of formatBytes: the translation of "decimal point"
// when that is exactly one character (a marked pseudo-language text is not),
// "." otherwise.
QString decimalPoint();

// Dates in lists and questions, in the system's time zone: the default locale's short date with the whole
// year and its short time ("05.03.2024 14:07" in German), ISO 8601 ("2024-03-05 14:07") in the C locale.
// Callers show an unreadable date (distantPast()) as "—" and never pass it here. Any thread.
class FileDateFormatter {
public:
    QString string(const QDateTime& date) const;
};

inline constexpr FileDateFormatter fileDateFormatter{};

} // namespace tarnwick
