#pragma once

#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QWidget>

#include <vector>

namespace tarnwick {

// The grey checkerboard under a picture's transparent pixels: light grey
// (0.85) with darker (0.65) 8-point squares wherever row + column is odd,
// the top-left square light, the last row and column cut by the edge. The
// board is drawn once per size into a pixmap kept for the next paints.
// Main thread.
class TransparencyGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr double kCell = 8;

    explicit TransparencyGrid(QWidget* parent = nullptr);

    // The dark squares of a board of `size`, whole (the edge cuts them).
    static std::vector<QRectF> darkSquares(QSizeF size);
    // The board of `size` at the device pixel ratio.
    static QPixmap board(QSize size, double pixelRatio);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap cached_;
};

} // namespace tarnwick
