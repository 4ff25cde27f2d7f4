#pragma once

#include <functional>

class QWidget;

namespace tarnwick {

// Runs `action` the first time `view` is shown and never again for that
// widget, however often it is hidden and shown; a widget made anew (a tool
// rebuilt on new sources) runs its own again. A widget on screen already
// runs it at once. Main thread.
void onFirstAppear(QWidget& view, std::function<void()> action);

} // namespace tarnwick
