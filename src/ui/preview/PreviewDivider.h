#pragma once

#include <QWidget>

#include <functional>
#include <optional>

namespace tarnwick {

// The grab area over the preview split's 1-point rule: 7 points wide, the
// rule in its middle, all of it taking the pointer. Hovering shows the
// left-right resize cursor (set on entry, unset on exit, never twice); a
// drag of at least 1 point reports its horizontal travel from the press
// while it moves and once more when it ends. Accessible as "Preview pane
// width". Main thread.
class PreviewDivider : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGrabWidth = 7;

    PreviewDivider(std::function<void(double)> dragChanged, std::function<void()> dragEnded, QWidget* parent = nullptr);

    bool cursorPushed() const { return cursorPushed_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void(double)> dragChanged_;
    std::function<void()> dragEnded_;
    bool cursorPushed_ = false;
    std::optional<double> pressX_;
    bool dragging_ = false;
};

} // namespace tarnwick
