#pragma once

#include <QString>

#include <chrono>
#include <functional>

class QWidget;

namespace tarnwick {

class FontManagerState;

inline constexpr std::chrono::milliseconds kScrollTargetDelay{80};

// Serves the state's scroll target for a family view while it is shown:
// clears the target at once, then kScrollTargetDelay later hands the
// family's name to `scroll` (unless the view is gone). Nothing while the
// view is hidden or there is no target. Main thread.
void serveScrollTargetOf(QWidget& view, FontManagerState& state, std::function<void(const QString&)> scroll);

} // namespace tarnwick
