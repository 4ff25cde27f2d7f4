#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace tarnwick {

// A notice of the preflight views: a box of corners of the theme's radius
// for 16, filled with a tint (asked at each paint, so it follows the
// theme) at `opacity`: the danger colour at 10 % for an error, the
// warning colour at 8 % for a warning. Its layout is its own. Main thread.
class PreflightNoticeBox : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDesignRadius = 16;
    static constexpr double kErrorOpacity = 0.10;
    static constexpr double kWarningOpacity = 0.08;

    PreflightNoticeBox(std::function<QColor()> tint, double opacity, QWidget* parent = nullptr);

    // The fill as painted now.
    QColor fill() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<QColor()> tint_;
    double opacity_;
};

} // namespace tarnwick
