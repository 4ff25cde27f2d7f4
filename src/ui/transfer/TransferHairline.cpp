/*
 * Fills its whole rectangle with one theme colour, at a fixed height and whatever width the layout
 * gives it.
 */
#include "ui/transfer/TransferHairline.h"

#include "core/theme/ThemeRoles.h"

#include <QPainter>

namespace tarnwick {

TransferHairline::TransferHairline(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TransferHairline::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::stroke().resolve());
}

} // namespace tarnwick
