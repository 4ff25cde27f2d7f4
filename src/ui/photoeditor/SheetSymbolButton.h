#pragma once

#include "ui/kit/SheetButton.h"

#include <QString>

namespace tarnwick {

// A sheet button that shows one symbol instead of a label: the style's
// fill and outline in its weight, the symbol 14 points square in the
// style's label colour, centred on a frame `frame` points wide between the
// paddings. Disabled, the whole button is drawn at the style's 45 %. The
// help tip names the button for readers too. Main thread.
class SheetSymbolButton : public SheetButton {
    Q_OBJECT
public:
    static constexpr double kSymbol = 14;

    SheetSymbolButton(QString symbol, const QString& tip, SheetButtonStyle::Weight weight, double frame = 18,
                      QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    double frame_;
};

} // namespace tarnwick
