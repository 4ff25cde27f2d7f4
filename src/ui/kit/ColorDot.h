#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace tarnwick {

// A filled disc `side` points across in an ink asked at each paint, so a
// theme's colour follows the theme: legends, calendars, the present
// moment. It redraws when the theme changes. Main thread.
class ColorDot : public QWidget {
    Q_OBJECT
public:
    ColorDot(int side, std::function<QColor()> ink, QWidget* parent = nullptr);
    ColorDot(int side, QColor color, QWidget* parent = nullptr);

    QColor ink() const { return ink_(); }
    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<QColor()> ink_;
};

} // namespace tarnwick
