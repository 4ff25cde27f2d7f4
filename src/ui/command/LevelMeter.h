#pragma once

#include <QWidget>

#include <array>

namespace tarnwick {

class EasedValue;

// The microphone's input level as five small bars, while the program's own
// recorder listens to a spoken command: bars 3 points wide, 5 to 15 points
// high in steps of 2.5, 2 points apart and centred upright, each lit in the
// theme's danger colour once the level passes its threshold and otherwise
// the dim text colour at 30 %. A new level fades the bars over 0.08 s
// (at once under reduced motion).
//
// Contract: `level` runs from 0 (silence) to 1 (full scale); a level above
// 1 lights all five bars, a negative one none. Bar i (from 0, left to
// right) is lit when the level is above i / 5 + 0.04; a level equal to the
// threshold leaves it dark. Redraws on theme changes. Main thread.
class LevelMeter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBars = 5;

    explicit LevelMeter(QWidget* parent = nullptr);

    double level() const { return level_; }
    void setLevel(double level);

    // Whether bar `bar` is lit at `level`.
    static bool isLit(int bar, double level);
    // How many bars `level` lights.
    static int litBars(double level);
    // The bar's rectangle in a meter of `size`.
    static QRectF barRect(int bar, QSizeF size);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double level_ = 0;
    // How lit each bar is drawn, from 0 to 1, moving towards its state.
    std::array<EasedValue*, kBars> lit_{};
};

} // namespace tarnwick
