#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QVariantAnimation>

#include <chrono>

namespace tarnwick {

// One number a view draws with that moves to a new value over a short
// curve: a hover highlight fading in, a tab strip's hole sliding to the
// active chip. Views paint with `value()` and repaint on `changed`.
//
// Contract:
// - `moveTo` starts from wherever the value is now, also in the middle of
//   a move; a move to the target already being approached goes on as it
//   was. With `animated` false, or while the desktop asks for reduced
//   motion (Motion::reduced, asked at each move), the value jumps at once.
// - `changed` follows every step, and the jump, of the value.
// Main thread; the motion ends with the object.
class EasedValue : public QObject {
    Q_OBJECT
public:
    // An ease in and out, as the small controls' hover and state changes use.
    static QEasingCurve easeInOut() { return QEasingCurve(QEasingCurve::InOutQuad); }

    // The springy settle of tab switches: a spring of response 0.28 s and
    // damping fraction 0.85, drawn over kSpringDuration, where it has come
    // within a thousandth of its target.
    static QEasingCurve spring();
    static constexpr std::chrono::milliseconds kSpringDuration{360};

    explicit EasedValue(double value = 0, QObject* parent = nullptr);

    double value() const { return value_; }
    bool isMoving() const { return animation_.state() == QAbstractAnimation::Running; }

    void moveTo(double target, std::chrono::milliseconds duration, const QEasingCurve& curve, bool animated);

Q_SIGNALS:
    void changed();

private:
    void store(double value);

    double value_;
    double target_;
    QVariantAnimation animation_;
};

} // namespace tarnwick
