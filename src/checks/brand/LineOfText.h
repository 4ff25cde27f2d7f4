#pragma once

#include <QString>
#include <QStringView>

// The line of a text that holds a position, lines ending at any line break
// (platform/text/TextLines.h), for the readers of colour values.
namespace tarnwick::BrandImport {

// Where the line holding `location` starts and where its text ends (before
// its break); a location past the end is on the last character's line.
struct LineSpan {
    qsizetype start = 0;
    qsizetype end = 0;
};

LineSpan lineAround(QStringView text, qsizetype location);

} // namespace tarnwick::BrandImport
