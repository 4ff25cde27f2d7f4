#pragma once

#include "ui/kit/SheetButton.h"

#include <QString>

namespace tarnwick {

// A sheet button whose label is a symbol (14 points, in the label's
// colour) before its title, 6 points apart, centred between the paddings.
// Disabled, it is drawn at the style's 45 %. Main thread.
class SheetLabelButton : public SheetButton {
    Q_OBJECT
public:
    static constexpr double kSymbol = 14;
    static constexpr double kGap = 6;

    SheetLabelButton(const QString& title, QString symbol, SheetButtonStyle::Weight weight,
                     QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
};

} // namespace tarnwick
