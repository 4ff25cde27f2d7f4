/*
 * Finds the picture between black bars by a vote over small grey copies. Each still is scaled down
 * to a grey copy, each copy marks the rows and columns that hold a pixel above the dark level, and
 * the marks are counted by index across the copies. The outermost rows and columns with enough
 * votes bound the common area, which is scaled back to the still's own pixels and then widened for
 * single stills that show more. Counting by index needs copies of one size and format, so one odd
 * copy ends the search.
 */
#include "media/storyboard/PictureArea.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarnwick::Storyboard {

namespace {

constexpr int kLongest = 256;
constexpr int kDark = 24;

// The first and last rows and columns of one grey copy with a pixel above
// the dark level; -1 when there is none.
struct Content {
    std::vector<bool> rows, columns;
    int firstRow = -1, lastRow = -1, firstColumn = -1, lastColumn = -1;
};

Content contentOf(const QImage& grey)
{
    // Sets just the two vectors, all false; the four ends keep their -1 until a marked line is
    // found.
    Content found{std::vector<bool>(size_t(grey.height())), std::vector<bool>(size_t(grey.width()))};
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            if (row[x] > kDark) {
                found.rows[size_t(y)] = true;
                found.columns[size_t(x)] = true;
            }
    }
    const auto ends = [](const std::vector<bool>& lines, int& first, int& last) {
        for (int k = 0; k < int(lines.size()); ++k)
            if (lines[size_t(k)]) {
                if (first < 0)
                    first = k;
                last = k;
            }
    };
    ends(found.rows, found.firstRow, found.lastRow);
    ends(found.columns, found.firstColumn, found.lastColumn);
    return found;
}

// The ends are inclusive, hence the + 1. With sx 7.5, columns 1 to 3 give left 7 (from 7.5) and
// width 23 (from 22.5). Rounding the width up can pass the still's edge, so the result is cut to
// the still.
QRect toStill(int left, int top, int right, int bottom, double sx, double sy, QSize size)
{
    const QRect rect(int(std::floor(left * sx)), int(std::floor(top * sy)), int(std::ceil((right - left + 1) * sx)),
                     int(std::ceil((bottom - top + 1) * sy)));
    return rect.intersected(QRect(QPoint(0, 0), size));
}

} // namespace

QImage areaCopy(const QImage& still)
{
    if (still.isNull())
        return {};
    // The cap of 1.0 keeps a small still at its own size. A 1024 x 512 still gets 0.25 and so a
    // copy of 256 x 128.
    const double scale = std::min(double(kLongest) / std::max(still.width(), still.height()), 1.0);
    const int w = std::max(int(still.width() * scale), 1);
    // A very flat still would scale to no rows at all: 4096 x 8 gives 0.5, cut to 0, and is raised
    // to 1.
    const int h = std::max(int(still.height() * scale), 1);
    QImage grey(w, h, QImage::Format_Grayscale8);
    // A new QImage holds undefined bytes; black beneath makes transparent parts of a still count
    // as dark.
    grey.fill(0);
    QPainter painter(&grey);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(0, 0, w, h), still);
    return grey;
}

std::optional<Picture> picture(const QList<QImage>& greys, QSize size)
{
    if (greys.isEmpty() || size.isEmpty())
        return std::nullopt;
    const int w = greys.front().width();
    const int h = greys.front().height();
    std::vector<int> rowVotes(size_t(h), 0), columnVotes(size_t(w), 0);
    QList<Content> contents;
    for (const QImage& grey : greys) {
        if (grey.size() != QSize(w, h) || grey.format() != QImage::Format_Grayscale8)
            return std::nullopt;
        contents.append(contentOf(grey));
        for (int y = 0; y < h; ++y)
            rowVotes[size_t(y)] += contents.back().rows[size_t(y)] ? 1 : 0;
        for (int x = 0; x < w; ++x)
            columnVotes[size_t(x)] += contents.back().columns[size_t(x)] ? 1 : 0;
    }
    // At least half of the copies, rounded up: 1 of 1, 1 of 2, 2 of 3. A few dark scenes therefore
    // don't shrink the area, and a few stills with text in the bars don't widen it.
    const int majority = int((greys.size() + 1) / 2);
    int top = -1, bottom = -1, left = -1, right = -1;
    // Takes the outermost rows with enough votes; dark rows between them stay inside the area.
    for (int y = 0; y < h; ++y)
        if (rowVotes[size_t(y)] >= majority) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    for (int x = 0; x < w; ++x)
        if (columnVotes[size_t(x)] >= majority) {
            left = left < 0 ? x : left;
            right = x;
        }
    if (top < 0 || left < 0)
        return std::nullopt;
    const int ch = bottom - top + 1, cw = right - left + 1;
    // Both directions must be nearly full to give up. In a copy 144 rows high, 4 rows of bar count
    // as none (400 < 432) and 5 count as bars (500).
    if ((h - ch) * 100 < 3 * h && (w - cw) * 100 < 3 * w)
        return std::nullopt;
    if (3 * ch < h || 3 * cw < w)
        return std::nullopt;
    const double sx = double(size.width()) / w, sy = double(size.height()) / h;
    Picture found;
    found.common = toStill(left, top, right, bottom, sx, sy, size);
    for (const Content& own : contents) {
        // A copy without a bright pixel has -1 here, which std::min would take as an edge, so such
        // a still keeps the common area.
        const bool rows = own.firstRow >= 0, columns = own.firstColumn >= 0;
        found.frames.append(toStill(columns ? std::min(own.firstColumn, left) : left,
                                    rows ? std::min(own.firstRow, top) : top,
                                    columns ? std::max(own.lastColumn, right) : right,
                                    rows ? std::max(own.lastRow, bottom) : bottom, sx, sy, size));
    }
    return found;
}

std::optional<Picture> picture(const QList<QImage>& stills)
{
    if (stills.isEmpty())
        return std::nullopt;
    QList<QImage> greys;
    for (const QImage& still : stills) {
        // Compared on the stills, since different sizes can give equal copies: 1024 x 512 and 2048
        // x 1024 both become 256 x 128.
        if (still.size() != stills.front().size())
            return std::nullopt;
        greys.append(areaCopy(still));
    }
    return picture(greys, stills.front().size());
}

} // namespace tarnwick::Storyboard
