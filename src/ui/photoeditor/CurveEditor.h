#pragma once

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace tarnwick {

// The tone curve's editor: five handles at the inputs 0, 0.25, 0.5, 0.75
// and 1, each dragged up or down to set its output level (0 at the bottom,
// 1 at the top, clamped), the polyline through them over a quarter grid,
// and a double-click anywhere on the drawing area for the straight curve.
// It edits the caller's five levels through a binding and keeps none of
// its own; levels out of order and crossing are drawn as they are.
//
// Contract (points): the drawing area is 150 tall, inset 6 on every side
// of the elevated box, as wide as laid out. Only a press within a handle's
// 10-point circle starts a drag, which writes the whole list at each move
// (the pointer's x is ignored); the end writes nothing. Main thread.
class CurveEditor : public QWidget {
    Q_OBJECT
public:
    struct Binding {
        std::function<std::vector<double>()> get;
        std::function<void(std::vector<double>)> set;
    };

    static constexpr double kAreaHeight = 150;
    static constexpr double kPadding = 6;
    static constexpr double kHandle = 10;
    static inline const std::vector<double> kIdentity{0, 0.25, 0.5, 0.75, 1};

    explicit CurveEditor(Binding points, QWidget* parent = nullptr);

    QRectF drawingArea() const;
    // Where handle `index` is drawn, in the widget's coordinates.
    QPointF handleCenter(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Binding points_;
    std::optional<int> dragged_;
};

} // namespace tarnwick
