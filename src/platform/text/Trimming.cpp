#include "platform/text/Trimming.h"

namespace tarnwick {

QString trimmedOfSpacesAndTabs(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    auto isSpaceOrTab = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && isSpaceOrTab(text[start]))
        ++start;
    while (end > start && isSpaceOrTab(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

} // namespace tarnwick
