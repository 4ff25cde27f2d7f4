#pragma once

#include "core/theme/ThemeSpec.h"

#include <QWidget>

namespace tarnwick {

// A theme's signature colours as a row of dots: one filled circle of `size`
// per colour of ThemeSpec::signatureColors, 0.35 × size apart, centred,
// each ringed inside by a 0.5-point line of the stroke colour at 80 %.
// Decoration only: hidden from accessibility. Main thread.
class SignatureDots : public QWidget {
    Q_OBJECT
public:
    SignatureDots(const ThemeSpec& spec, double size, QWidget* parent = nullptr);

    void setSpec(const ThemeSpec& spec);
    const QList<ThemeColor>& colours() const { return colours_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double size_;
    QList<ThemeColor> colours_;
};

} // namespace tarnwick
