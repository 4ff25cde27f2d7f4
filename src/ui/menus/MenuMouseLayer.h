#pragma once

#include "platform/time/Clock.h"

#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

// The transparent layer over a whole menu level that takes every mouse
// event of the level, so the rows below never do: it reports where the
// pointer is (`moved`, none when it left), and where a left or right button
// was released (`clicked`), in its own coordinates, which are the level's.
// Presses report nothing. A wheel turn scrolls the first scroll area of the
// window (the level's, when it scrolls) and reports the pointer again 0.03 s
// later on the clock, so the row that scrolled under a still pointer is the
// one under it; a closed level gets no report. Main thread.
class MenuMouseLayer : public QWidget {
    Q_OBJECT
public:
    MenuMouseLayer(std::shared_ptr<Clock> clock, QWidget* parent);

    std::function<void(std::optional<QPointF>)> moved;
    std::function<void(QPointF)> clicked;

    static constexpr Clock::Duration kScrollReport = std::chrono::milliseconds(30);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void report(std::optional<QPointF> point);
    static QCoro::Task<> reportLater(QPointer<MenuMouseLayer> layer, std::shared_ptr<Clock> clock, QPointF point);

    std::shared_ptr<Clock> clock_;
};

} // namespace tarnwick
