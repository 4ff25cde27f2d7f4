#include "checks/brand/LineOfText.h"

#include "platform/text/TextLines.h"

#include <algorithm>

namespace tarnwick::BrandImport {

LineSpan lineAround(QStringView text, qsizetype location)
{
    const qsizetype at = std::clamp<qsizetype>(location, 0, std::max<qsizetype>(text.size() - 1, 0));
    qsizetype start = at;
    // A location on a break belongs to the line the break ends.
    while (start > 0 && !isLineBreak(text[start - 1]))
        --start;
    qsizetype end = at;
    while (end < text.size() && !isLineBreak(text[end]))
        ++end;
    return {start, end};
}

} // namespace tarnwick::BrandImport
