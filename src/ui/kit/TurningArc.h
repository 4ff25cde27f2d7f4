#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QTimer;

namespace tarnwick {

// A small turning arc while something is awaited, in an ink asked at each
// paint; still, a three-quarter arc, where the desktop asks for less
// motion. Main thread.
class TurningArc : public QWidget {
    Q_OBJECT
public:
    TurningArc(int side, std::function<QColor()> ink, QWidget* parent = nullptr);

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
