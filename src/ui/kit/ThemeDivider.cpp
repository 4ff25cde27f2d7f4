#include "ui/kit/ThemeDivider.h"

#include "core/theme/ThemeRoles.h"

#include <QPainter>

namespace tarnwick {

ThemeDivider::ThemeDivider(Qt::Orientation axis, QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (axis == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

void ThemeDivider::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::stroke().resolve());
}

} // namespace tarnwick
