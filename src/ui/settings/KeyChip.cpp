/*
 * Draws a key combination in a rounded chip sized to its text. Measuring and painting both ask
 * font() anew, so the two agree after a theme change.
 */
#include "ui/settings/KeyChip.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"

#include <QPainter>

namespace tarnwick {

KeyChip::KeyChip(const QString& keys, QWidget* parent) : QWidget(parent), keys_(keys)
{
    setAccessibleName(keys);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A new theme can change the text's size as well as its colours, so the layout is told to ask
    // sizeHint() again.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        updateGeometry();
        update();
    });
}

double KeyChip::radius() { return Theme::radius(6); }

QFont KeyChip::font() { return Typography::font(11, QFont::Medium); }

QSize KeyChip::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(keys_) + 14, metrics.height() + 4};
}

void KeyChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double r = radius();
    painter.setBrush(Theme::pane().resolve());
    painter.setPen(QPen(Theme::stroke().resolve(), 1));
    // The 1-point pen straddles its path, so a half-point inset keeps the stroke inside the
    // widget. A radius of 6 becomes a path of 5.5, whose outer edge is again 6.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r - 0.5, r - 0.5);
    painter.setFont(font());
    painter.setPen(Theme::text().resolve());
    painter.drawText(rect(), Qt::AlignCenter, keys_);
}

} // namespace tarnwick
