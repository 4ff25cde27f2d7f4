#pragma once

#include <QWidget>

#include <optional>

namespace tarnwick {

// The 5-point strip along the top of a panel docked at the window's bottom,
// a horizontal themed divider across its middle, with the up-down resize
// cursor. A drag (from the first point of movement) reports its vertical
// travel in global points from where it began, upward negative, and its
// end. Main thread.
class PanelResizeHandle : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 5;

    explicit PanelResizeHandle(QWidget* parent = nullptr);

Q_SIGNALS:
    void dragged(double dy);
    void ended();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<double> pressY_;
    bool moved_ = false;
};

} // namespace tarnwick
