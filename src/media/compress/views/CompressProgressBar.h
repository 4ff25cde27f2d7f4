#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace tarnwick {

// The tool's linear progress: a 4-point rounded bar filled in the signal
// orange (or the colour `fill` gives at each paint) to `fraction` of its
// width over a faint track of the text colour. Main thread.
class CompressProgressBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 4;

    explicit CompressProgressBar(std::function<QColor()> fill = {}, QWidget* parent = nullptr);

    double fraction() const { return fraction_; }
    // Clamped to 0…1.
    void setFraction(double fraction);

    QSize sizeHint() const override { return {220, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<QColor()> fill_;
    double fraction_ = 0;
};

} // namespace tarnwick
