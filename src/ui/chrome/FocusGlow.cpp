/*
 * Paints a blurred accent-coloured outline around a pane, fading in from the top edge. A paint
 * event asks for a picture, which is stroked, blurred, masked and then kept until a value in its
 * key changes. Theme and palette changes only schedule a repaint; the key decides whether to draw
 * anew.
 */
#include "ui/chrome/FocusGlow.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/kit/ColorSteps.h"
#include "ui/kit/SeparableBlur.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarnwick {
namespace {

constexpr double kLine = 2;
constexpr double kBlur = 3;

double strongFrom() { return Theme::isInstrument() ? 20 : Theme::isTeenage() ? 14 : 16; }

} // namespace

double FocusGlow::rampEnd(double height)
{
    const double span = height + kSpread;
    if (!(span > 1))
        return 1;
    // A gradient stop is a fraction of the height, so the fade ends at a fixed distance: 16 over a
    // span of 400 gives 0.04. Spans shorter than that distance end at 1, the last valid stop.
    const double end = strongFrom() / span;
    return end < 1 ? end : 1;
}

QRect FocusGlow::frameFor(const QRect& pane) { return pane.adjusted(-kSpread, 0, kSpread, kSpread); }

FocusGlow::FocusGlow(double radius, QWidget* parent) : QWidget(parent), radius_(radius)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
}

void FocusGlow::setRadius(double radius)
{
    if (radius == radius_)
        return;
    radius_ = radius;
    update();
}

QImage FocusGlow::picture(double ratio)
{
    const QColor ring = withOpacity(Theme::accent(), 0.5);
    // Every value the drawing depends on belongs in this key, or a stale picture is reused.
    const QString key = QString::number(width()) + u'x' + QString::number(height()) + u'@' + QString::number(ratio)
                        + u'#' + QString::number(radius_) + u'#' + QString::number(ring.rgba()) + u'#'
                        + QString::number(strongFrom());
    if (key == pictureKey_)
        return picture_;
    pictureKey_ = key;
    ++renders_;
    QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Undoes frameFor: the pane's own rectangle in widget coordinates.
    const QRectF shape = QRectF(rect()).adjusted(kSpread, 0, -kSpread, -kSpread);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio, ratio);
        QPainterPath outline;
        outline.addRoundedRect(shape, radius_, radius_);
        painter.strokePath(outline, QPen(ring, kLine));
    }
    // The image is in device pixels, so sigma grows with the ratio.
    image = SeparableBlur::blurred(image, SeparableBlur::sigmaOfRadius(kBlur) * ratio);
    {
        QPainter painter(&image);
        painter.scale(ratio, ratio);
        QLinearGradient mask(0, 0, 0, height());
        mask.setColorAt(0, QColor(0, 0, 0, 0));
        mask.setColorAt(rampEnd(shape.height()), QColor(0, 0, 0, 255));
        // Keeps the glow's colour and multiplies its alpha by the mask's.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(QRectF(rect()), mask);
    }
    // Set only after painting, because the painters above already scale by the ratio themselves.
    image.setDevicePixelRatio(ratio);
    picture_ = image;
    return picture_;
}

void FocusGlow::paintEvent(QPaintEvent*)
{
    if (Theme::resolved().glass || size().isEmpty())
        return;
    QPainter(this).drawImage(0, 0, picture(devicePixelRatioF()));
}

void FocusGlow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}

} // namespace tarnwick
