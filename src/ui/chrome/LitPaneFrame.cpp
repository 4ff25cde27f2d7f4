/*
 * Keeps one optional frame for the whole process and signals when it changes.
 */
#include "ui/chrome/LitPaneFrame.h"

#include "ui/notifications/AppNotifier.h"

#include <utility>

namespace tarnwick::LitPaneFrame {
namespace {

std::optional<QRectF>& stored()
{
    static std::optional<QRectF> frame;
    return frame;
}

} // namespace

std::optional<QRectF> current() { return stored(); }

void set(const std::optional<QRectF>& frame)
{
    // The new frame is stored before the signal, so listeners calling current() already get it.
    const std::optional<QRectF> old = std::exchange(stored(), frame);
    if (old == frame)
        return;
    Q_EMIT AppNotifier::shared().glassFocusLightChanged();
}

} // namespace tarnwick::LitPaneFrame
