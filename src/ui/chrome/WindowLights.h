#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include <array>
#include <functional>

namespace tarnwick {

// The close, minimise and zoom buttons of a window without a title bar of
// the system: three 14-point circles 9 points apart. They are lit (red,
// yellow, green) while their window is active or the pointer is over any of
// them, else grey (the dim text colour at 35 %, its border at 45 %); under
// the pointer all three show their glyphs. Without a zoom action the third
// is an inert grey dot: never lit, no glyph, no button. Main thread.
class WindowLights : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    static constexpr int kDiameter = 14;
    static constexpr int kSpacing = 9;

    enum Light { close, minimize, zoom };

    struct Look {
        QColor fill;
        QColor border;
    };
    // The lit colours of a light.
    static Look litLook(Light light);

    WindowLights(Action close, Action minimize, Action zoom, QWidget* parent = nullptr);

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

private:
    void setHovered(bool hovered);
    void paintLight(QPainter& painter, Light light, const QRectF& frame) const;

    std::array<QAbstractButton*, 3> buttons_{};
    bool hovered_ = false;
};

} // namespace tarnwick
