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
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace tarnwick::PhotoText
