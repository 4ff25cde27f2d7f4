#pragma once

#include <QList>
#include <QWidget>

#include <algorithm>

namespace tarnwick {

// A grid of cells in as many equal columns of at least `least` points as
// fit a width with `gap` points between them (never fewer than one), rows
// of one height `gap` apart, filled in reading order. Pure.
struct EqualColumns {
    int least;
    int gap;

    int count(int width) const { return std::max(1, (std::max(width, 0) + gap) / (least + gap)); }
    int rows(qsizetype cells, int width) const { return int((cells + count(width) - 1) / count(width)); }
    // The height of `cells` cells over `width`; 0 for none.
    int height(qsizetype cells, int width, int rowHeight) const
    {
        const int made = rows(cells, width);
        return made == 0 ? 0 : made * rowHeight + (made - 1) * gap;
    }
    // Puts each cell in its place over `width`: whole points, the same
    // width for every cell; what is left over stays at the end of a row.
    template <typename Cell>
    void place(const QList<Cell*>& cells, int width, int rowHeight) const
    {
        const int columns = count(width);
        const int cell = std::max(1, (width - (columns - 1) * gap) / columns);
        for (qsizetype index = 0; index < cells.size(); ++index) {
            const int column = int(index % columns);
            const int row = int(index / columns);
            cells[index]->setGeometry(column * (cell + gap), row * (rowHeight + gap), cell, rowHeight);
        }
    }
};

} // namespace tarnwick
