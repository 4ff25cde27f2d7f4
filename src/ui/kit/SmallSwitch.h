#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>

namespace tarnwick {

// A label-less switch at the small control size (28 × 16): a capsule with
// a white knob, right and filled with `onFill` when on, left on a faint
// track when off. It shows what its getter says at every paint and keeps
// no copy; a click gives the setter the opposite. Disabled it is drawn at
// 40 % opacity and takes no clicks. Main thread.
class SmallSwitch : public QAbstractButton {
    Q_OBJECT
public:
    struct Binding {
        std::function<bool()> get;
        std::function<void(bool)> set;
    };

    // `onFill` is asked at every paint; the theme's accent when empty.
    explicit SmallSwitch(Binding isOn, std::function<QColor()> onFill = {}, QWidget* parent = nullptr);

    bool isOn() const { return isOn_.get(); }
    QSize sizeHint() const override { return {28, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Binding isOn_;
    std::function<QColor()> onFill_;
};

} // namespace tarnwick
