/*
 * Finds the run of letters and digits around a position by settling on the grapheme cluster there,
 * then widening it cluster by cluster, first left, then right. A cluster that is no word character
 * stops the widening, or is returned alone when the position is on it. Offsets stay UTF-16 code
 * units throughout.
 */
#include "core/panes/WordRange.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace tarnwick {

namespace {

// A cluster is a word character when it starts with a letter or digit and
// everything attached to it is a letter, digit or combining mark.
bool isWordCharacter(QStringView cluster)
{
    const QList<uint> codePoints = cluster.toUcs4();
    if (codePoints.isEmpty() || !QChar::isLetterOrNumber(char32_t(codePoints.first())))
        return false;
    return std::all_of(codePoints.begin() + 1, codePoints.end(), [](uint codePoint) {
        return QChar::isLetterOrNumber(char32_t(codePoint)) || QChar::isMark(char32_t(codePoint));
    });
}

} // namespace

TextRange wordRange(const QString& text, qsizetype position)
{
    if (text.isEmpty())
        return {};
    // The upper bound is valid only because empty text has already returned.
    position = std::clamp<qsizetype>(position, 0, text.size() - 1);

    const QStringView view(text);
    const auto span = [&view](qsizetype from, qsizetype to) { return view.sliced(from, to - from); };

    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(position);
    qsizetype start = graphemes.isAtBoundary() ? position : graphemes.toPreviousBoundary();
    graphemes.setPosition(start);
    qsizetype end = graphemes.toNextBoundary();
    if (!isWordCharacter(span(start, end)))
        return {start, end - start};

    // The search for the end moved the finder, so it goes back to start. In "ab-cd" at 3 the dash
    // stops this loop at once, the next one moves end from 4 to 5, and the finder's -1 at the
    // text's edge ends it: {3, 2}.
    graphemes.setPosition(start);
    for (qsizetype before = graphemes.toPreviousBoundary();
         before >= 0 && isWordCharacter(span(before, start));
         before = graphemes.toPreviousBoundary())
        start = before;

    graphemes.setPosition(end);
    for (qsizetype after = graphemes.toNextBoundary();
         after >= 0 && isWordCharacter(span(end, after));
         after = graphemes.toNextBoundary())
        end = after;

    return {start, end - start};
}

} // namespace tarnwick
