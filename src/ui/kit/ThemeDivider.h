#pragma once

#include <QWidget>

namespace tarnwick {

// A 1-point rule in the theme's stroke colour between two parts of a
// window: a horizontal one is 1 point tall and as wide as it is laid out,
// a vertical one 1 point wide. It takes no clicks. Main thread only.
class ThemeDivider : public QWidget {
    Q_OBJECT
public:
    explicit ThemeDivider(Qt::Orientation axis, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tarnwick
