#pragma once

#include "files/text/SyntaxLanguage.h"
#include "files/text/SyntaxToken.h"

#include <QList>
#include <QString>

// Turns a text and its language into coloured spans by regular expressions
// (ICU syntax), in two passes. A skeleton pass runs one combined expression
// over the text, finding comments, strings, headings and markup tags from
// left to right, so a quote inside a comment or a comment marker inside a
// string never starts a token; whatever it finds is masked. A rule pass then
// runs the language's keyword, number and other expressions over the whole
// text and keeps the matches that start outside the masked ranges; keywords
// are looked up word by word, as "\b" bounds them.
//
// Contract:
// - Spans are sorted by location; spans that start together keep the order
//   they were found in (skeleton first, then the rules in their order).
//   Rule spans may overlap each other and run on into masked text.
// - Plain text, and a text longer than kLimit bytes of UTF-8, give no spans.
// - Pure and thread-safe: the expressions are compiled once per process.
namespace tarnwick::SyntaxHighlighter {

inline constexpr qsizetype kLimit = 1024 * 1024;

QList<SyntaxSpan> highlight(const QString& text, SyntaxLanguage language);

// The spans of the whole lines of `text` that hold [from, to), those lines
// coloured as if they were the whole text: what shows on screen, coloured at
// once, before the whole text is. A comment or string that opens above the
// first line is not seen. Nothing for a text highlight colours not at all.
QList<SyntaxSpan> highlightLines(const QString& text, SyntaxLanguage language, qsizetype from, qsizetype to);

} // namespace tarnwick::SyntaxHighlighter
