#pragma once

#include <QString>

// How the photo editor's values compare and count their texts: by
// canonical equivalence (a precomposed "é" equals "e" with a combining
// accent) and in user-perceived characters.
namespace tarnwick::PhotoText {

bool same(const QString& first, const QString& second);

// The number of grapheme clusters of `text`.
qsizetype characterCount(const QString& text);

// The first `count` grapheme clusters of `text` (all of it when shorter).
QString leading(const QString& text, qsizetype count);

} // namespace tarnwick::PhotoText
