/*
 * Strips characters from both ends of a text, the three functions differing in what they strip.
 * The inner characters stay untouched, and a text made up only of stripped characters comes back
 * empty.
 */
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

QStringView trimmedOfBlanks(QStringView text)
{
    // The tab is a control character, not a space separator, so it is named separately. The result
    // is a view into the caller's text, which must outlive it.
    const auto isBlank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

QString trimmedOf(const QString& text, QStringView characters)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // `characters` is a set, not a sequence: "-+a-b+" without "+-" is "a-b".
    while (start < end && characters.contains(text[start]))
        ++start;
    while (end > start && characters.contains(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

} // namespace tarnwick
