/*
 * Trims spaces and picks out lines, keeping the two kinds of white space apart. isLineBreak
 * decides which characters trimmedSpaces must leave, and firstNonEmptyLine trims each line through
 * it.
 */
#include "platform/text/TextLines.h"

#include <QStringList>

namespace tarnwick {
namespace {

bool isSpaceNotBreak(QChar c)
{
    return c.isSpace() && !isLineBreak(c);
}

} // namespace

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

QString trimmedSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Stops at a line break, so "\t\n a " becomes "\n a". In a text of spaces alone, begin reaches
    // end and the result is empty.
    while (begin < end && isSpaceNotBreak(text[begin]))
        ++begin;
    while (end > begin && isSpaceNotBreak(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QString firstNonEmptyLine(const QString& text)
{
    QString unified = text;
    // "\v" and the Unicode separators do not split here, so "a\vb" stays one line.
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList lines = unified.split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        QString trimmed = trimmedSpaces(line);
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return {};
}

} // namespace tarnwick
