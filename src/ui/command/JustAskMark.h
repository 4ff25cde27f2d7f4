#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace tarnwick {

// The drawn prompt of the command field: "Just", "ask." on an orange marker
// and a raised sparkle. Lighting sweeps the marker in from the left over
// 0.28 s (at once when the desktop asks for less motion); unlit, "ask." is
// in the text colour with no marker. Takes no clicks. Main thread.
class JustAskMark : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kMarkerOrange = 0xFF4F18;

    explicit JustAskMark(double size, QWidget* parent = nullptr);

    bool isLit() const { return lit_; }
    void setLit(bool lit);
    // How far the marker has swept in, 0 to 1.
    double sweep() const { return sweep_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont face() const;

    double size_;
    bool lit_ = false;
    double sweep_ = 0;
    QVariantAnimation animation_;
};

} // namespace tarnwick
