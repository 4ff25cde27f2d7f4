/*
 * Passes the pointer and keys of one screen on to the picker and paints what the picker says is
 * hovered. It holds no hover state of its own: `updateHover` changes that in the owner, which then
 * asks the overlays to repaint, and `paintEvent` reads it back.
 */
#include "ui/recorder/WindowPickerView.h"

#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/recorder/WindowPicker.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tarnwick {

WindowPickerView::WindowPickerView(WindowPicker& owner, QScreen& screen)
    : ScreenOverlay(screen), owner_(owner)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends moves only while a button is held, and hovering would not follow
    // the pointer.
    setMouseTracking(true);
}

void WindowPickerView::mouseMoveEvent(QMouseEvent* event)
{
    // Candidate frames are in desktop coordinates, so the global position is passed, not the one
    // within the view.
    owner_.updateHover(event->globalPosition().toPoint());
}

void WindowPickerView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        owner_.finish(false);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Brings the hover up to the click itself, so the window picked is the one under it even if no
    // move came before.
    owner_.updateHover(event->globalPosition().toPoint());
    owner_.finish(true);
}

void WindowPickerView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        owner_.finish(false);
        event->accept();
        return;
    }
    ScreenOverlay::keyPressEvent(event);
}

void WindowPickerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintDim(painter, 0.3);
    if (const std::optional<WindowPicker::Candidate>& hovered = owner_.hovered()) {
        // From desktop to view coordinates: a frame at (2000, 100) on a screen that starts at
        // (1920, 0) is painted at (80, 100).
        const QRectF shown = QRectF(hovered->frame).translated(-QPointF(geometry().topLeft()));
        paintClear(painter, shown);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgbF(1.0f, 0.31f, 0.09f), 3));
        painter.setBrush(Qt::NoBrush);
        // Half the pen's width of 3 is taken off on each side, so the stroke stays inside the
        // frame.
        painter.drawRoundedRect(shown.adjusted(1.5, 1.5, -1.5, -1.5), 10, 10);
        drawLabel(painter, hovered->title, shown.center());
        return;
    }
    drawLabel(painter, localized(QStringLiteral("Click a window to record it · Esc to cancel")),
              QRectF(rect()).center());
}

void WindowPickerView::drawLabel(QPainter& painter, const QString& text, const QPointF& centre)
{
    // The caller gets its painter back with its own font, pen and brush.
    painter.save();
    painter.setFont(Typography::font(13, QFont::DemiBold));
    const QFontMetricsF metrics(painter.font());
    const double w = metrics.horizontalAdvance(text);
    const double h = metrics.height();
    // Leaves 10 beside and 5 above and below the text: 120 × 16 gives a pill of 140 × 26.
    const QRectF pill(centre.x() - w / 2 - 10, centre.y() - h / 2 - 5, w + 20, h + 10);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.72f));
    painter.drawRoundedRect(pill, 7, 7);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(pill.x() + 10, pill.y() + 5, w, h), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}

} // namespace tarnwick
