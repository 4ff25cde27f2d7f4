#include "platform/text/Graphemes.h"

#include <QTextBoundaryFinder>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdlib>

namespace tarnwick {
namespace {

// Plain ASCII is one character per unit, but for a carriage return and line
// feed, which make one character together.
bool isUnitPerCharacter(QStringView text)
{
    char16_t bits = 0;
    bool carriageReturn = false;
    for (const QChar c : text) {
        bits |= c.unicode();
        carriageReturn |= c == u'\r';
    }
    return bits < 0x80 && !(carriageReturn && text.contains(u"\r\n"));
}

// The distance, or `limit` + 1 for any distance beyond `limit`: only the
// cells within `limit` of the diagonal can hold less, and the search ends
// once a whole row exceeds it.
template <typename Sequence>
qsizetype levenshtein(const Sequence& a, const Sequence& b, qsizetype limit)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    const qsizetype beyond = limit + 1;
    if (std::abs(n - m) > limit)
        return beyond;
    // Names and words fit on the stack.
    QVarLengthArray<qsizetype, 128> first(m + 1);
    QVarLengthArray<qsizetype, 128> second(m + 1);
    qsizetype* row = first.data();
    qsizetype* next = second.data();
    for (qsizetype j = 0; j <= m; ++j)
        row[j] = std::min(j, beyond);
    for (qsizetype i = 1; i <= n; ++i) {
        const qsizetype low = std::max<qsizetype>(1, i - limit);
        const qsizetype high = std::min(m, i + limit);
        next[0] = std::min(i, beyond);
        if (low > 1)
            next[low - 1] = beyond;
        qsizetype least = next[low - 1];
        for (qsizetype j = low; j <= high; ++j) {
            const qsizetype replaced = row[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            const qsizetype value = std::min({replaced, row[j] + 1, next[j - 1] + 1, beyond});
            next[j] = value;
            least = std::min(least, value);
        }
        if (high < m)
            next[high + 1] = beyond;
        if (least > limit)
            return beyond;
        std::swap(row, next);
    }
    return row[m];
}

} // namespace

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

QList<QStringView> characters(const QString& text)
{
    QList<QStringView> found;
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = boundaries.toNextBoundary(); end > 0; end = boundaries.toNextBoundary()) {
        found.append(QStringView(text).sliced(start, end - start));
        start = end;
    }
    return found;
}

qsizetype editDistance(const QString& first, const QString& second)
{
    // No distance exceeds the longer text's length in units.
    return editDistance(first, second, std::max(first.size(), second.size()));
}

qsizetype editDistance(const QString& first, const QString& second, qsizetype limit)
{
    if (isUnitPerCharacter(first) && isUnitPerCharacter(second))
        return levenshtein(QStringView(first), QStringView(second), limit);
    return levenshtein(characters(first), characters(second), limit);
}

} // namespace tarnwick
