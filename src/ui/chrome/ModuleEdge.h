#pragma once

#include <QWidget>

namespace tarnwick {

// The outline of a rounded module of the window (the sidebar, a pane, a
// floating panel), laid exactly over it. Its look, the first that fits:
// - dark and not flat: the lit rim, with a hairline of 0.05 on glass and
//   0.08 without;
// - glass and flat: one 1-point line of the rim highlight (white at 10 %
//   dark, 75 % light);
// - glass (then light, not flat): a bevel, a 1-point line of the rim shade
//   (black at 7 %) with, 1 point inside it, a 1-point line going from the
//   rim's top light (white at 95 %) at the top to the highlight from the
//   middle down;
// - otherwise a 1-point line of the theme's stroke.
// Every line lies inside the outline. It is only paint: clicks reach the
// module. It follows theme and appearance changes. Main thread only.
class ModuleEdge : public QWidget {
    Q_OBJECT
public:
    enum class Look { litRim, highlightLine, bevel, strokeLine };

    // The look under the resolved theme in the dark or light scheme.
    static Look look(bool dark);
    // The lit rim's hairline under the resolved theme.
    static double hairline();

    // The module's outline is the widget's rectangle with corners of `radius`.
    explicit ModuleEdge(double radius, QWidget* parent = nullptr);

    double radius() const { return radius_; }
    void setRadius(double radius);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    double radius_;
};

} // namespace tarnwick
