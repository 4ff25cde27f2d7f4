#pragma once

#include <QWidget>

#include <functional>

namespace tarnwick {

// The flags a deck view lays itself out by, as they reach it through the
// view environment: the adaptive form's compact and narrow flags, the
// on-glass flag and the tool-tab-active flag.
namespace DeckFlags {

bool compact(const QWidget& view);
bool narrow(const QWidget& view);
bool onGlass(const QWidget& view);
bool toolActive(const QWidget& view);

// Calls `then` whenever one of the flags is set at or above `view`, when
// `view` is shown and when it moves under another parent, so a view put
// into a container later reads that container's flags. Lives as long as
// `view`. Main thread.
void watch(QWidget& view, std::function<void()> then);

} // namespace DeckFlags
} // namespace tarnwick
