/*
 * Paints the shared card surface over the widget's whole area, holding no colour or radius of its
 * own, so a theme change needs only a repaint.
 */
#include "ui/preflight/PreflightCardBox.h"

#include "core/theme/ThemeNotifier.h"
#include "ui/preflight/PreflightCard.h"

#include <QPainter>

namespace tarnwick {

PreflightCardBox::PreflightCardBox(double designRadius, QWidget* parent) : QWidget(parent), designRadius_(designRadius)
{
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
}

void PreflightCardBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PreflightCard::paint(painter, rect(), designRadius_);
}

} // namespace tarnwick
