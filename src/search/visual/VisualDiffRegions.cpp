/*
 * Finds where a change mask is dense enough to report as an area. The mask is divided into square
 * cells and reduced to one changed share per cell; neighbouring hot cells are then gathered by a
 * flood fill, and each group that is large enough becomes one bounding box in fractions of the
 * picture. Working on cells keeps scattered single pixels from becoming regions.
 */
#include "search/visual/VisualDiff.h"

#include <algorithm>

namespace tarnwick::VisualDiff {

QList<Region> regions(const std::vector<std::uint8_t>& mask, int width, int height, int cell, int minCells)
{
    // A mask shorter than the grid would be read past its end below, so it yields no regions.
    if (width <= 0 || height <= 0 || cell <= 0 || mask.size() < std::size_t(width) * std::size_t(height))
        return {};
    // Rounds up so that a partial cell at the edge is counted: width 100 with cell 16 gives 115 /
    // 16 = 7 columns, the last only 4 pixels wide.
    const int columns = (width + cell - 1) / cell;
    const int rows = (height + cell - 1) / cell;
    const std::size_t cells = std::size_t(columns) * std::size_t(rows);

    std::vector<double> shares(cells, 0);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const int right = std::min((column + 1) * cell, width), bottom = std::min((row + 1) * cell, height);
            int changed = 0;
            // Adding the mask values counts the changed pixels only because they are 0 or 1.
            for (int y = row * cell; y < bottom; ++y)
                for (int x = column * cell; x < right; ++x)
                    changed += mask[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            // Divides by the pixels really in the cell. With 16-pixel cells, 6 changed pixels make
            // a 4 × 16 edge cell hot (6 / 64 = 0.094), while a full cell needs 21 of 256.
            const int pixels = (right - column * cell) * (bottom - row * cell);
            shares[std::size_t(row) * std::size_t(columns) + std::size_t(column)] =
                pixels > 0 ? double(changed) / double(pixels) : 0;
        }
    auto hot = [&](std::size_t index) { return shares[index] >= kHotShare; };

    // Components of hot cells by an explicit stack, so a large one cannot
    // exhaust the call stack.
    QList<Region> found;
    std::vector<bool> visited(cells, false);
    std::vector<std::size_t> stack;
    for (std::size_t start = 0; start < cells; ++start) {
        if (!hot(start) || visited[start])
            continue;
        // Cells are marked when pushed, not when popped, so a cell reached from two neighbours is
        // stacked and counted once.
        visited[start] = true;
        stack.push_back(start);
        int minColumn = columns, maxColumn = -1, minRow = rows, maxRow = -1, count = 0;
        double sum = 0;
        while (!stack.empty()) {
            const std::size_t at = stack.back();
            stack.pop_back();
            // Undoes the row-by-row numbering: with 7 columns, index 16 is column 2 of row 2.
            const int column = int(at % std::size_t(columns)), row = int(at / std::size_t(columns));
            minColumn = std::min(minColumn, column);
            maxColumn = std::max(maxColumn, column);
            minRow = std::min(minRow, row);
            maxRow = std::max(maxRow, row);
            ++count;
            sum += shares[at];
            const int neighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& step : neighbours) {
                const int nextColumn = column + step[0], nextRow = row + step[1];
                // Without the column test, a step right from the last column would land on the
                // first cell of the next row.
                if (nextColumn < 0 || nextColumn >= columns || nextRow < 0 || nextRow >= rows)
                    continue;
                const std::size_t next = std::size_t(nextRow) * std::size_t(columns) + std::size_t(nextColumn);
                if (hot(next) && !visited[next]) {
                    visited[next] = true;
                    stack.push_back(next);
                }
            }
        }
        if (count < minCells)
            continue;
        // The box is clipped to the picture: columns 5 and 6 of width 100 span 80 to 100, so x is
        // 0.8 and width 0.2. It may enclose cells that are not hot, but the mean covers only the
        // hot ones.
        found.append({double(minColumn * cell) / width, double(minRow * cell) / height,
                      double(std::min((maxColumn + 1) * cell, width) - minColumn * cell) / width,
                      double(std::min((maxRow + 1) * cell, height) - minRow * cell) / height, sum / count});
    }
    // Orders by the area of the box, not by the number of hot cells; the stable sort keeps equal
    // areas in scan order.
    std::stable_sort(found.begin(), found.end(),
                     [](const Region& a, const Region& b) { return a.width * a.height > b.width * b.height; });
    return found;
}

} // namespace tarnwick::VisualDiff
