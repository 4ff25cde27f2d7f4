/*
 * Reads a deck view's layout flags straight from the view environment, keeping no state of its
 * own, and registers one callback for changes to the same four flags and to the view's placement.
 */
#include "ui/deck/DeckFlags.h"

#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/PlacementWatch.h"
#include "ui/kit/ViewEnvironment.h"

namespace tarnwick::DeckFlags {

bool compact(const QWidget& view) { return ViewEnvironment::value<FormCompactKey>(view); }
bool narrow(const QWidget& view) { return ViewEnvironment::value<FormNarrowKey>(view); }
bool onGlass(const QWidget& view) { return ViewEnvironment::value<OnGlassKey>(view); }
bool toolActive(const QWidget& view) { return ViewEnvironment::value<ToolTabActiveKey>(view); }

void watch(QWidget& view, std::function<void()> then)
{
    ViewEnvironment::follow<FormCompactKey>(view, then);
    ViewEnvironment::follow<FormNarrowKey>(view, then);
    ViewEnvironment::follow<OnGlassKey>(view, then);
    ViewEnvironment::follow<ToolTabActiveKey>(view, then);
    // Only the last registration may take `then` itself; moving it earlier would leave the later
    // ones an empty function.
    followPlacement(view, std::move(then));
}

} // namespace tarnwick::DeckFlags
