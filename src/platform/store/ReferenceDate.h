#pragma once

#include <QDateTime>
#include <QJsonValue>

#include <optional>

// How the system's documents store a date: seconds since the reference date
// 2001-01-01T00:00:00Z, as a number with a fractional part. Not an ISO 8601
// text and not a 1970-based time stamp. Dates keep millisecond precision, so
// a date written and read back compares equal.
namespace tarnwick::ReferenceDate {

double seconds(const QDateTime& date);

// No value when the number is not finite or lies outside the dates QDateTime
// can hold.
std::optional<QDateTime> date(double seconds);

// The date as its JSON number.
QJsonValue toJson(const QDateTime& date);

// No value when the JSON value is not a number (a text date, null, absent) or
// is out of range.
std::optional<QDateTime> fromJson(const QJsonValue& value);

} // namespace tarnwick::ReferenceDate
