/*
 * Takes a visible view's pending scroll target out of the shared state first, so that it is served
 * once, and scrolls later from a timer.
 */
#include "ui/fonts/ScrollTarget.h"

#include "ui/fonts/FontManagerState.h"

#include <QTimer>
#include <QWidget>

namespace tarnwick {

void serveScrollTargetOf(QWidget& view, FontManagerState& state, std::function<void(const QString&)> scroll)
{
    if (!view.isVisible())
        return;
    const std::optional<QString> target = state.scrollTarget();
    if (!target)
        return;
    state.setScrollTarget(std::nullopt);
    QTimer::singleShot(kScrollTargetDelay, &view, [scroll = std::move(scroll), name = *target] { scroll(name); });
}

} // namespace tarnwick
