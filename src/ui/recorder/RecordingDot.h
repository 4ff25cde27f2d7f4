#pragma once

#include <QWidget>

class QAbstractAnimation;

namespace tarnwick {

// The red dot of a running recording, 12 × 12 in the danger colour. It
// pulses between 35 % and full opacity, 0.7 s each way, for as long as it
// lives; with reduced motion (Motion) it stays at full opacity. Main
// thread.
class RecordingDot : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)
public:
    explicit RecordingDot(QWidget* parent = nullptr);

    double opacity() const { return opacity_; }
    void setOpacity(double opacity);
    // The pulse runs.
    bool pulses() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double opacity_ = 1.0;
    QAbstractAnimation* pulse_ = nullptr;
};

} // namespace tarnwick
