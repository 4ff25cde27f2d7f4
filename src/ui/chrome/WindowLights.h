#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QWidget>

#include <array>
#include <functional>

namespace tarnwick {

// The close, minimise and maximise buttons of a window without a title bar
// of the system, drawn as Linux desktops draw theirs: 14-point round
// buttons 9 points apart on a faint disc of the text colour, each with its
// glyph (a cross, a bar, a square) in the text colour while the window is
// active or the pointer is over the group, in the dim text colour
// otherwise; the button under the pointer shows a stronger disc, the close
// button the danger colour with the glyph on it. They stand in the order
// `setOrder` gives (close, minimise, maximise until then), the buttons it
// leaves out hidden. Without a zoom action the maximise place is an inert
// faint disc: no glyph, no button. Main thread.
class WindowLights : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    static constexpr int kDiameter = 14;
    static constexpr int kSpacing = 9;

    enum Light { close, minimize, zoom };

    WindowLights(Action close, Action minimize, Action zoom, QWidget* parent = nullptr);

    // The lights shown, left to right; at least one.
    void setOrder(const QList<Light>& order);
    const QList<Light>& order() const { return order_; }

    // Whether the lights show their colours: the window is active or the
    // pointer is over the group.
    bool isLit() const;
    bool isHovered() const { return hovered_; }
    // The button of a light; none for an inert zoom dot.
    QAbstractButton* button(Light light) const { return buttons_[light]; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHovered(bool hovered);
    void paintLight(QPainter& painter, Light light, const QRectF& frame) const;

    std::array<QAbstractButton*, 3> buttons_{};
    QList<Light> order_{close, minimize, zoom};
    bool hovered_ = false;
};

} // namespace tarnwick
