#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QPainter;
class QRectF;
class QTimer;

namespace tarnwick {

// A small turning arc while something is awaited, in an ink asked at each
// paint; still, a three-quarter arc, where the desktop asks for less
// motion. Main thread.
class TurningArc : public QWidget {
    Q_OBJECT
public:
    TurningArc(int side, std::function<QColor()> ink, QWidget* parent = nullptr);

    // The arc in `box`, turned `angle` degrees, for views that paint their
    // own rows and turn it with a timer of their own.
    static void paintArc(QPainter& painter, const QRectF& box, const QColor& ink, int angle);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<QColor()> ink_;
    QTimer* timer_;
    int angle_ = 0;
};

} // namespace tarnwick
