#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace tarnwick {

// The popup window of a ThemedPopover: its content at its own size in a
// rounded outline, drawn in the theme's base colour with a 1-point stroke.
// Qt closes it on Escape. A press outside it closes it and is handed on to
// the widget under it; a press on `anchor` leaves it open and is handed to
// the widget under it, with the moves and the release that follow. Main
// thread.
class PopoverPanel : public QWidget {
    Q_OBJECT
public:
    PopoverPanel(QWidget* content, double radius, QWidget* anchor);

    // Told when the panel hides, whoever closed it.
    void onHidden(std::function<void()> then) { hidden_ = std::move(then); }
    // Told after the panel took a new size.
    void onResized(std::function<void()> then) { resized_ = std::move(then); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool handOn(QMouseEvent& event);

    double radius_;
    QPointer<QWidget> anchor_;
    QPointer<QWidget> handedTo_;
    std::function<void()> hidden_;
    std::function<void()> resized_;
};

} // namespace tarnwick
