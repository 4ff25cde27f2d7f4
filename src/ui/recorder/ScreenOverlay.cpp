/*
 * Covers a screen with a window and paints the dim and the clear areas in one of two ways, chosen
 * once at construction. With a compositor the window itself carries the alpha; without one a
 * pixmap of the screen is the background. In the second case overlays are linked through a static
 * list: `hideEvent` puts the snapshot in, and the constructor of the next overlay may take it out
 * again by copy instead of grabbing the screen.
 */
#include "ui/recorder/ScreenOverlay.h"

#include "ui/kit/RoundedWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <vector>

namespace tarnwick {

namespace {

// The snapshot of the last overlay that went down on a screen, and since
// when it is down.
struct LastSnapshot {
    // Turns null when the screen is destroyed, which `stale` counts as expired.
    QPointer<QScreen> screen;
    QPixmap snapshot;
    QElapsedTimer down;
};

std::vector<LastSnapshot>& lastSnapshots()
{
    static std::vector<LastSnapshot> snapshots;
    return snapshots;
}

// One limit serves both reuse and removal. The sweep started in `hideEvent` runs at 1000 + 100 =
// 1100 ms, when the entry it was started for is already stale, while a younger entry stays for its
// own sweep.
constexpr qint64 staleScreenMilliseconds = 1000;

bool stale(const LastSnapshot& last) { return !last.screen || last.down.elapsed() >= staleScreenMilliseconds; }

QPixmap snapshotOf(QScreen& screen)
{
    for (const LastSnapshot& last : lastSnapshots())
        if (last.screen == &screen && !stale(last))
            return last.snapshot;
    return screen.grabWindow(0);
}

} // namespace

ScreenOverlay::ScreenOverlay(QScreen& screen)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                           | Qt::X11BypassWindowManagerHint),
      screen_(&screen), translucent_(RoundedWindow::compositorRuns())
{
    if (translucent_)
        setAttribute(Qt::WA_TranslucentBackground);
    else
        snapshot_ = snapshotOf(screen);
    // Without a compositor `paintDim` fills the whole view itself, so Qt need not erase the
    // background before painting.
    setAttribute(Qt::WA_OpaquePaintEvent, !translucent_);
    setScreen(&screen);
    setGeometry(screen.geometry());
}

void ScreenOverlay::present(bool takeKeys)
{
    // Read again here, since the screen may have been moved or resized after construction.
    if (screen_)
        setGeometry(screen_->geometry());
    show();
    raise();
    if (takeKeys) {
        activateWindow();
        setFocus(Qt::OtherFocusReason);
    }
}

void ScreenOverlay::forgetSnapshots() { lastSnapshots().clear(); }

void ScreenOverlay::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (translucent_ || !screen_)
        return;
    std::vector<LastSnapshot>& snapshots = lastSnapshots();
    // Removing this screen's earlier entry first keeps the list at one snapshot a screen, and
    // entries of vanished screens go with it.
    std::erase_if(snapshots, [&](const LastSnapshot& last) { return !last.screen || last.screen == screen_; });
    // An overlay that itself took over a snapshot passes the same pixels on, with the clock
    // started afresh.
    LastSnapshot last{screen_, snapshot_, {}};
    last.down.start();
    snapshots.push_back(std::move(last));
    // A whole screen's pixels are not kept longer than they may be shown.
    QTimer::singleShot(staleScreenMilliseconds + 100, qApp, [] { std::erase_if(lastSnapshots(), stale); });
}

void ScreenOverlay::paintDim(QPainter& painter, double alpha) const
{
    const QRectF whole = rect();
    if (translucent_) {
        // Source mode writes the alpha into the window as it is instead of blending it with what
        // the pixels held.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(whole, QColor::fromRgbF(0, 0, 0, float(alpha)));
    } else {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Black lies under the snapshot so that the opaque window has defined pixels even when the
        // grab gave none.
        painter.fillRect(whole, Qt::black);
        if (!snapshot_.isNull())
            painter.drawPixmap(whole, snapshot_, QRectF(snapshot_.rect()));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillRect(whole, QColor::fromRgbF(0, 0, 0, float(alpha)));
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void ScreenOverlay::paintClear(QPainter& painter, const QRectF& area) const
{
    if (translucent_) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Only Source mode lets transparent replace the dim; blended over it, transparent would
        // change nothing.
        painter.fillRect(area, Qt::transparent);
    } else if (!snapshot_.isNull()) {
        // The snapshot covers the whole view, in the screen's pixels.
        const double scaleX = width() > 0 ? snapshot_.width() / double(width()) : 1;
        // Maps view coordinates to snapshot pixels. A view 1280 wide with a snapshot 2560 wide has
        // a scale of 2, so an area at x 100, 50 wide, is read from x 200, 100 wide. A view without
        // height falls back to 1 instead of dividing by zero.
        const double scaleY = height() > 0 ? snapshot_.height() / double(height()) : 1;
        const QRectF source(area.x() * scaleX, area.y() * scaleY, area.width() * scaleX, area.height() * scaleY);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawPixmap(area, snapshot_, source);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

} // namespace tarnwick
