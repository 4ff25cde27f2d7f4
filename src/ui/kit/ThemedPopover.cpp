/*
 * Shows a panel beside a view and keeps it placed as the window moves or the panel resizes.
 * presented_ holds what the owner wants and panel_ what exists, so a request made while the view
 * is hidden waits for the view's Show event. An owner's setPresented(false) closes silently; a
 * panel that hides by itself goes through panelClosed(), which also emits dismissed().
 */
#include "ui/kit/ThemedPopover.h"

#include "core/theme/ThemeRoles.h"
#include "ui/kit/PopoverPanel.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace tarnwick {

// The view becomes the parent and so deletes this object with itself. Without a given radius, the
// theme in force at construction decides it.
ThemedPopover::ThemedPopover(QWidget& view, Content content, Qt::Edge edge, std::optional<double> radius,
                             Motion& motion)
    : QObject(&view)
    , view_(&view)
    , content_(std::move(content))
    , edge_(edge)
    , radius_(radius.value_or(Theme::isInstrument() ? 12 : Theme::isTeenage() ? 6 : 8))
    , motion_(motion)
{
    view.installEventFilter(this);
}

ThemedPopover::~ThemedPopover()
{
    close();
}

QWidget* ThemedPopover::panel() const
{
    return panel_;
}

void ThemedPopover::setPresented(bool presented)
{
    presented_ = presented;
    if (!presented_)
        close();
    else if (panel_)
        reposition();
    else
        open();
}

// Centres the panel on the anchor, then moves it off the chosen edge. For a 200 by 100 panel below
// an anchor at (100, 100) sized 80 by 20, x is 140 - 100 = 40 and y is 120 + kGap. Clamping to the
// screen ignores the anchor, so with too little room the panel may cover it.
QPoint ThemedPopover::place(QSize size, QRect anchor, Qt::Edge edge, std::optional<QRect> visible)
{
    const double w = size.width();
    const double h = size.height();
    const QRectF a(anchor);
    double x = a.center().x() - w / 2;
    double y = a.center().y() - h / 2;
    switch (edge) {
    case Qt::TopEdge:
        y = a.top() - kGap - h;
        break;
    case Qt::BottomEdge:
        y = a.bottom() + kGap;
        break;
    case Qt::LeftEdge:
        x = a.left() - kGap - w;
        break;
    case Qt::RightEdge:
        x = a.right() + kGap;
        break;
    }
    if (visible) {
        // Pushed inside the near margin first; the far one wins.
        const QRectF v(*visible);
        x = std::min(v.right() - w - kScreenMargin, std::max(x, v.left() + kScreenMargin));
        y = std::min(v.bottom() - h - kScreenMargin, std::max(y, v.top() + kScreenMargin));
    }
    return QPoint(int(std::lround(x)), int(std::lround(y)));
}

// Checks its conditions again because a queued call may arrive after setPresented(false) or after
// another call has already opened the panel.
void ThemedPopover::open()
{
    // A view not shown yet opens it when it shows (eventFilter).
    if (!presented_ || panel_ || !view_ || !view_->isVisible())
        return;
    panel_ = new PopoverPanel(content_ ? content_() : nullptr, radius_, view_);
    panel_->onHidden([this] { panelClosed(); });
    panel_->onResized([this] {
        // After the layout pass that gave the new size.
        QMetaObject::invokeMethod(this, &ThemedPopover::reposition, Qt::QueuedConnection);
    });
    window_ = view_->window();
    window_->installEventFilter(this);
    // The size must be settled first, since reposition() computes the place from it.
    panel_->adjustSize();
    reposition();
    const bool fades = !motion_.isReduced();
    // Set before show(), so a fading panel does not flash at full opacity.
    panel_->setWindowOpacity(fades ? 0.0 : 1.0);
    panel_->show();
    if (fades) {
        auto* fade = new QPropertyAnimation(panel_, "windowOpacity", panel_);
        fade->setDuration(kFadeMilliseconds);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
    // Closes the panel itself, not through close(), which would clear the onHidden callback:
    // leaving the application counts as a dismissal.
    resignObserver_ = connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && panel_)
            panel_->close();
    });
}

void ThemedPopover::reposition()
{
    if (!panel_ || !view_)
        return;
    const QRect anchor(view_->mapToGlobal(QPoint(0, 0)), view_->size());
    QScreen* const screen = view_->screen();
    const std::optional<QRect> visible = screen ? std::optional(screen->availableGeometry()) : std::nullopt;
    panel_->move(place(panel_->size(), anchor, edge_, visible));
}

void ThemedPopover::close()
{
    disconnect(resignObserver_);
    if (window_)
        window_->removeEventFilter(this);
    window_ = nullptr;
    if (!panel_)
        return;
    // Gone before it hides, so its hiding is not taken for a dismissal.
    PopoverPanel* const closing = panel_;
    panel_ = nullptr;
    closing->onHidden({});
    closing->onResized({});
    closing->hide();
    // Deferred because panelClosed() can lead here from the panel's own callback, while the panel
    // is still running its code.
    closing->deleteLater();
}

void ThemedPopover::panelClosed()
{
    close();
    presented_ = false;
    // Emitted last, so a receiver that calls setPresented(true) finds no old panel and opens a new
    // one.
    Q_EMIT dismissed();
}

bool ThemedPopover::eventFilter(QObject* watched, QEvent* event)
{
    // On the next turn: a window still showing closes the popups opened
    // while it does.
    if (watched == view_ && event->type() == QEvent::Show && presented_ && !panel_)
        QMetaObject::invokeMethod(this, &ThemedPopover::open, Qt::QueuedConnection);
    else if (watched == window_ && event->type() == QEvent::Move)
        reposition();
    // Only observes: the view and its window still receive their events.
    return false;
}

} // namespace tarnwick
