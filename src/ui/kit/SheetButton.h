#pragma once

#include "ui/kit/SheetButtonStyle.h"

#include <QAbstractButton>

namespace tarnwick {

// A push button of a sheet drawn by SheetButtonStyle in its weight; the
// whole rectangle takes clicks. Laid out narrower than its label, the label
// shrinks to 85% before it is cut. It redraws on theme changes. Main thread.
class SheetButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double kLeastScale = 0.85;

    SheetButton(const QString& title, SheetButtonStyle::Weight weight, QWidget* parent = nullptr);

    SheetButtonStyle::Weight weight() const { return style_.weight(); }
    // For a button whose role changes with its title (Search and Stop).
    void setWeight(SheetButtonStyle::Weight weight)
    {
        style_ = SheetButtonStyle(weight);
        update();
    }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SheetButtonStyle style_;
};

} // namespace tarnwick
