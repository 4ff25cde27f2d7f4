/*
 * Opens and closes the single record bar and moves the keyboard between it and the window that was
 * active. show() builds a view, hands it callbacks that lead back to close(), places it and
 * activates it. window_ says whether a bar is open, and close() ends that state for every way out.
 */
#include "ui/recorder/RecordBar.h"

#include "ui/recorder/RecordBarView.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace tarnwick {

RecordBar& RecordBar::shared()
{
    static RecordBar* bar = new RecordBar();
    return *bar;
}

void RecordBar::show(RecordMode mode, RecordingOptions& options, const CaptureDevices& devices,
                     std::function<void(RecordMode)> start)
{
    if (window_) {
        Q_EMIT modeRequested(mode.rawValue());
        window_->raise();
        window_->activateWindow();
        return;
    }
    // Read before the bar activates itself, or it would name the bar.
    returnTo_ = QApplication::activeWindow();
    auto* view = new RecordBarView(
        mode, options, devices,
        [this, start = std::move(start)](RecordMode chosen) {
            close();
            start(chosen);
        },
        [this] { close(); });
    view->setAttribute(Qt::WA_DeleteOnClose);
    connect(this, &RecordBar::modeRequested, view, [view](const QString& raw) {
        if (const std::optional<RecordMode> asked = RecordMode::fromRawValue(raw))
            view->setMode(*asked);
    });
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect usable = screen->availableGeometry();
        view->setScreen(screen);
        // QRect's bottom() is the last row inside, hence the + 1: a usable area of 1920 × 1040 at
        // 0, 0 puts the 700 × 76 bar at 610, 904.
        view->move(usable.center().x() + 1 - view->width() / 2, usable.bottom() + 1 - 60 - view->height());
    }
    window_ = view;
    view->show();
    view->raise();
    view->activateWindow();
}

void RecordBar::close()
{
    if (!window_)
        return;
    RecordBarView* view = window_;
    // Cleared before the view closes, so a nested close() returns at once.
    window_ = nullptr;
    view->close();
    if (returnTo_) {
        returnTo_->raise();
        returnTo_->activateWindow();
    }
    returnTo_ = nullptr;
}

} // namespace tarnwick
