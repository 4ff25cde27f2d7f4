/*
 * Clears conflicting windows away before another opens, and places a window that is about to
 * appear. closeFloatingWindows() tests whether each shared window is visible before closing it.
 * presentFloating() calls fitToScreen() before centring, because the centred position depends on
 * the final size.
 */
#include "ui/preview/FloatingWindows.h"

#include "state/AppState.h"
#include "ui/preview/QuickLook.h"
#include "ui/scene/ModelPreview.h"
#include "ui/videopeek/VideoPeek.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace tarnwick {

void closeFloatingWindows(FloatingWindowKind kind, AppState* app)
{
    if (kind != FloatingWindowKind::quickLook && QuickLook::shared().isPanelVisible())
        QuickLook::shared().closePanel();
    if (kind != FloatingWindowKind::quickLook && ModelPreview::shared().isVisible())
        ModelPreview::shared().close();
    if (kind != FloatingWindowKind::quickLook && kind != FloatingWindowKind::videoPeek && VideoPeek::shared().isVisible())
        VideoPeek::shared().close();
    const bool dismissesSheet = kind == FloatingWindowKind::settings || kind == FloatingWindowKind::sequencePlayer;
    // Without an app there is no sheet to reach, so a null pointer skips this step.
    if (dismissesSheet && app && app->sheet())
        app->setSheet(std::nullopt);
}

void fitToScreen(QWidget& window)
{
    const QWidget* active = QApplication::activeWindow();
    const QScreen* screen = active && active->screen() ? active->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    // Each side is capped by itself and never grown: with 1920 by 1040 free, an 1800 by 700 window
    // becomes 1728 by 700.
    window.resize(std::min(window.width(), int(free.width() * 0.9)), std::min(window.height(), int(free.height() * 0.9)));
}

void presentFloating(QWidget& window)
{
    if (!window.isVisible()) {
        fitToScreen(window);
        if (const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen())
            window.move(screen->availableGeometry().center() - QPoint(window.width() / 2, window.height() / 2));
        window.show();
    }
    // Applies to both cases; it changes the stacking order and does not ask for keyboard focus.
    window.raise();
}

} // namespace tarnwick
