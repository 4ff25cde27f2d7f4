#pragma once

#include <QList>

namespace tarnwick {

// The kinds of coloured span; the view that paints a span picks its colour.
enum class SyntaxToken { keyword, string, comment, number, tag, attribute, key, heading, emphasis };

// One coloured stretch of a text, in UTF-16 units (QString indices).
struct SyntaxSpan {
    qsizetype location = 0;
    qsizetype length = 0;
    SyntaxToken token = SyntaxToken::keyword;

    bool operator==(const SyntaxSpan&) const = default;
};

} // namespace tarnwick
