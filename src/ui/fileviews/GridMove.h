#pragma once

#include <QtGlobal>

#include <optional>

namespace tarnwick {

// A keyboard move of the icon grid's cursor. Plain values; any thread.
enum class GridMove { left, right, up, down, home, end, pageUp, pageDown };

// The move of an arrow, Home, End, Page Up or Page Down key (Qt::Key);
// none for any other key.
std::optional<GridMove> gridMove(int key);

// Where a move from `current` lands among `count` items in `columns`
// columns: with no current item the first (the last for End); none when
// the move stops at an edge (Left at 0, Right on the last, Up in the first
// row, Down in the last row, Home or End where the cursor already is) or
// there are no items. A page is 4 rows, whatever the viewport shows: Page
// Up stops at the cursor's column of the first row, Page Down at the
// cursor's column of the last row (or the last item when that row is
// shorter).
std::optional<qsizetype> gridMoveTarget(GridMove move, std::optional<qsizetype> current, qsizetype count,
                                        int columns);

} // namespace tarnwick
