/*
 * Paints a round close button whose look depends on one hover flag. Entering and leaving set the
 * flag and ask for a repaint, and painting picks the ink and the backing circle from it. Clicks
 * are tested against the same circle, not the square frame.
 */
#include "ui/shelf/ShareCloseButton.h"

#include "core/theme/ThemeRoles.h"
#include "ui/deck/DeckColors.h"
#include "ui/glyphs/GlyphImage.h"

#include <QPainter>

namespace tarnwick {

ShareCloseButton::ShareCloseButton(double symbolSize, int frame, const QString& help, const QString& label,
                                   QWidget* parent)
    : QAbstractButton(parent), symbolSize_(symbolSize), frame_(frame)
{
    setFixedSize(frame, frame);
    setToolTip(help);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void ShareCloseButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = hovered_ ? Theme::sidebarText(1).resolve() : Theme::sidebarTextDim(0.9).resolve();
    if (hovered_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(DeckColors::at(Theme::sidebarText(1).resolve(), 0.12));
        painter.drawEllipse(QRectF(rect()));
    }
    // The glyph's box is 2 larger than the symbol size: size 8 in a frame of 18 gives a box of 10,
    // set in by 4 on each side.
    const double side = symbolSize_ + 2;
    GlyphImage::paint(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side),
                      QStringLiteral("xmark"), ink, false);
}

void ShareCloseButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hovered_ = true;
    update();
}

void ShareCloseButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    update();
}

bool ShareCloseButton::hitButton(const QPoint& position) const
{
    const QPointF centre = QRectF(rect()).center();
    const QPointF offset = QPointF(position) - centre;
    // Squared distances spare a root. In a frame of 18 the limit is 81, so the corner (0, 0) at 81
    // + 81 = 162 misses.
    return offset.x() * offset.x() + offset.y() * offset.y() <= (width() / 2.0) * (width() / 2.0);
}

} // namespace tarnwick
