/*
 * Turns a key into a move and a move into the index to go to, for a grid filled row by row. An
 * empty result of `gridMoveTarget` means that the selection has nowhere to go, as at an edge or in
 * an empty grid.
 */
#include "ui/fileviews/GridMove.h"

#include <Qt>

#include <algorithm>

namespace tarnwick {
namespace {

constexpr qsizetype kPageRows = 4;

} // namespace

std::optional<GridMove> gridMove(int key)
{
    switch (key) {
    case Qt::Key_Left: return GridMove::left;
    case Qt::Key_Right: return GridMove::right;
    case Qt::Key_Up: return GridMove::up;
    case Qt::Key_Down: return GridMove::down;
    case Qt::Key_Home: return GridMove::home;
    case Qt::Key_End: return GridMove::end;
    case Qt::Key_PageUp: return GridMove::pageUp;
    case Qt::Key_PageDown: return GridMove::pageDown;
    default: return std::nullopt;
    }
}

std::optional<qsizetype> gridMoveTarget(GridMove move, std::optional<qsizetype> current, qsizetype count,
                                        int columns)
{
    if (count <= 0)
        return std::nullopt;
    const qsizetype last = count - 1;
    // With nothing current, End goes to the last item and every other move to the first.
    if (!current)
        return move == GridMove::end ? last : 0;
    // Keeps the divisions below from dividing by zero.
    const qsizetype c = std::max(columns, 1);
    const qsizetype d = *current;
    const qsizetype row = d / c;
    const qsizetype column = d % c;
    const qsizetype lastRow = last / c;
    std::optional<qsizetype> target;
    switch (move) {
    case GridMove::left:
        if (d > 0)
            target = d - 1;
        break;
    case GridMove::right:
        if (d < last)
            target = d + 1;
        break;
    case GridMove::up:
        if (d >= c)
            target = d - c;
        break;
    case GridMove::down:
        // A short last row is still reachable: with 10 items in 4 columns, down from 7 aims at 11
        // and lands on 9.
        if (row < lastRow)
            target = std::min(d + c, last);
        break;
    case GridMove::home: target = 0; break;
    case GridMove::end: target = last; break;
    case GridMove::pageUp:
        // Stops in the first row of the same column: from 6 in 4 columns, max(6 - 16, 2) is 2.
        if (d >= c)
            target = std::max(d - kPageRows * c, column);
        break;
    case GridMove::pageDown:
        // A jump past the end goes to the last row in the same column, or to the last item if that
        // row is shorter. With 10 items in 4 columns, 0 goes to 8 and 3 to 9.
        if (row < lastRow)
            target = d + kPageRows * c < count ? d + kPageRows * c : std::min(last, lastRow * c + column);
        break;
    }
    // Home on the first item or End on the last would stay put, which is reported as no move.
    if (target == d)
        return std::nullopt;
    return target;
}

} // namespace tarnwick
