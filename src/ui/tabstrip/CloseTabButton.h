#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <optional>

namespace tarnwick {

// A tab chip's close cross: the "xmark" glyph at 10 points in a 22 × 22
// button whose whole square takes the click. Drawn in `ink` when given,
// else in the theme's dim tab text (the dim text colour when the theme
// sets none). Main thread.
class CloseTabButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSide = 22;

    CloseTabButton(std::function<void()> action, QWidget* parent = nullptr);

    const std::optional<QColor>& ink() const { return ink_; }
    void setInk(const std::optional<QColor>& ink);
    // How much of the cross shows, 0 to 1.
    double opacity() const { return opacity_; }
    void setOpacity(double opacity);

    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> ink_;
    double opacity_ = 1;
};

} // namespace tarnwick
