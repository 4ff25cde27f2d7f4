#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QWidget>

#include <vector>

namespace tarnwick {

// The levels section's histogram: bars of precomputed heights (each a
// fraction of the view's height, left to right) on the theme's elevated
// box, with one-point lines at the black and white points (fractions of
// the width). A display only: it takes no input and keeps only what it
// was last given. 64 points tall, as wide as laid out. Main thread.
class HistogramView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;

    explicit HistogramView(QWidget* parent = nullptr);

    void setValues(std::vector<double> bins, double black, double white);
    const std::vector<double>& bins() const { return bins_; }

    // Every bar in one path over a canvas of `size`: bar i at i × W / n,
    // standing on the bottom edge, at least one point wide (neighbours
    // overlap when the step is narrower).
    static QPainterPath bars(const std::vector<double>& bins, QSizeF size);
    // The one-point line centred on `position` × W, full height.
    static QRectF marker(double position, QSizeF size);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<double> bins_;
    double black_ = 0;
    double white_ = 1;
};

} // namespace tarnwick
