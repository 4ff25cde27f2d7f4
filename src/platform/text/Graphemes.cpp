#include "platform/text/Graphemes.h"

#include <QTextBoundaryFinder>

namespace tarnwick {

qsizetype characterCount(const QString& text)
{
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (boundaries.toNextBoundary() > 0)
        ++count;
    return count;
}

QString leftCharacters(const QString& text, qsizetype count)
{
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < count && end < text.size(); ++taken) {
        end = boundaries.toNextBoundary();
        if (end < 0)
            return text;
    }
    return text.left(end);
}

} // namespace tarnwick
