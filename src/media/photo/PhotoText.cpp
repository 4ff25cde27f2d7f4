/*
 * Compares and cuts text by walking grapheme boundaries, so a letter and its combining accent are
 * never split.
 */
#include "media/photo/PhotoText.h"

#include <QTextBoundaryFinder>

namespace tarnwick::PhotoText {

bool same(const QString& first, const QString& second)
{
    return first == second
        || first.normalized(QString::NormalizationForm_D) == second.normalized(QString::NormalizationForm_D);
}

qsizetype characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // "e", a combining accent and "x" give boundaries 2 and 3, then -1: a count of 2.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString leading(const QString& text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < count; ++taken) {
        const qsizetype next = finder.toNextBoundary();
        // Past the last boundary `end` keeps the full length.
        if (next < 0)
            break;
        end = next;
    }
    return text.left(end);
}

} // namespace tarnwick::PhotoText
