/*
 * Shows content in a frameless popup and decides itself where mouse events that reach it belong,
 * since an open popup receives presses made outside it too. Each mouse handler first offers its
 * event to handOn(), which passes on a gesture begun on the anchor. What it declines is handled as
 * the panel's own, except that a press outside closes the panel and is posted to the window
 * beneath.
 */
#include "ui/kit/PopoverPanel.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "ui/kit/RoundedWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

namespace tarnwick {

PopoverPanel::PopoverPanel(QWidget* content, double radius, QWidget* anchor)
    : QWidget(anchor ? anchor->window() : nullptr, Qt::Popup | Qt::FramelessWindowHint)
    , radius_(radius)
    , anchor_(anchor)
{
    // Keeps Qt from replaying the closing press, which mousePressEvent posts itself; otherwise it
    // could arrive twice.
    setAttribute(Qt::WA_NoMouseReplay);
    new RoundedWindow(*this, radius);
    setFont(Typography::font(13));
    const auto restyle = [this] {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Theme::base().resolve());
        palette.setColor(QPalette::WindowText, Theme::text().resolve());
        palette.setColor(QPalette::Text, Theme::text().resolve());
        palette.setColor(QPalette::Highlight, Theme::accent());
        setPalette(palette);
    };
    restyle();
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, restyle);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    // The panel takes its content's own size, and follows it.
    frame->setSizeConstraint(QLayout::SetFixedSize);
    if (content)
        frame->addWidget(content);
}

void PopoverPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = RoundedWindow::outline(QRectF(rect()), radius_);
    painter.fillPath(shape, Theme::base().resolve());
    painter.setPen(QPen(Theme::stroke().resolve(), 1));
    painter.setBrush(Qt::NoBrush);
    // The stroke's path runs half a point inside the fill, so its radius is smaller by the same
    // half and the corners stay concentric.
    painter.drawPath(RoundedWindow::outline(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_ - 0.5));
}

void PopoverPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (hidden_)
        hidden_();
}

void PopoverPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (resized_)
        resized_();
}

// Returns true when the event was passed to a widget in the anchor. A press chooses that widget
// and handedTo_ keeps it, so the moves and the release follow it even when the pointer leaves the
// anchor. The release ends the gesture.
bool PopoverPanel::handOn(QMouseEvent& event)
{
    const QPointF global = event.globalPosition();
    if (event.type() == QEvent::MouseButtonPress) {
        // Forgets a gesture whose release never came, so it cannot claim this one.
        handedTo_ = nullptr;
        if (!anchor_ || !anchor_->isVisible() || rect().contains(event.position().toPoint()))
            return false;
        if (!QRect(anchor_->mapToGlobal(QPoint(0, 0)), anchor_->size()).contains(global.toPoint()))
            return false;
        // Being inside the anchor's rectangle is not enough: another window may cover it there,
        // and then the press is not the anchor's.
        QWidget* const target = QApplication::widgetAt(global.toPoint());
        if (!target || (target != anchor_ && !anchor_->isAncestorOf(target)))
            return false;
        handedTo_ = target;
    }
    if (!handedTo_)
        return false;
    // The event's local position is relative to the panel, so the copy gets one mapped to the
    // target; the global position stays.
    QMouseEvent copy(event.type(), handedTo_->mapFromGlobal(global), global, event.button(), event.buttons(),
                     event.modifiers());
    QApplication::sendEvent(handedTo_, &copy);
    if (event.type() == QEvent::MouseButtonRelease)
        handedTo_ = nullptr;
    return true;
}

void PopoverPanel::mousePressEvent(QMouseEvent* event)
{
    if (handOn(*event))
        return;
    if (rect().contains(event->position().toPoint())) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Any other press closes the panel and goes on to what lies under it,
    // as if the panel had not been there. Qt replays such a press only
    // where the platform grabs the pointer for popups (not on X11), so it
    // is handed on here and never by Qt as well.
    const QPointF global = event->globalPosition();
    // Closed before the lookups below, so the popup no longer counts among the windows on screen.
    // The hidden_ callback runs inside this call.
    close();
    QWidget* const under = QApplication::widgetAt(global.toPoint());
    QWidget* const modal = QApplication::activeModalWidget();
    // A modal dialog blocks the other windows, and posting directly would get round that, so only
    // a press in the dialog's own window is passed on.
    if (!under || (modal && modal != under->window() && !modal->isAncestorOf(under)))
        return;
    if (QWindow* const target = under->window()->windowHandle()) {
        const QPointF local = target->mapFromGlobal(global);
        // Posted to the window and not sent to the widget, so Qt delivers it like a real press
        // once this handler has returned. The event queue takes ownership of the new event.
        QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, local, local, global,
                                                            event->button(), event->buttons(), event->modifiers()));
    }
}

void PopoverPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (!handOn(*event))
        QWidget::mouseMoveEvent(event);
}

void PopoverPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!handOn(*event))
        QWidget::mouseReleaseEvent(event);
}

} // namespace tarnwick
