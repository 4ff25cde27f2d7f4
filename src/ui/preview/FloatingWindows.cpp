#include "ui/preview/FloatingWindows.h"

#include "state/AppState.h"
#include "ui/preview/QuickLook.h"

namespace tarnwick {

void closeFloatingWindows(FloatingWindowKind kind, AppState* app)
{
    if (kind != FloatingWindowKind::quickLook && QuickLook::shared().isPanelVisible())
        QuickLook::shared().closePanel();
    const bool dismissesSheet = kind == FloatingWindowKind::settings || kind == FloatingWindowKind::sequencePlayer;
    if (dismissesSheet && app && app->sheet())
        app->setSheet(std::nullopt);
}

} // namespace tarnwick
