#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace tarnwick {

// A thin linear bar of a fraction of 1 in a tint (asked at each paint) on
// a faint track of the text colour: the tools' file and run progress, 4
// points tall with round ends, as wide as laid out. Main thread.
class ToolProgressBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 4;

    explicit ToolProgressBar(std::function<QColor()> tint, QWidget* parent = nullptr);

    double fraction() const { return fraction_; }
    // Clamped to 0…1.
    void setFraction(double fraction);
    QColor tint() const { return tint_(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<QColor()> tint_;
    double fraction_ = 0;
};

} // namespace tarnwick
