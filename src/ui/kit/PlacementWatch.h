#pragma once

#include <QWidget>

#include <functional>

namespace tarnwick {

// Calls `then` whenever `view` is shown and whenever it moves under
// another parent: the moments the values it reads through the view
// environment may have changed without any `set`, because a view put into
// a container later reads that container's values. Lives as long as
// `view`. Main thread.
void followPlacement(QWidget& view, std::function<void()> then);

} // namespace tarnwick
