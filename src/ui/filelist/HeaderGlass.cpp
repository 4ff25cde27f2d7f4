/*
 * Paints a vertical gradient of one tint over a widget that lets the mouse through, repainting
 * only when the tint differs.
 */
#include "ui/filelist/HeaderGlass.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace tarnwick {

HeaderGlass::HeaderGlass(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void HeaderGlass::setTint(const QColor& tint)
{
    if (tint == tint_)
        return;
    tint_ = tint;
    update();
}

int HeaderGlass::heightFor(int headerHeight)
{
    return std::clamp(headerHeight, 0, kTallest);
}

void HeaderGlass::paintEvent(QPaintEvent*)
{
    if (height() <= 0 || tint_.alpha() == 0)
        return;
    QPainter painter(this);
    QLinearGradient fade(0, 0, 0, height());
    // Where the fade begins, as a share of the height: 20 pixels give 1 - 2/20 = 0.9. At 1 pixel
    // it is 0, so the fade starts at the top.
    const double solid = 1.0 - double(std::min(kFade, height())) / height();
    QColor clear = tint_;
    clear.setAlpha(0);
    fade.setColorAt(0, tint_);
    fade.setColorAt(solid, tint_);
    fade.setColorAt(1, clear);
    painter.fillRect(rect(), fade);
}

} // namespace tarnwick
