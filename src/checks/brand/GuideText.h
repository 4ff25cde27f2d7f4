#pragma once

#include <QString>

// Small text forms the guide readers compare and search in.
namespace tarnwick::BrandAnalyzer {

// Every run of white space (line breaks too) as one space, so a phrase
// broken across lines of a page is found whole.
QString singleSpaced(const QString& text);

// The characters that are letters or numbers by their Unicode properties,
// the rest dropped, case kept.
QString lettersAndNumbers(const QString& text);

} // namespace tarnwick::BrandAnalyzer
