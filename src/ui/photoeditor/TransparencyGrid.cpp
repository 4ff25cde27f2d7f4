/*
 * Paints a two-tone checkerboard from a cached pixmap. paintEvent() has board() redraw it when the
 * widget's size or pixel ratio no longer matches, and board() takes its dark cells from
 * darkSquares(). Both helpers are static and depend on their arguments alone.
 */
#include "ui/photoeditor/TransparencyGrid.h"

#include <QPainter>

#include <cmath>

namespace tarnwick {

TransparencyGrid::TransparencyGrid(QWidget* parent) : QWidget(parent)
{
    // Mouse events pass to whatever lies beneath the grid.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

std::vector<QRectF> TransparencyGrid::darkSquares(QSizeF size)
{
    std::vector<QRectF> squares;
    // Rounded up so that a partial cell still counts: a width of 20 is 2.5 cells, hence 3 columns.
    const int rows = int(std::ceil(size.height() / kCell));
    const int columns = int(std::ceil(size.width() / kCell));
    if (rows <= 0 || columns <= 0)
        return squares;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if ((row + column) % 2 == 1)
                squares.emplace_back(column * kCell, row * kCell, kCell, kCell);
    return squares;
}

QPixmap TransparencyGrid::board(QSize size, double pixelRatio)
{
    // The pixmap is sized in device pixels, while its ratio lets the painter work in points: 100 ×
    // 50 at ratio 2 is stored as 200 × 100, and a cell still measures 8 points.
    QPixmap pixmap(size * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(QColor::fromRgbF(0.85f, 0.85f, 0.85f));
    // An empty size makes a null pixmap, on which no painter can begin.
    if (size.isEmpty())
        return pixmap;
    QPainter painter(&pixmap);
    const QColor dark = QColor::fromRgbF(0.65f, 0.65f, 0.65f);
    for (const QRectF& square : darkSquares(size))
        painter.fillRect(square, dark);
    return pixmap;
}

void TransparencyGrid::paintEvent(QPaintEvent*)
{
    const double ratio = devicePixelRatioF();
    // Rounding matters at fractional ratios: 101 points at 1.5 are stored as 152 pixels, which
    // read back as 101.33.
    if (cached_.deviceIndependentSize().toSize() != size() || cached_.devicePixelRatio() != ratio)
        cached_ = board(size(), ratio);
    QPainter painter(this);
    painter.drawPixmap(0, 0, cached_);
}

} // namespace tarnwick
