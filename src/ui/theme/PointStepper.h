#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace tarnwick {

class ThemeText;

// A stepper for a size in points: the value as "+0.5 pt" (sign always
// shown, one decimal, a real minus sign) and two small buttons that move it
// by `step` within lower...upper. A button whose move would leave the range
// is disabled; a value already outside it is shown as it is and only moved
// toward the range. It reads the value through the binding each time it is
// refreshed and keeps no copy. Main thread.
class PointStepper : public QWidget {
    Q_OBJECT
public:
    struct Binding {
        std::function<double()> get;
        std::function<void(double)> set;
    };

    PointStepper(Binding value, double lower, double upper, double step, QWidget* parent = nullptr);

    // "%+.1f pt" with U+2212 for a negative value.
    static QString text(double value);

    QAbstractButton& down() const { return *down_; }
    QAbstractButton& up() const { return *up_; }
    const ThemeText& label() const { return *label_; }

    void refresh();

private:
    void move(double by);

    Binding value_;
    double lower_;
    double upper_;
    double step_;
    ThemeText* label_;
    QAbstractButton* down_;
    QAbstractButton* up_;
};

} // namespace tarnwick
