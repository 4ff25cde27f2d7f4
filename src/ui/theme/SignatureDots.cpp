/*
 * Paints a theme's signature colours as a centred row of ringed dots. The colours are copied out
 * of the spec, so it need not outlive the call; the ring is looked up in the current theme at each
 * paint.
 */
#include "ui/theme/SignatureDots.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"

#include <QPainter>

#include <cmath>

namespace tarnwick {

SignatureDots::SignatureDots(const ThemeSpec& spec, double size, QWidget* parent)
    : QWidget(parent)
    , size_(size)
    , colours_(spec.signatureColors())
{
    // Clicks pass through to the widget beneath, so a row stays clickable over its dots.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString());
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
}

void SignatureDots::setSpec(const ThemeSpec& spec)
{
    QList<ThemeColor> colours = spec.signatureColors();
    if (colours == colours_)
        return;
    colours_ = std::move(colours);
    updateGeometry();
    update();
}

QSize SignatureDots::sizeHint() const
{
    const qsizetype count = colours_.size();
    // Five dots of 8 need 5 * 8 + 4 * 0.35 * 8 = 51.2, rounded up to 52. The max keeps an empty
    // row at 0 instead of a negative gap.
    const double width = count * size_ + std::max<qsizetype>(0, count - 1) * 0.35 * size_;
    return {int(std::ceil(width)), int(std::ceil(size_))};
}

void SignatureDots::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize natural = sizeHint();
    double x = (width() - natural.width()) / 2.0;
    const double y = (height() - size_) / 2.0;
    // A white or near-ground colour still shows its dot, on the list's
    // selection tint too, where the control outline would fade.
    const QColor ring = Theme::textDim().resolve();
    for (const ThemeColor colour : colours_) {
        const QRectF dot(x, y, size_, size_);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgb(colour & 0xFFFFFF));
        painter.drawEllipse(dot);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ring, 1));
        painter.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
        // One dot plus its gap, 10.8 for a size of 8; this has to match the spacing in sizeHint().
        x += size_ * 1.35;
    }
}

} // namespace tarnwick
