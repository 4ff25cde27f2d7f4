#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// How a number is written and found in a brand guide's text: what the model
// reads from a brand book reaches a guide only where the book's own text
// states it. Pure; callable from any thread.
namespace tarnwick::BrandAnalyzer {

// A whole number within 64 bits as plain digits (a minus sign when
// negative, no grouping); any other as C's "%g" with a point whatever the
// locale: 12, 12.5, 0.25, 1e+20.
QString numberText(double number);

// Whether `text` writes the number: its digits (a fraction also with a
// comma for the point), not run on from a digit, point or comma before nor
// into a digit after; or, for 1 to 5, one of its English, Russian or Czech
// number words standing as a word of its own in any letter case. A whole
// number beyond 64 bits is never written.
bool textMentions(double number, const QString& text);

// A JSON number above 0 that `text` mentions, unchanged; none otherwise
// (another kind of value included).
std::optional<double> confirmedNumber(const QJsonValue& value, const QString& text);

} // namespace tarnwick::BrandAnalyzer
