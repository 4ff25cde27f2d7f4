#pragma once

#include <QAbstractButton>

#include <functional>

namespace tarnwick {

// A check box drawn in the theme's colours, with its label beside it: a
// 14-point rounded box, filled with the accent and ticked when on, then 6
// points away the label in the content font at 12 points. It shows what
// its getter says at every paint and keeps no copy; a click on the box or
// the label gives the setter the opposite. Main thread.
class SmallCheck : public QAbstractButton {
    Q_OBJECT
public:
    struct Binding {
        std::function<bool()> get;
        std::function<void(bool)> set;
    };

    SmallCheck(const QString& label, Binding isOn, QWidget* parent = nullptr);

    bool isOn() const { return isOn_.get(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;

    Binding isOn_;
};

} // namespace tarnwick
